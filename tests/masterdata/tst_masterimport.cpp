// The master-data import rules over small sheets: the field map, the listed
// rows with their statuses, the goods figures, automatic numbers, the party
// checks with their code tables and opening rows, and all or nothing.
#include "core/Comm.h"
#include "documents/invariants.h"
#include "masterdata/masterImportLogic.h"
#include "tests/masterdata/masterImportFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// The operator name handed to the import through context().
const QString kClerk = QStringLiteral("admin");

// Builds a sheet in memory. A row shorter than the captions is filled up with empty cells, so
// {"A1", "乙"} under the eight goods captions becomes eight cells; test rows can stop at the last
// cell they care about.
XlsSheet sheet(const QStringList &captions, const QList<QStringList> &rows)
{
    XlsSheet s;
    s.name = QStringLiteral("Sheet1");
    s.captions = captions;
    for (QStringList r : rows) {
        while (r.size() < captions.size())
            r << QString();
        s.rows << r;
    }
    return s;
}

// Each test function and each data row creates its own Fixture and so its own account set, which
// means goods, units and parties written by one case cannot collide with those of another.
struct Fixture {
    test::AccountSet set;
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }

    MasterImportContext context() const { return test::importContext(kClerk); }
    MasterImportOptions goodsOptions(bool autoNumber) { return test::defaultCategory(set, autoNumber); }
    // "text|image|status" of each listed row.
    static QStringList rows(const MasterImport &m)
    {
        QStringList out;
        // The image number goes with the status: in the expected lists 1 marks a row that can be
        // imported, 2 one that was imported and 3 one that was refused.
        for (const MasterListRow &r : m.rows())
            out << QStringLiteral("%1|%2|%3").arg(r.text).arg(r.image).arg(r.status);
        return out;
    }
};

// Test rows fill these columns by position, so the order is part of the test data: the fourth cell
// is 预设进价 and the seventh 期初库存. Moving a caption shifts the meaning of the rows below.
const QStringList kGoodsCaptions{"商品编号", "商品名称", "单位", "预设进价", "成本均价", "成本总额", "期初库存", "预设售价"};

} // namespace

class TstMasterImportLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldMapFollowsTheDictionary()
    {
        Fixture f;
        MasterImport m(MasterImportKind::Goods);
        m.openSheet(f.db(), sheet({"商品名称", "产地", "单位"}, {{"甲", "", "个"}}));
        // Each caption gets an entry in the map, also one the dictionary does not know, so field
        // indexes equal sheet columns.
        QCOMPARE(m.fields().size(), 3);
        QCOMPARE(m.fields().at(0).fieldId, QStringLiteral("g_name"));
        QVERIFY(!m.fields().at(1).sele); // unknown to the dictionary
        QCOMPARE(m.columnOf(QStringLiteral("dw_name")), 2);
        // Giving the unknown column a field id brings it into use, since columnOf now finds it.
        // Deselecting a field has the opposite effect: columnOf answers -1, the same as for a
        // field the sheet does not have.
        m.setFieldId(1, QStringLiteral("g_sccs"));
        QCOMPARE(m.columnOf(QStringLiteral("g_sccs")), 1);
        m.setFieldSelected(2, false);
        QCOMPARE(m.columnOf(QStringLiteral("dw_name")), -1);

        // Another file: the map is built anew, not appended to.
        m.openSheet(f.db(), sheet({"商品编号"}, {}));
        QCOMPARE(m.fields().size(), 1);
        QCOMPARE(m.columnOf(QStringLiteral("g_name")), -1);
        // Without a name column the rows cannot be listed; the message names it.
        QCOMPARE(m.mapRefusal(f.db(), f.goodsOptions(true)).left(24),
                 QStringLiteral("导入文件第1行中没有与“商品名称”对应的列，不能"));
        // list() throws for the same condition that mapRefusal() puts into words, so a caller can
        // ask first and show the message.
        QVERIFY_THROWS_EXCEPTION(DbError, m.list(f.db(), f.goodsOptions(true), f.context()));
    }

    // The cases run against a goods table that already holds number X0 with the name 老货. Row
    // numbers in the messages are those of the sheet, with the captions as row 1, so the first
    // data row is row 2.
    void goodsStatuses_data()
    {
        QTest::addColumn<bool>("autoNumber");
        QTest::addColumn<bool>("uniqueNames");
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::addColumn<QStringList>("expected");
        // A number counts as taken when the table has it (X0) or when an earlier row of the sheet
        // claims it (the second A1). A3 is the sixth data row and is therefore reported as row 7.
        // The last code has 21 characters, one more than allowed.
        QTest::newRow("by code")
            << false << false
            << QList<QStringList>{{"A1", "甲", "个", "5"}, {"A1", "乙"}, {"", "丙"}, {"A2", ""}, {"X0", "丁"},
                                  {"A3", "戊", "", "abc"}, {"A4", "己", "", "", "", "", "1.5.2"},
                                  {"ABCDEFGHIJKLMNOPQRSTU", "庚"}, {}}
            // Every row that holds anything is listed with its status; a row of nothing is no row.
            << QStringList{"[A1]甲|1|可顺利导入", "[A1]乙|3|导入失败,商品编号已经存在!",
                           "[]丙|3|导入失败,商品编号不能为空!", "[A2]|3|导入失败,商品名称不能为空!",
                           "[X0]丁|3|导入失败,商品编号已经存在!", "[A3]戊|3|导入失败,第7行“预设进价”列不是数字!",
                           "[A4]己|3|导入失败,第8行“期初库存”列不是数字!",
                           "[ABCDEFGHIJKLMNOPQRSTU]庚|3|导入失败,商品编号不能超过20个字符!"};
        // Figures beyond what an amount holds: the row alone is refused, naming the column.
        QTest::newRow("out of range")
            << false << false
            << QList<QStringList>{{"F1", "甲", "", "5", "", "", "10"},
                                  {"F2", "乙", "", "50000", "", "", "1000000000"},
                                  {"F3", "丙", "", "99999999999999"},
                                  {"F4", "丁", "", "", "", "1000000000000", "0.000001"},
                                  {"F5", "戊", "", "9000000000000", "", "", "2"},
                                  // The largest amount held: the cost and the prices kept to two decimals are not.
                                  {"F6", "己", "", "9223372036854.775807"},
                                  {"F7", "庚", "", "", "", "", "", "9223372036854.775807"}}
            << QStringList{"[F1]甲|1|可顺利导入", "[F2]乙|3|导入失败,第3行“期初库存”列的数值超出范围!",
                           "[F3]丙|3|导入失败,第4行“预设进价”列的数值超出范围!",
                           "[F4]丁|3|导入失败,第5行“成本总额”列的数值超出范围!",
                           "[F5]戊|3|导入失败,第6行“预设进价”列的数值超出范围!",
                           "[F6]己|3|导入失败,第7行“预设进价”列的数值超出范围!",
                           "[F7]庚|3|导入失败,第8行“预设售价”列的数值超出范围!"};
        // With uniqueNames set, names follow the same rule as numbers: B2 clashes with the row
        // above it and B3 with the stored 老货.
        QTest::newRow("unique names")
            << false << true << QList<QStringList>{{"B1", "甲"}, {"B2", "甲"}, {"B3", "老货"}}
            << QStringList{"[B1]甲|1|可顺利导入", "[B2]甲|3|导入失败,商品名称已经存在!",
                           "[B3]老货|3|导入失败,商品名称已经存在!"};
        // Numbers and names are told apart as the goods table tells them: ASCII letters
        // in any case are the same, other letters are not folded.
        QTest::newRow("letter case")
            << false << true
            << QList<QStringList>{{"c1", "Tea"}, {"C1", "乙"}, {"x0", "丙"}, {"c2", "TEA"}, {"é1", "丁"},
                                  {"É1", "戊"}}
            << QStringList{"[c1]Tea|1|可顺利导入", "[C1]乙|3|导入失败,商品编号已经存在!",
                           "[x0]丙|3|导入失败,商品编号已经存在!", "[c2]TEA|3|导入失败,商品名称已经存在!",
                           "[é1]丁|1|可顺利导入", "[É1]戊|1|可顺利导入"};
    }
    // Runs list() and then import() on the same object and compares the rows after each. One
    // expected list serves both: rows listed as importable must turn into imported ones, and
    // refused rows must keep their image and message unchanged.
    void goodsStatuses()
    {
        QFETCH(bool, autoNumber);
        QFETCH(bool, uniqueNames);
        QFETCH(QList<QStringList>, cells);
        QFETCH(QStringList, expected);
        Fixture f;
        f.db().exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('X0', '老货')");
        MasterImport m(MasterImportKind::Goods);
        m.openSheet(f.db(), sheet(kGoodsCaptions, cells));
        MasterImportOptions o = f.goodsOptions(autoNumber);
        o.uniqueNames = uniqueNames;
        const QString before = f.value("SELECT count(*) FROM jxc_goods");
        m.list(f.db(), o, f.context());
        QCOMPARE(Fixture::rows(m), expected);
        // Listing writes nothing.
        QCOMPARE(f.value("SELECT count(*) FROM jxc_goods"), before);
        // The import gives each row what the list said it would.
        m.import(f.db(), o, f.context());
        expected.replaceInStrings(QStringLiteral("|1|可顺利导入"), QStringLiteral("|2|导入成功"));
        QCOMPARE(Fixture::rows(m), expected);
    }

    // Covers how missing figures are derived from those given. The expected text holds the stored
    // columns in the order named beside its declaration, separated by spaces.
    void goodsFigures_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("expected"); // g_jj g_pjjj g_hyj g_kc g_sj g_sj3
        const QStringList all{"商品编号", "商品名称", "预设进价", "成本均价", "成本总额", "期初库存", "预设售价"};
        // The average cost is worked out from the total: 100 / 8 = 12.5. The given price 5 is
        // kept, and the selling price 9 is also stored in g_sj3.
        QTest::newRow("total over stock") << all << QStringList{"C1", "甲", "5", "", "100", "8", "9"}
                                          << QStringLiteral("5 12.5 100 8 9 9");
        // With neither average nor total given, the price 6 is taken as the cost, and the total
        // becomes 6 * 10 = 60.
        QTest::newRow("price stands for cost") << all << QStringList{"C1", "甲", "6", "", "", "10", ""}
                                               << QStringLiteral("6 6 60 10 0 0");
        // No stock holds no value: the total is not kept without a stock (as its opening row).
        QTest::newRow("zero written as 0.00") << all << QStringList{"C1", "甲", "0.00", "4", "50", "0.00", "0.0"}
                                              << QStringLiteral("4 4 0 0 0 0");
        // The derivation also runs the other way: 30 / 4 = 7.5 is the average cost, and it fills
        // the purchase price that the sheet does not give.
        QTest::newRow("no price column")
            << QStringList{"商品编号", "商品名称", "成本总额", "期初库存"} << QStringList{"C1", "甲", "30", "4"}
            << QStringLiteral("7.5 7.5 30 4 0 0");
        // Missing columns must end up as 0 and not as null: in SQL a null in the concatenation
        // that reads the figures back would make the whole text null.
        QTest::newRow("nothing but a name") << QStringList{"商品编号", "商品名称"} << QStringList{"C1", "甲"}
                                            << QStringLiteral("0 0 0 0 0 0");
    }
    void goodsFigures()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, cells);
        QFETCH(QString, expected);
        Fixture f;
        MasterImport m(MasterImportKind::Goods);
        m.openSheet(f.db(), sheet(captions, {cells}));
        // list() has to come first, because import() works on the listed rows and throws when
        // there are none. Both calls get the same options and context.
        m.list(f.db(), f.goodsOptions(false), f.context());
        const MasterImportResult r = m.import(f.db(), f.goodsOptions(false), f.context());
        QCOMPARE(r.imported, 1);
        QCOMPARE(f.value("SELECT g_jj || ' ' || g_pjjj || ' ' || g_hyj || ' ' || g_kc || ' ' || g_sj || ' ' || g_sj3"
                         " FROM jxc_goods WHERE g_sn = 'C1'"),
                 expected);
        // Its opening stock row.
        QCOMPARE(f.value("SELECT gl_flag || gl_note FROM jxc_goodslist WHERE g_sn = 'C1'"), QStringLiteral("qc期初数"));
        // The goods' stock and value are what the ledger gives.
        QCOMPARE(checkInvariants(f.db()), QStringList());
    }

    // A refused row costs only itself: the rows before and after it are stored, and the result
    // counts it as failed.
    void rowOutOfRangeIsImportedWithoutIt()
    {
        Fixture f;
        MasterImport m(MasterImportKind::Goods);
        // G2 would be worth 50000 * 1000000000 = 50000000000000, more than an amount can hold,
        // though each factor fits by itself. G1 gives 5 * 10 = 50 and G3 gives 6 * 3 = 18.
        m.openSheet(f.db(), sheet(kGoodsCaptions, {{"G1", "甲", "", "5", "", "", "10"},
                                                   {"G2", "乙", "", "50000", "", "", "1000000000"},
                                                   {"G3", "丙", "", "6", "", "", "3"}}));
        m.list(f.db(), f.goodsOptions(false), f.context());
        const MasterImportResult r = m.import(f.db(), f.goodsOptions(false), f.context());
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.failed, 1);
        QCOMPARE(m.rows().at(1).status, QStringLiteral("导入失败,第3行“期初库存”列的数值超出范围!"));
        // In LIKE the underscore stands for exactly one character, so G2 would show up here if it
        // had been stored. The ledger is queried the same way, to show that goods and opening rows
        // agree.
        QCOMPARE(f.value("SELECT group_concat(g_sn || ':' || g_hyj, ' ') FROM jxc_goods WHERE g_sn LIKE 'G_'"),
                 QStringLiteral("G1:50 G3:18"));
        QCOMPARE(f.value("SELECT group_concat(g_sn || ':' || gl_zje, ' ') FROM jxc_goodslist WHERE g_sn LIKE 'G_'"),
                 QStringLiteral("G1:50 G3:18"));
    }

    void automaticNumbersPassOverNumbersInUse()
    {
        Fixture f;
        MasterImportOptions o = f.goodsOptions(true);
        // The category's newest goods carries a barcode as its number, so numbering
        // starts again at the category's first number, whose successor is in use.
        f.db().exec("INSERT INTO jxc_goods (g_sn, g_name, gc_cid) VALUES ('20000002', '别类', 1)");
        f.db().exec("INSERT INTO jxc_goods (g_sn, g_name, gc_cid) VALUES ('6901234567890', '条码货', 2)");
        // The expected start is pinned to 20000001, because the numbers below are calculated from
        // it. 20000002 belongs to goods of another category, so passing over it shows that numbers
        // are checked against the goods of other categories too.
        const QString first = getNewGoodsSn(f.db(), o.gcCid);
        QCOMPARE(first, QStringLiteral("20000001"));
        // Makes the second 甲 a refused row, to see what a refusal does to the numbering.
        o.uniqueNames = true;
        MasterImport m(MasterImportKind::Goods);
        m.openSheet(f.db(), sheet({"商品名称", "单位"}, {{"甲", "箱"}, {"甲", "箱"}, {"乙", "箱"}, {"丙", "桶"}}));
        m.list(f.db(), o, f.context());
        const MasterImportResult r = m.import(f.db(), o, f.context());
        QCOMPARE(r.imported, 3);
        // 20000001 + 2, since 20000002 is in use. The refused 甲 is listed with 20000003 but does
        // not use it up: 乙 is imported under that same number, and 丙 follows with 20000004.
        const QString third = QString::number(first.toLongLong() + 2);
        const QString fourth = QString::number(first.toLongLong() + 3);
        QCOMPARE(Fixture::rows(m),
                 (QStringList{QStringLiteral("[%1]甲|2|导入成功").arg(first),
                              QStringLiteral("[%1]甲|3|导入失败,商品名称已经存在!").arg(third),
                              QStringLiteral("[%1]乙|2|导入成功").arg(third), QStringLiteral("[%1]丙|2|导入成功").arg(fourth)}));
        // Units named in the sheet join the unit table once each.
        QCOMPARE(f.value("SELECT count(*) FROM jxc_dw WHERE dw_name = '箱'"), QStringLiteral("1"));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_dw WHERE dw_name = '桶'"), QStringLiteral("1"));
    }

    // Ten rows D1 to D10 are split three ways: D2 and D5 fail because their numbers are stored
    // already, three are deselected, and 10 - 2 - 3 = 5 are imported.
    void countsOfOneRun()
    {
        Fixture f;
        f.db().exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('D2', '旧'), ('D5', '旧')");
        QList<QStringList> cells;
        for (int i = 1; i <= 10; ++i)
            cells << QStringList{QStringLiteral("D%1").arg(i), QStringLiteral("货%1").arg(i)};
        MasterImport m(MasterImportKind::Goods);
        m.openSheet(f.db(), sheet(kGoodsCaptions, cells));
        m.list(f.db(), f.goodsOptions(false), f.context());
        // Row indexes start at 0, so these are D1, D4 and D7. None of them is a failing row, which
        // keeps the cancelled and failed counts apart.
        for (int row : {0, 3, 6})
            m.setRowSelected(row, false);
        const MasterImportResult r = m.import(f.db(), f.goodsOptions(false), f.context());
        QCOMPARE(r.message(),
                 QStringLiteral("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入5条\r\n\r\n失败2条\r\n\r\n取消导入3条"));
    }

    void importIsAllOrNothing()
    {
        Fixture f;
        MasterImport m(MasterImportKind::Goods);
        // E1 brings a new unit with it, so the rollback can be checked on the unit table as well
        // as on the goods and their opening rows.
        m.openSheet(f.db(), sheet(kGoodsCaptions, {{"E1", "甲", "新单位"}, {"E2", "乙"}}));
        m.list(f.db(), f.goodsOptions(false), f.context());
        f.db().exec("CREATE TRIGGER refuse_e2 BEFORE INSERT ON jxc_goods WHEN NEW.g_sn = 'E2'"
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The trigger was created after list(), so both rows were listed as importable and the
        // failure comes in the middle of writing. An error from the database, unlike a refused
        // row, undoes the whole run, including what was written for E1.
        QVERIFY_THROWS_EXCEPTION(DbError, m.import(f.db(), f.goodsOptions(false), f.context()));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_goods WHERE g_sn LIKE 'E%'"), QStringLiteral("0"));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_goodslist WHERE g_sn LIKE 'E%'"), QStringLiteral("0"));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_dw WHERE dw_name = '新单位'"), QStringLiteral("0"));
        // The rows in memory follow the rollback: E1 is back to listed and is not left marked as
        // imported.
        QCOMPARE(m.rows().at(0).image, int(RowListed));

        // Nothing listed: nothing to import.
        MasterImport empty(MasterImportKind::Customer);
        // The sheet is opened but list() is not called, so there are no listed rows although the
        // sheet has one.
        empty.openSheet(f.db(), sheet({"联系人"}, {{"张三"}}));
        try {
            empty.import(f.db(), {}, f.context());
            // Reached only if import() returns normally. The try block is used in place of
            // QVERIFY_THROWS_EXCEPTION because the message is compared too.
            QFAIL("an empty list was imported");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
        }
    }

    // Texts are stored as read: names and most texts trimmed, a goods' unit, model and
    // colour and a party's region not trimmed; none is cut. A text longer than its
    // field (or, for a name chosen from a list, its column) keeps refuses its row,
    // naming row, column and the limit.
    void textsAsReadOrRefused_data()
    {
        // The kind travels as an int and is turned back into MasterImportKind by the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("status"); // empty: imported
        QTest::addColumn<QString>("stored"); // what it stored, when imported
        QTest::addColumn<QString>("value");
        const int goods = int(MasterImportKind::Goods), customer = int(MasterImportKind::Customer),
                  supplier = int(MasterImportKind::Supplier);
        // Builds a text of an exact length, so that each limit can be tested at its width and one
        // character past it.
        const auto chars = [](int n, char16_t c) { return QString(n, QChar(c)); };
        const QString none;
        // The cell has 34 characters, 32 and a space on each side. It passes because the name is
        // trimmed before it is measured, and 32 characters are stored.
        QTest::newRow("goods name at its width")
            << goods << QStringList{"商品编号", "商品名称"} << QStringList{"T1", " " + chars(32, u'名') + " "} << none
            << "SELECT length(g_name) || g_name FROM jxc_goods WHERE g_sn = 'T1'" << "32" + chars(32, u'名');
        QTest::newRow("goods name past its width")
            << goods << QStringList{"商品编号", "商品名称"} << QStringList{"T1", chars(33, u'名')}
            << "导入失败,第2行“商品名称”列不能超过32个字符!" << none << none;
        QTest::newRow("model past its width")
            << goods << QStringList{"商品编号", "商品名称", "规格型号"} << QStringList{"T1", "甲", chars(33, u'x')}
            << "导入失败,第2行“规格型号”列不能超过32个字符!" << none << none;
        QTest::newRow("maker past its width")
            << goods << QStringList{"商品编号", "商品名称", "生产厂商"} << QStringList{"T1", "甲", chars(33, u'厂')}
            << "导入失败,第2行“生产厂商”列不能超过32个字符!" << none << none;
        QTest::newRow("remark past its width")
            << goods << QStringList{"商品编号", "商品名称", "备注"} << QStringList{"T1", "甲", chars(33, u'注')}
            << "导入失败,第2行“备注”列不能超过32个字符!" << none << none;
        // A unit is held to the 64 characters of its column, not to the 32 that apply to the
        // model, maker and remark.
        QTest::newRow("unit past its column")
            << goods << QStringList{"商品编号", "商品名称", "单位"} << QStringList{"T1", "甲", chars(65, u'箱')}
            << "导入失败,第2行“单位”列不能超过64个字符!" << none << none;
        // The name and remark lose their outer spaces while unit, model and colour keep them. The
        // unit has to be spelled the same in the goods, in the opening row and in the unit table,
        // hence the join and the count.
        QTest::newRow("unit, model and colour as read")
            << goods << QStringList{"商品编号", "商品名称", "单位", "规格型号", "颜色", "备注"}
            << QStringList{"T1", " 甲 ", " 箱 ", " A型 ", " 红 ", " 好 "} << none
            << "SELECT g.g_name || '|' || g.dw_name || '|' || g.gg_name || '|' || g.color_name || '|' || g.g_bz || '|'"
               " || l.dw_name || '|' || (SELECT count(*) FROM jxc_dw WHERE dw_name = ' 箱 ')"
               " FROM jxc_goods g JOIN jxc_goodslist l ON l.g_sn = g.g_sn WHERE g.g_sn = 'T1'"
            << "甲| 箱 | A型 | 红 |好| 箱 |1";
        QTest::newRow("customer name past its width")
            << customer << QStringList{"客户名称"} << QStringList{chars(65, u'客')}
            << "导入失败,第2行“客户名称”列不能超过64个字符!" << none << none;
        // The note limit depends on the kind of party: 200 characters are accepted for a customer,
        // while the next case refuses 65 for a supplier.
        QTest::newRow("customer note at its width")
            << customer << QStringList{"客户名称", "备注"} << QStringList{"华联", chars(200, u'注')} << none
            << "SELECT length(kh_note) FROM jxc_khxx WHERE kh_name = '华联'" << "200";
        QTest::newRow("supplier note past what it keeps")
            << supplier << QStringList{"供货商名称", "备注"} << QStringList{"宏达", chars(65, u'注')}
            << "导入失败,第2行“备注”列不能超过64个字符!" << none << none;
        QTest::newRow("contact past its width")
            << supplier << QStringList{"供货商名称", "联系人"} << QStringList{"宏达", chars(17, u'人')}
            << "导入失败,第2行“联系人”列不能超过16个字符!" << none << none;
        // Name and type are trimmed, so the type is stored with its 20 characters. The region
        // keeps its spaces and is entered in the region table in exactly that form.
        QTest::newRow("supplier type and region")
            << supplier << QStringList{"供货商名称", "供货商类型", "所属地区"}
            << QStringList{" 宏达 ", " " + chars(20, u'类') + " ", " 华东 "} << none
            << "SELECT ghs_name || '|' || gt_name || '|' || z_name || '|' || (SELECT count(*) FROM jxc_zone"
               " WHERE z_name = ' 华东 ') FROM jxc_ghsxx WHERE ghs_name = '宏达'"
            << "宏达|" + chars(20, u'类') + "| 华东 |1";
        QTest::newRow("region past its column")
            << customer << QStringList{"客户名称", "所属地区"} << QStringList{"华联", chars(33, u'区')}
            << "导入失败,第2行“所属地区”列不能超过32个字符!" << none << none;
    }
    // An empty status means that the row must pass. For a refused row the message must be the same
    // before and after import(), and nothing may be imported.
    void textsAsReadOrRefused()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, cells);
        QFETCH(QString, status);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        Fixture f;
        // The braces are needed: with parentheses, MasterImport m(MasterImportKind(kind)) would
        // declare a function instead of an object.
        MasterImport m{MasterImportKind(kind)};
        m.openSheet(f.db(), sheet(captions, {cells}));
        const MasterImportOptions o = f.goodsOptions(false);
        m.list(f.db(), o, f.context());
        QCOMPARE(m.rows().at(0).status, status.isEmpty() ? QStringLiteral("可顺利导入") : status);
        const MasterImportResult r = m.import(f.db(), o, f.context());
        QCOMPARE(m.rows().at(0).status, status.isEmpty() ? QStringLiteral("导入成功") : status);
        QCOMPARE(r.imported, status.isEmpty() ? 1 : 0);
        if (!stored.isEmpty())
            QCOMPARE(f.value(stored), value);
    }

    // Cells are name, region and type. An empty row is not listed but still counts in the sheet's
    // numbering, so the over-long name, the fifth data row, is reported as row 6. A name of two
    // spaces does make a row, and is refused as empty.
    void parties_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::addColumn<QStringList>("expected");
        // As long as the name limit and equal to the name that parties() stores beforehand. Cut to
        // 64 characters, the sheet's name would match that stored one, so the expected message
        // tells a length refusal from a duplicate.
        const QString longName = QString(64, QChar(u'长'));
        QTest::newRow("customers")
            << true
            << QList<QStringList>{{"华联", "", "一级"}, {""}, {"新星", "", "五十级"}, {"华联"},
                                  {longName + QStringLiteral("尾")}, {"  "}, {"普通客户"}}
            << QStringList{"华联|1|可顺利导入", "新星|1|可顺利导入", "华联|3|导入失败,客户已经存在!",
                           longName + QStringLiteral("尾|3|导入失败,第6行“客户名称”列不能超过64个字符!"),
                           "  |3|导入失败,客户名称不能为空!",
                           "普通客户|3|导入失败,客户已经存在!"};
        // Both new suppliers name the type 特级, to check that it ends up in the type table once.
        QTest::newRow("suppliers")
            << false << QList<QStringList>{{"宏达", "", "特级"}, {"金鑫", "", "特级"}, {"普通供货商"}}
            << QStringList{"宏达|1|可顺利导入", "金鑫|1|可顺利导入", "普通供货商|3|导入失败,供货商已经存在!"};
    }
    // One body serves customers and suppliers, which differ in table, column prefix and captions.
    // The prefix is also the k_type value in the account ledger. Each data row must contain
    // exactly two parties that can be imported.
    void parties()
    {
        QFETCH(bool, customer);
        QFETCH(QList<QStringList>, cells);
        QFETCH(QStringList, expected);
        Fixture f;
        const QString table = customer ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx");
        const QString p = customer ? QStringLiteral("kh") : QStringLiteral("ghs");
        // A stored name as long as the name field keeps: a longer sheet name is refused, not cut to it.
        f.db().exec(QStringLiteral("INSERT INTO %1 (%2_sn, %2_name) VALUES ('100099', ?)").arg(table, p),
                    {QString(64, QChar(u'长'))});
        const QString type = customer ? QStringLiteral("客户类型") : QStringLiteral("供货商类型");
        const QString name = customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
        MasterImport m(customer ? MasterImportKind::Customer : MasterImportKind::Supplier);
        m.openSheet(f.db(), sheet({name, QStringLiteral("所属地区"), type}, cells));
        m.list(f.db(), {}, f.context());
        QCOMPARE(Fixture::rows(m), expected);
        const MasterImportResult r = m.import(f.db(), {}, f.context());
        QCOMPARE(r.imported, 2);

        // Each new party has the opening row of the account ledger, as the add dialog writes it.
        QCOMPARE(f.value("SELECT count(*) FROM jxc_ysyfk WHERE k_djtxt = '期初金额' AND k_type = ?", {p}),
                 f.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2_sn <> '100001' AND %2_sn <> '100099'").arg(table, p)));
        // The kinds treat types differently. A customer type that is not known, here 五十级, falls
        // back to 1000零级(零售客户), while a supplier type named in the sheet is found in the type
        // table afterwards.
        if (customer) {
            QCOMPARE(f.value("SELECT group_concat(kt_sn || kt_name, ' ') FROM jxc_khxx WHERE kh_name IN ('华联', '新星')"),
                     QStringLiteral("1001一级 1000零级(零售客户)"));
        } else {
            QCOMPARE(f.value("SELECT count(*) FROM jxc_ghstype WHERE gt_name = '特级'"), QStringLiteral("1"));
        }
        // The same sheet again: every row already exists.
        m.list(f.db(), {}, f.context());
        // Listing again checks the same sheet against the stored parties, so the two that were
        // imported are now refused as duplicates.
        const MasterImportResult again = m.import(f.db(), {}, f.context());
        QCOMPARE(again.imported, 0);
    }
};

// The import logic is tested without widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstMasterImportLogic)
#include "tst_masterimport.moc"
