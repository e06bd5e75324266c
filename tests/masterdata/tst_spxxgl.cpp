// Goods records: the stored values and opening stock row of a new goods with
// their worked figures, the refusals, the kit lines waiting for a new goods,
// the category tree's writes, and the goods list's views, deletion and disabling.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "masterdata/goodsPictureLogic.h"
#include "masterdata/spxxglLogic.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The table of listViews carries GoodsView values as a test column, so the type has to be known to
// Qt's meta type system; the macro stands outside namespace jxc, as Qt asks.
Q_DECLARE_METATYPE(jxc::GoodsView)

using namespace jxc;

namespace {

// A goods that passes the checks of a fresh account set: category 2 with code 1000 exists there.
// The blanks around the name are deliberate, since recordAndOpeningRow expects them trimmed. No
// figures are set here.
GoodsEntry entry(const QString &sn = QStringLiteral("G001"))
{
    GoodsEntry e;
    e.gcCid = QStringLiteral("2");
    e.gcSn = QStringLiteral("1000");
    e.gcName = QStringLiteral("默认类别");
    e.gSn = sn;
    e.gName = QStringLiteral(" 中国茶 ");
    e.dwName = QStringLiteral("个");
    return e;
}

// The table name is put into the SQL text because a table cannot be a bound parameter. The count
// comes back as text, so callers compare it with strings.
QString count(test::AccountSet &set, const QString &table)
{
    return set.value(QStringLiteral("select count(*) from %1").arg(table));
}

// Gives the first column of the result as text, in the order of the query. Callers that compare
// the joined list put an "order by" into their SQL.
QStringList column(test::AccountSet &set, const QString &sql)
{
    QStringList out;
    const ResultSet rs = set.db().query(sql);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, rs.columns.first());
    return out;
}

} // namespace

class TstGoodsLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // jj, kc, pjjj and hyj are the typed price, stock, average and total; goods and row are the
    // expected columns glued with '|'. In the first case the row's gl_zje is price x stock, 3 x 3
    // = 9, while the stock value gl_kczje stays at the typed 10.
    void storedFigures_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::addColumn<QString>("jj");
        QTest::addColumn<QString>("kc");
        QTest::addColumn<QString>("pjjj");
        QTest::addColumn<QString>("hyj");
        // goods g_jj, g_scjj, g_cbj, g_pjjj, g_hyj, g_kc; row gl_dj, gl_sl, gl_zje, gl_pjjj, gl_kczje
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("row");
        // A total of 10 over 3: the value as typed, the cost the value over the stock;
        // the goods holds what its opening row holds.
        QTest::newRow("average from total") << false << "3" << "3" << (Decimal(10) / Decimal(3)).toString() << "10"
                                            << "3|3|3|3.333333|10|3" << "3|3|9|3.333333|10";
        // Without an average the price 5 stands in for it, so 5 x 10 = 50 becomes the goods' total
        // as well as both amounts of the row.
        QTest::newRow("price and stock only: the value of the opening row")
            << false << "5" << "10" << "0" << "0" << "5|5|5|5|50|10" << "5|10|50|5|50";
        // The typed total 7 is dropped for 2.5 x 4 = 10. The row's gl_zje still goes by the price:
        // 2 x 4 = 8.
        QTest::newRow("a total that disagrees with the average: average x stock")
            << false << "2" << "4" << "2.5" << "7" << "2|2|2|2.5|10|4" << "2|4|8|2.5|10";
        // The average 5 fills the three price columns, and gl_zje follows from the filled price: 5
        // x 2 = 10, not 0 x 2.
        QTest::newRow("zero price takes the average") << false << "0" << "2" << "5" << "10" << "5|5|5|5|10|2"
                                                      << "5|2|10|5|10";
        // Same input as the case before. The price stays 0 and gl_zje with it, but average and
        // stock value are stored as 5 and 10.
        QTest::newRow("quick dialog keeps the zero price") << true << "0" << "2" << "5" << "10" << "0|0|0|5|10|2"
                                                           << "0|2|0|5|10";
        // With no stock the totals are 0, yet the average is still taken from the price, 4.5.
        QTest::newRow("no average: the price") << false << "4.5" << "0" << "0" << "0" << "4.5|4.5|4.5|4.5|0|0"
                                               << "4.5|0|0|4.5|0";
    }
    void storedFigures()
    {
        QFETCH(bool, quick);
        QFETCH(QString, jj);
        QFETCH(QString, kc);
        QFETCH(QString, pjjj);
        QFETCH(QString, hyj);
        QFETCH(QString, goods);
        QFETCH(QString, row);
        test::AccountSet set;
        GoodsEntry e = entry();
        e.jj = Decimal::fromString(jj);
        e.kc = Decimal::fromString(kc);
        e.pjjj = Decimal::fromString(pjjj);
        e.hyj = Decimal::fromString(hyj);
        // One digit more than is kept, with a 5 at the end, so that the expected 12.35 also shows
        // the half being rounded up.
        e.sj1 = Decimal::fromString("12.345");
        // All three switches off stands for the quick dialog, a default GoodsAddMode for the full
        // one.
        const GoodsAddMode mode = quick ? GoodsAddMode{false, false, false} : GoodsAddMode{};
        // addGoods returns the code under which the goods was stored.
        QCOMPARE(addGoods(set.db(), e, mode, "admin", 2), QStringLiteral("G001"));
        // In SQL a null operand makes the whole || text null, so a column left unset fails this
        // comparison as surely as a wrong figure does.
        QCOMPARE(set.value("select g_jj||'|'||g_scjj||'|'||g_cbj||'|'||g_pjjj||'|'||g_hyj||'|'||g_kc"
                           " from jxc_goods where g_sn='G001'"),
                 goods);
        QCOMPARE(set.value("select gl_dj||'|'||gl_sl||'|'||gl_zje||'|'||gl_pjjj||'|'||gl_kczje"
                           " from jxc_goodslist where g_sn='G001' and gl_flag='qc'"),
                 row);
        // The quick dialog leaves the level prices alone; the full one keeps two decimals.
        QCOMPARE(set.value("select coalesce(g_sj1, 'null') from jxc_goods where g_sn='G001'"),
                 quick ? QStringLiteral("null") : QStringLiteral("12.35"));
    }

    // The code is typed with blanks and found without them. The supplier 100001 is not part of the
    // entry: it comes from the account set and goes into the goods and its opening row alike.
    void recordAndOpeningRow()
    {
        test::AccountSet set;
        GoodsEntry e = entry(QStringLiteral(" G002 "));
        e.iszp = true;
        e.colorName = QStringLiteral("红色");
        addGoods(set.db(), e, {}, "admin", 2);
        // ZGC are the initials made from the trimmed name. The text ends in '|' because g_sptm is
        // an empty string; a null there would blank the whole value.
        QCOMPARE(set.value("select g_name||'|'||g_jm||'|'||gc_cid||'|'||gc_sn||'|'||ghs_sn||'|'||g_iszp||'|'||g_jy"
                           "||'|'||g_dzll||'|'||g_sptm from jxc_goods where g_sn='G002'"),
                 QStringLiteral("中国茶|ZGC|2|1000|100001|1|0|1|"));
        // The two empty parts in front are document number and date: an opening row belongs to no
        // document. Colour and operator are taken over from the entry and the call.
        QCOMPARE(set.value("select gl_djh||'|'||gl_kdrq||'|'||g_name||'|'||color_name||'|'||a_name||'|'||ghs_sn"
                           "||'|'||gl_note||'|'||t_ph from jxc_goodslist where g_sn='G002'"),
                 QStringLiteral("||中国茶|红色|admin|100001|期初数|"));
        QVERIFY(!set.value("select ghs_name from jxc_goodslist where g_sn='G002'").isEmpty());
    }

    // Blanks alone count as missing. The last case adds blanks around a code the account set
    // already holds, so the check for duplicates must trim before it compares.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no category") << "gcName" << " " << "类别名称必须填写！";
        QTest::newRow("no code") << "gSn" << "  " << "商品编号必须填写！";
        QTest::newRow("no name") << "gName" << " " << "商品名称必须填写！";
        QTest::newRow("code exists") << "gSn" << " 00000000 " << "商品编号已经存在，请重新输入！";
    }
    // Takes the same bad entry two ways: goodsEntryRefusal gives the text for the user, and
    // addGoods refuses by itself, so a caller that skips the first check still cannot save.
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        test::AccountSet set;
        // The conditional below yields the chosen field itself, not a copy, so the assignment
        // writes into the entry. A field name other than gcName or gSn ends up in gName.
        GoodsEntry e = entry();
        (field == "gcName" ? e.gcName : field == "gSn" ? e.gSn : e.gName) = value;
        QCOMPARE(goodsEntryRefusal(set.db(), e), refusal);
        QVERIFY_THROWS_EXCEPTION(DbError, addGoods(set.db(), e, {}, "admin", 2));
        // The one goods left is 00000000, which a fresh account set brings along.
        QCOMPARE(count(set, "jxc_goods"), QStringLiteral("1"));
        QCOMPARE(count(set, "jxc_goodslist"), QStringLiteral("0"));
    }

    // The supplier of an opening row comes from jxc_ghsxx. With that table empty the goods is
    // still saved, as the second one beside 00000000, but gets no opening row.
    void noSupplierNoOpeningRow()
    {
        test::AccountSet set;
        set.db().exec("delete from jxc_ghsxx");
        addGoods(set.db(), entry(), {}, "admin", 2);
        QCOMPARE(count(set, "jxc_goods"), QStringLiteral("2"));
        QCOMPARE(count(set, "jxc_goodslist"), QStringLiteral("0"));
    }

    // Goods and opening row are written together or not at all. The dropped table makes the row
    // fail, and the count of 1 shows that the goods did not stay behind alone.
    void failedSaveWritesNothing()
    {
        test::AccountSet set;
        set.db().exec("drop table jxc_goodslist");
        QVERIFY_THROWS_EXCEPTION(DbError, addGoods(set.db(), entry(), {}, "admin", 2));
        QCOMPARE(count(set, "jxc_goods"), QStringLiteral("1"));
    }

    // The kit lines of a goods being entered wait under its add dialog's entry key: the save
    // takes that key's lines (a kit keeps them, a goods that is no kit drops them) and no
    // other dialog's, though the operator is the same; a dialog starting anew drops its own,
    // those of dialogs of copies that ended and those earlier versions left under "-1",
    // never those of a dialog still open.
    void waitingKitLines_data()
    {
        QTest::addColumn<bool>("kit");
        QTest::addColumn<int>("kept"); // lines the saved goods keeps
        QTest::newRow("a kit keeps its dialog's lines") << true << 2;
        QTest::newRow("no kit drops them") << false << 0;
    }
    void waitingKitLines()
    {
        QFETCH(bool, kit);
        QFETCH(int, kept);
        test::AccountSet set;
        // Two calls give two different keys. That difference is what keeps the lines of two open
        // dialogs of one operator apart.
        const QString mine = newEntryKey(set.db());
        const QString other = newEntryKey(set.db());             // another add dialog, same operator
        const QString ended = QStringLiteral("~0000000001-1");   // a dialog of a copy that ended
        const QString earlier = QString::fromLatin1(kNewGoodsKitOwner); // left by an earlier version
        // Two lines belong to this dialog and one each to the three other owners. All carry the
        // operator admin, so a selection by a_name would catch the wrong ones.
        for (const auto &[owner, component] : {std::pair{mine, "A"}, std::pair{mine, "B"}, std::pair{other, "A"},
                                               std::pair{ended, "C"}, std::pair{earlier, "D"}})
            set.db().exec("insert into jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) values (?, ?, 1, 'admin')",
                          {owner, QString::fromLatin1(component)});
        // g_sn holds either the code of a saved goods or the entry key of a dialog, so one count
        // serves for both kinds of owner.
        const auto lines = [&](const QString &owner) {
            return set.db().scalar("select count(*) from jxc_plxx where g_sn = ?", {owner}).toInt();
        };
        GoodsEntry e = entry();
        // tssp marks the goods as a kit. If set, the save moves the two lines from the key to the
        // code G001; if not, they are deleted. Either way nothing is left under the key.
        e.tssp = kit;
        e.kitEntry = mine;
        addGoods(set.db(), e, {}, "admin", 2);
        QCOMPARE(lines("G001"), kept);
        QCOMPARE(lines(mine), 0);
        QCOMPARE(lines(other), 1);
        QCOMPARE(lines(ended), 1);
        QCOMPARE(lines(earlier), 1);
        // Run after the save on purpose: the kit's lines now belong to G001 and must survive the
        // clearing of the key they came from. The line of the other open dialog stays too, while
        // the ended and the earlier one go.
        clearWaitingKitLines(set.db(), mine);
        QCOMPARE(lines("G001"), kept);
        QCOMPARE(lines(other), 1);
        QCOMPARE(lines(ended), 0);
        QCOMPARE(lines(earlier), 0);
    }

    // The two directions of the cost sum: average x stock gives the total, 2.5 x 4 = 10, and total
    // / stock gives the average, 10 / 4 = 2.5.
    void costCoupling()
    {
        QCOMPARE(goodsCostTotal(Decimal::fromString("2.5"), Decimal(4)), Decimal(10));
        Decimal avg = Decimal(7);
        // With no stock or no total there is no average: the call returns false and leaves the
        // output untouched, which is why avg starts at a recognizable 7.
        QVERIFY(!goodsAvgCost(Decimal(10), Decimal(0), &avg));
        QVERIFY(!goodsAvgCost(Decimal(0), Decimal(3), &avg));
        QCOMPARE(avg, Decimal(7));
        QVERIFY(goodsAvgCost(Decimal(10), Decimal(4), &avg));
        QCOMPARE(avg, Decimal::fromString("2.5"));
    }

    void categoryTree()
    {
        test::AccountSet set;
        const qint64 child = createGoodsClass(set.db(), kDefaultClassId);
        // Ids 1 and 2 are the root and the default category of a fresh account set, so the first
        // new one is 3.
        QCOMPARE(child, 3);
        const qint64 grandchild = createGoodsClass(set.db(), child);
        const QString childSn = set.value("select gc_sn from jxc_goodsclass where gc_cid=3");
        const QString grandSn = set.value("select gc_sn from jxc_goodsclass where gc_cid=?", {grandchild});
        QCOMPARE(set.value("select gc_name||'|'||gc_pid from jxc_goodsclass where gc_cid=3"),
                 QStringLiteral("新类别|2"));
        // The code of a category begins with the code of its parent, and the prefix searches rest
        // on this rule. The inequality is needed because startsWith also holds for equal codes.
        QVERIFY(childSn.startsWith("1000") && grandSn.startsWith(childSn) && grandSn != childSn);

        // A goods two levels down counts for every category above it.
        QVERIFY(!goodsClassHasGoods(set.db(), childSn));
        GoodsEntry e = entry();
        e.gcSn = grandSn;
        e.gcCid = QString::number(grandchild);
        addGoods(set.db(), e, {}, "admin", 2);
        QVERIFY(goodsClassHasGoods(set.db(), childSn));
        QVERIFY(goodsClassHasGoods(set.db(), "1000"));
        // A category beside the branch with the goods, so that counting goods for categories above
        // does not turn into counting them for all.
        const qint64 other = createGoodsClass(set.db(), kRootClassId);
        QVERIFY(!goodsClassHasGoods(set.db(), set.value("select gc_sn from jxc_goodsclass where gc_cid=?", {other})));

        // The grandchild goes along with its parent: of the five ids only 1, 2 and that of the
        // other category remain.
        deleteGoodsClass(set.db(), child);
        QCOMPARE(column(set, "select gc_cid from jxc_goodsclass order by gc_cid").join(','),
                 QStringLiteral("1,2,%1").arg(other));
        // Root and default category must stay in the account set. In the same way a new category
        // needs a parent that exists, and 99 does not.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGoodsClass(set.db(), kRootClassId));
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGoodsClass(set.db(), kDefaultClassId));
        QVERIFY_THROWS_EXCEPTION(DbError, createGoodsClass(set.db(), 99));
    }

    // Opening and enabled expect the same codes here, as both leave out disabled goods. D appears
    // in no view because its category code matches no category.
    void listViews_data()
    {
        QTest::addColumn<GoodsView>("view");
        QTest::addColumn<QString>("codes");
        QTest::newRow("opening") << GoodsView::Opening << "A,B";
        QTest::newRow("disabled") << GoodsView::Disabled << "00000000,C";
        QTest::newRow("enabled") << GoodsView::Enabled << "A,B";
    }
    void listViews()
    {
        QFETCH(GoodsView, view);
        QFETCH(QString, codes);
        test::AccountSet set;
        for (const char *sn : {"A", "B", "C", "D"})
            addGoods(set.db(), entry(QString::fromLatin1(sn)), {}, "admin", 2);
        set.db().exec("update jxc_goods set g_jy=1 where g_sn='C'");
        set.db().exec("update jxc_goods set gc_sn='9999' where g_sn='D'"); // no such category
        // The discount goods has no category code and shows once it has one.
        set.db().exec("update jxc_goods set gc_sn='1000' where g_sn='00000000'");
        const ResultSet rs = set.db().query(goodsListSql(view));
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.text(r, "g_sn");
        // Sorting makes the comparison independent of the order in which the query returns its
        // rows; digits come before letters, so 00000000 leads.
        got.sort();
        QCOMPARE(got.join(','), codes);
        // The window shows the category name in a column, so each view has to deliver it; a
        // negative index would mean that it is missing.
        QVERIFY(rs.column("gc_name") >= 0);
    }

    // B is both a component of A and part of a movement, and the refusal names the movement. A has
    // only its opening row, flagged qc, which does not count as business, so it can go.
    void deleteAndDisable()
    {
        test::AccountSet set;
        addGoods(set.db(), entry("A"), {}, "admin", 2);
        addGoods(set.db(), entry("B"), {}, "admin", 2);
        set.db().exec("insert into jxc_plxx (g_sn, pl_gsn) values ('A','B')");
        set.db().exec("insert into jxc_goodslist (gl_flag, gl_djh, g_sn) values ('cg','JH261217010001','B')");
        QCOMPARE(goodsDeleteRefusal(set.db(), "B"), QStringLiteral("该商品已发生过业务，不能删除！"));
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGoods(set.db(), "B"));
        QCOMPARE(goodsDeleteRefusal(set.db(), "A"), QString());
        deleteGoods(set.db(), "A");
        // Both sides of the kit line are checked: A's line to B disappears, while B itself stays a
        // goods.
        QCOMPARE(column(set, "select g_sn from jxc_goods order by id").join(','), QStringLiteral("00000000,B"));
        QCOMPARE(count(set, "jxc_plxx"), QStringLiteral("0"));
        QCOMPARE(column(set, "select g_sn||gl_flag from jxc_goodslist order by id").join(','),
                 QStringLiteral("Bqc,Bcg"));

        // Disabling addresses the goods by the id of its record, not by its code.
        const qint64 id = set.value("select id from jxc_goods where g_sn='B'").toLongLong();
        setGoodsDisabled(set.db(), id, true);
        QCOMPARE(set.value("select g_jy from jxc_goods where g_sn='B'"), QStringLiteral("1"));
        setGoodsDisabled(set.db(), id, false);
        QCOMPARE(set.value("select g_jy from jxc_goods where g_sn='B'"), QStringLiteral("0"));
    }

    // A goods that other rows still point at is kept: documents' lines, other
    // kits, customer prices. Its own kit rows and opening stock row go with it.
    void deleteRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("approved movement") << "insert into jxc_goodslist (gl_flag, gl_djh, g_sn) values ('cj','CJ1','A')"
                                           << "该商品已发生过业务，不能删除！";
        // The cases are made from goodsLineTables(), so a table added there is tested without a
        // change here, provided it has the columns gl_djh and g_sn.
        for (const QString &table : goodsLineTables())
            QTest::newRow(qPrintable("pending line of " + table))
                << QStringLiteral("insert into %1 (gl_djh, g_sn) values ('D1','A')").arg(table)
                << "该商品已在单据中使用，不能删除！";
        QTest::newRow("component of another kit") << "insert into jxc_plxx (g_sn, pl_gsn) values ('B','A')"
                                                  << "该商品是其他商品的配料，不能删除！";
        QTest::newRow("customer price") << "insert into jxc_khbj (g_sn, kh_sn, kb_dj) values ('A','100001',3)"
                                        << "该商品已设置客户报价，不能删除！";
        // The empty statement is a mark: deleteRefusedWhileUsed then runs on 00000000 instead of A
        // and inserts nothing.
        QTest::newRow("the discount goods") << "" << "优惠商品为系统内置商品，不能删除！";
    }
    void deleteRefusedWhileUsed()
    {
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        test::AccountSet set;
        addGoods(set.db(), entry("A"), {}, "admin", 2);
        // B serves as the owning kit in the component case, so that the line points from an
        // existing goods to A.
        addGoods(set.db(), entry("B"), {}, "admin", 2);
        const QString sn = use.isEmpty() ? QStringLiteral("00000000") : QStringLiteral("A");
        if (!use.isEmpty())
            set.db().exec(use);
        QCOMPARE(goodsDeleteRefusal(set.db(), sn), refusal);
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGoods(set.db(), sn));
        // The refusal has to leave the record in place, not merely report an error.
        QCOMPARE(set.value("select count(*) from jxc_goods where g_sn=?", {sn}), QStringLiteral("1"));
    }

    // None of the rows inserted here blocks the deletion: they belong to the goods or are working
    // rows of an operator, and they have to disappear with it. B and its picture are there to show
    // that nothing else is taken.
    void deleteTakesItsRowsAndPicture()
    {
        test::AccountSet set;
        addGoods(set.db(), entry("A"), {}, "admin", 2);
        addGoods(set.db(), entry("B"), {}, "admin", 2);
        set.db().execScript("insert into jxc_plxx (g_sn, pl_gsn) values ('A','B');"
                            "insert into jxc_tempspxf (g_sn, a_name) values ('A','admin');"
                            "insert into jxc_jxchz (g_sn, a_name) values ('A','admin');");
        QDir().mkpath(goodsPictureDir());
        // The content does not matter, as only the existence of the files is tested. Each QFile
        // closes at the end of its pass, so the later deletion does not meet an open file.
        for (const char *sn : {"A", "B"}) {
            QFile f(goodsPicturePath(sn));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("jpeg");
        }
        deleteGoods(set.db(), "A");
        for (const char *table : {"jxc_goods", "jxc_plxx", "jxc_goodslist", "jxc_tempspxf", "jxc_jxchz"})
            QCOMPARE(set.value(QStringLiteral("select count(*) from %1 where g_sn='A'").arg(table)), QStringLiteral("0"));
        QVERIFY(!QFile::exists(goodsPicturePath("A")));
        QVERIFY(QFile::exists(goodsPicturePath("B")));
    }

    // A category remembered by a dialog and deleted since is refused, so that no
    // goods is saved where no list shows it.
    void goneCategoryIsRefused()
    {
        test::AccountSet set;
        const qint64 cid = createGoodsClass(set.db(), kRootClassId);
        GoodsEntry e = entry();
        e.gcCid = QString::number(cid);
        e.gcSn = set.value("select gc_sn from jxc_goodsclass where gc_cid=?", {cid});
        // Accepted while the category exists, so the refusal of the same entry further down can
        // only come from the deletion.
        QCOMPARE(goodsEntryRefusal(set.db(), e), QString());
        deleteGoodsClass(set.db(), cid);
        QCOMPARE(goodsEntryRefusal(set.db(), e), QStringLiteral("所选商品类别已不存在，请重新选择！"));
        QVERIFY_THROWS_EXCEPTION(DbError, addGoods(set.db(), e, {}, "admin", 2));
        // The root is no category for goods either.
        e.gcCid = QString::number(kRootClassId);
        // The code is emptied to match the root's own, so that the refusal is about the root and
        // not about an id and a code that disagree.
        e.gcSn.clear();
        QCOMPARE(goodsEntryRefusal(set.db(), e), QStringLiteral("所选商品类别已不存在，请重新选择！"));
    }

    // Figures beyond what the columns hold are refused, never stored wrapped round.
    void overflowingFiguresAreRefused()
    {
        test::AccountSet set;
        GoodsEntry e = entry();
        // The stock value would be 100000000 x 100000, that is 10^13. The refusal is a
        // DecimalOverflow, not the DbError of the other refusals, and both tables stay as they
        // were.
        e.jj = Decimal(100000000);
        e.kc = Decimal(100000);
        QVERIFY_THROWS_EXCEPTION(DecimalOverflow, addGoods(set.db(), e, {}, "admin", 2));
        QCOMPARE(count(set, "jxc_goods"), QStringLiteral("1"));
        QCOMPARE(count(set, "jxc_goodslist"), QStringLiteral("0"));
    }

    void categoryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("plain") << " 饮料 " << "饮料";
        QTest::newRow("sanitized") << "茶,水" << "茶，水";
        QTest::newRow("empty") << "   " << "";
        // The limit is 64 characters, not bytes: this Chinese character takes three bytes in
        // UTF-8, yet 64 of them pass and 65 do not.
        QTest::newRow("longest") << QString(64, QChar(0x8336)) << QString(64, QChar(0x8336));
        QTest::newRow("too long") << QString(65, QChar(0x8336)) << "";
    }
    void categoryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        test::AccountSet set;
        const qint64 cid = createGoodsClass(set.db(), kDefaultClassId);
        // A refused rename must leave the name alone, so the expected text becomes 新类别, the name
        // createGoodsClass gives.
        if (stored.isEmpty()) {
            QVERIFY(!goodsClassNameRefusal(name).isEmpty());
            QVERIFY_THROWS_EXCEPTION(DbError, renameGoodsClass(set.db(), cid, name));
            stored = QStringLiteral("新类别");
        } else {
            renameGoodsClass(set.db(), cid, name);
        }
        QCOMPARE(set.value("select gc_name from jxc_goodsclass where gc_cid=?", {cid}), stored);
    }

    // An empty result means that nothing was found. The root is found only if the caller asks for
    // it, and a name typed with a plain point must find the full-width point it was stored with.
    void categorySearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withRoot");
        QTest::addColumn<QString>("found");
        QTest::newRow("initials") << "MR" << false << "默认类别";
        QTest::newRow("initials in lower case") << "mr" << false << "默认类别";
        QTest::newRow("name") << "默认" << false << "默认类别";
        QTest::newRow("root left out") << "sy" << false << "";
        QTest::newRow("root with the button") << "sy" << true << "所有类别";
        QTest::newRow("name with a point") << "A.B" << false << "A．B类"; // stored sanitized
    }
    void categorySearch()
    {
        QFETCH(QString, text);
        QFETCH(bool, withRoot);
        QFETCH(QString, found);
        test::AccountSet set;
        renameGoodsClass(set.db(), createGoodsClass(set.db(), kRootClassId), QStringLiteral("A.B类"));
        QCOMPARE(findGoodsClassName(set.db(), text, withRoot), found);
    }
};

// The logic needs no window, so the test runs with a plain QCoreApplication. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstGoodsLogic)
#include "tst_spxxgl.moc"
