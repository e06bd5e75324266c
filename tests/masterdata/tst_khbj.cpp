// Customer price rules: adding (one row per customer and goods, price above 0),
// changing (operator kept, date moved), deleting, and which goods can be chosen.
#include "core/Comm.h"
#include "masterdata/khbjLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Prices are given as text so that they reach Decimal without passing through a double.
Decimal dec(const char *text)
{
    Decimal d;
    Decimal::parse(QString::fromLatin1(text), &d);
    return d;
}

// The goods' own prices, 8, 12 and 9, differ from the customer prices used in the tests, so a
// price taken from the wrong place shows up.
void addGoods(test::AccountSet &set, const QString &sn, bool disabled = false)
{
    set.db().exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, g_jj, g_sj, g_pjjj, g_jy)"
                                 " VALUES (?, ?, '个', 'A1', 8, 12, 9, ?)"),
                  {sn, QStringLiteral("商品") + sn, disabled ? 1 : 0});
}

} // namespace

// Each test works on its own account set. addKhbj and modifyKhbj report through their return
// value: an empty string when the row was written, otherwise the refusal text, which is compared
// with the constants from the logic.
class TestKhbjLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addWritesOneRow();
    void addRefusals_data();
    void addRefusals();
    void modifyKeepsOperatorAndMovesDate();
    void modifyRefusesPriceNotAboveZero();
    void deleteRemovesOnlyThatRow();
    void listAndGoodsChoice();
};

void TestKhbjLogic::addWritesOneRow()
{
    test::AccountSet set;
    addGoods(set, QStringLiteral("G1"));
    // The note has blanks at both ends and an apostrophe inside, to check trimming and quoting in
    // one go. The date is passed in so that the stored one can be compared with a fixed text.
    QCOMPARE(addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G1"), dec("15.5"),
                     QStringLiteral("  老客户's 价  "), QStringLiteral("张三"), QDate(2026, 3, 4)),
             QString());
    const ResultSet rs = set.db().query(QStringLiteral("SELECT * FROM jxc_khbj"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, QStringLiteral("kh_sn")), QStringLiteral("100001"));
    QCOMPARE(rs.text(0, QStringLiteral("g_sn")), QStringLiteral("G1"));
    QCOMPARE(Decimal::fromVariant(rs.value(0, QStringLiteral("kb_dj"))), dec("15.5"));
    // The expectation goes through safeSqlText as well, so it follows whatever that function does
    // with the apostrophe; the outer blanks must be gone.
    QCOMPARE(rs.text(0, QStringLiteral("kb_note")), safeSqlText(QStringLiteral("老客户's 价")));
    QCOMPARE(rs.text(0, QStringLiteral("kb_date")), QStringLiteral("2026-03-04"));
    QCOMPARE(rs.text(0, QStringLiteral("a_name")), QStringLiteral("张三"));
    // The lookup by customer and goods must find the rule's 15.5, not the goods' sale price of 12.
    // The value is exact in binary, so comparing doubles is reliable here.
    QCOMPARE(getKhbjDj(set.db(), QStringLiteral("100001"), QStringLiteral("G1")).toDouble(), 15.5);
}

void TestKhbjLogic::addRefusals_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("refusal");
    // Zero is the boundary: the price must be above it, not merely not negative.
    QTest::newRow("zero") << "0" << false << kKhbjPriceNotPositive;
    QTest::newRow("negative") << "-3" << false << kKhbjPriceNotPositive;
    QTest::newRow("already priced") << "10" << true << kKhbjExists;
    QTest::newRow("already priced by sales approval") << "10" << true << kKhbjExists;
}

void TestKhbjLogic::addRefusals()
{
    QFETCH(QString, price);
    QFETCH(bool, existing);
    QFETCH(QString, refusal);
    test::AccountSet set;
    addGoods(set, QStringLiteral("G1"));
    // The row is written with SQL because it stands for one that did not come through addKhbj. Its
    // price of 7 differs from the 10 offered later.
    if (existing) // a row as sales approval writes it
        set.db().exec(QStringLiteral("INSERT INTO jxc_khbj (kh_sn, g_sn, kb_dj, kb_note, kb_date, a_name)"
                                     " VALUES ('100001', 'G1', 7, '最近交易价', '2026-01-01', 'admin')"));
    const int before = set.value(QStringLiteral("SELECT count(*) FROM jxc_khbj")).toInt();
    QCOMPARE(addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G1"), dec(price.toLatin1().constData()),
                     QString(), QStringLiteral("admin")),
             refusal);
    // The count is 0 before the price refusals and 1 before the others; it has to stay so, meaning
    // that a refusal adds no row.
    QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_khbj")).toInt(), before);
}

void TestKhbjLogic::modifyKeepsOperatorAndMovesDate()
{
    test::AccountSet set;
    addGoods(set, QStringLiteral("G1"));
    QCOMPARE(addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G1"), dec("10"), QStringLiteral("a"),
                     QStringLiteral("张三"), QDate(2026, 1, 1)),
             QString());
    // The table holds a single row at this point, so its id can be read without a condition.
    const qint64 id = set.value(QStringLiteral("SELECT id FROM jxc_khbj")).toLongLong();
    // modifyKhbj is given no operator, just price, note and date. The name entered when adding,
    // 张三, must therefore still be there at the end, while the note is stored trimmed as b.
    QCOMPARE(modifyKhbj(set.db(), id, dec("11.25"), QStringLiteral(" b "), QDate(2026, 2, 2)), QString());
    const ResultSet rs = set.db().query(QStringLiteral("SELECT * FROM jxc_khbj"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(Decimal::fromVariant(rs.value(0, QStringLiteral("kb_dj"))), dec("11.25"));
    QCOMPARE(rs.text(0, QStringLiteral("kb_note")), QStringLiteral("b"));
    QCOMPARE(rs.text(0, QStringLiteral("kb_date")), QStringLiteral("2026-02-02"));
    QCOMPARE(rs.text(0, QStringLiteral("a_name")), QStringLiteral("张三"));
}

void TestKhbjLogic::modifyRefusesPriceNotAboveZero()
{
    test::AccountSet set;
    addGoods(set, QStringLiteral("G1"));
    addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G1"), dec("10"), {}, QStringLiteral("admin"),
            QDate(2026, 1, 1));
    const qint64 id = set.value(QStringLiteral("SELECT id FROM jxc_khbj")).toLongLong();
    QCOMPARE(modifyKhbj(set.db(), id, dec("0"), QStringLiteral("x"), QDate(2026, 2, 2)), kKhbjPriceNotPositive);
    // Neither the new date nor the note x may have been written. The note was added as {} and must
    // be stored as an empty string: a NULL would turn the whole joined text into NULL and the
    // comparison would fail.
    QCOMPARE(set.value(QStringLiteral("SELECT kb_date || '/' || kb_note FROM jxc_khbj")), QStringLiteral("2026-01-01/"));
}

void TestKhbjLogic::deleteRemovesOnlyThatRow()
{
    test::AccountSet set;
    addGoods(set, QStringLiteral("G1"));
    addGoods(set, QStringLiteral("G2"));
    addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G1"), dec("10"), {}, QStringLiteral("admin"));
    addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G2"), dec("20"), {}, QStringLiteral("admin"));
    // The id is looked up by goods, so the test does not depend on how ids are handed out.
    deleteKhbj(set.db(), set.value(QStringLiteral("SELECT id FROM jxc_khbj WHERE g_sn='G1'")).toLongLong());
    // group_concat joins the codes of all remaining rows, so this one comparison shows both that
    // G1 is gone and that G2 is still there.
    QCOMPARE(set.value(QStringLiteral("SELECT group_concat(g_sn) FROM jxc_khbj")), QStringLiteral("G2"));
}

void TestKhbjLogic::listAndGoodsChoice()
{
    test::AccountSet set;
    // G2 is entered before G1 on purpose: the choice list at the end must come out as G1, G2,
    // which is not the order of entry.
    addGoods(set, QStringLiteral("G2"));
    addGoods(set, QStringLiteral("G1"));
    addGoods(set, QStringLiteral("G3"), true);
    // Prices of two customers; G3 was priced before it was disabled.
    addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G2"), dec("10"), {}, QStringLiteral("admin"));
    addKhbj(set.db(), QStringLiteral("100002"), QStringLiteral("G1"), dec("10"), {}, QStringLiteral("admin"));
    // G3 was created disabled, so it is enabled while its price is added and disabled again
    // straight after.
    set.db().exec(QStringLiteral("UPDATE jxc_goods SET g_jy = 0 WHERE g_sn = 'G3'"));
    addKhbj(set.db(), QStringLiteral("100001"), QStringLiteral("G3"), dec("30"), {}, QStringLiteral("admin"));
    set.db().exec(QStringLiteral("UPDATE jxc_goods SET g_jy = 1 WHERE g_sn = 'G3'"));

    // The list is bound to customer 100001: G1, priced for 100002, must not appear. G3 stays in
    // the list with its goods name although it is disabled, so an existing price can still be
    // seen.
    const ResultSet list = set.db().query(khbjListSql(), {QStringLiteral("100001")});
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.text(0, QStringLiteral("g_sn")), QStringLiteral("G2"));
    QCOMPARE(list.text(1, QStringLiteral("g_sn")), QStringLiteral("G3"));
    QCOMPARE(list.text(1, QStringLiteral("g_name")), QStringLiteral("商品G3"));

    // The choice of goods takes no customer. G1 and G2 are offered although both already have a
    // price for some customer; the disabled G3 is left out.
    const ResultSet goods = set.db().query(khbjGoodsSql());
    QStringList sns;
    for (int r = 0; r < goods.rowCount(); ++r)
        sns << goods.text(r, QStringLiteral("g_sn"));
    QCOMPARE(sns, (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
}

QTEST_GUILESS_MAIN(TestKhbjLogic)
#include "tst_khbj.moc"
