// The line import rules over small workbooks written by the tests: the status
// of each staged row per member, the lines an import writes into the document
// being entered (or the kit being edited), all or nothing, and the templates.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/files/xlsWriter.h"
#include "core/import/importTemplates.h"
#include "core/import/lineImportLogic.h"
#include "documents/docLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// Exercises staging and importing of document lines against a real database. A test builds a small
// sheet in memory and hands it to stageLines, which puts one row per sheet row into jxc_tempspxf
// with a status and a note; importStagedLines then moves the accepted rows into the lines of the
// target. The same target, operator and returned StageCounts have to be carried from the first
// call to the second. Tests that touch the database build their own Fixture, so no rows pass from
// one to another. The last test instead writes the template files and reads them back.
Q_DECLARE_METATYPE(jxc::LineImportKind)

namespace {

// Staged rows are kept per operator in a_name. The tests stage under this name and
// Fixture::staged() reads back by it, so the two must agree.
const QString kClerk = QStringLiteral("admin");

// An account set with goods G1..G5 (G4 disabled), kits K1 (holding K2) and K2.
struct Fixture {
    test::AccountSet set;
    Database &db() { return set.db(); }

    Fixture()
    {
        // The expected texts below depend on these values: a sheet name matches when it is 商品 plus
        // the code, the book quantity is 7, and g_jy is 1 for G4 alone.
        for (const char *sn : {"G1", "G2", "G3", "G4", "G5", "K1", "K2"}) {
            const QString s = QString::fromLatin1(sn);
            db().exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, g_kc, g_sj, g_jy)"
                                     " VALUES (?, ?, '个', '', ?, ?, ?)"),
                      {s, QStringLiteral("商品") + s, 7, 12.5, s == QLatin1String("G4") ? 1 : 0});
        }
        // g_sn is the kit and pl_gsn its component, so this row puts K2 inside K1. The kit cases
        // need it to show that K2 can't take K1 in return.
        db().exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K1', 'K2', 1, 'x')"));
    }

    // A sheet with the member's captions (as many as `width`) and the rows.
    static XlsSheet sheet(const QList<QStringList> &rows, int width = 8)
    {
        // The captions are 列1, 列2 and so on, which are no template's captions, yet these sheets
        // are staged. The line import thus goes by column position, and `width` decides which
        // columns exist.
        XlsSheet s;
        s.name = QStringLiteral("Sheet1");
        for (int i = 0; i < width; ++i)
            s.captions << QStringLiteral("列%1").arg(i + 1);
        // Each row is taken by value because it is padded here. Short rows get empty cells up to
        // the width, so a missing cell reads as empty; a row longer than the width is not cut.
        for (QStringList r : rows) {
            while (r.size() < width)
                r << QString();
            s.rows << r;
        }
        return s;
    }

    // "status message" of each staged row, in order.
    QStringList staged()
    {
        QStringList out;
        // Ordering by id gives back the order of staging, which lets the tests compare with the
        // sheet rows one by one.
        const ResultSet rs = db().query(QStringLiteral("SELECT ghs_sn, ts_note FROM jxc_tempspxf WHERE a_name = ? ORDER BY id"),
                                        {kClerk});
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, QStringLiteral("ghs_sn")) + QLatin1Char(' ') + rs.text(r, QStringLiteral("ts_note"));
        return out;
    }
};

// A row of the purchase sheet: goods, name, price, quantity in their columns.
QStringList cg(const QString &goods, const QString &name, const QString &price, const QString &qty)
{
    // Three blanks stand for columns C to E, which puts the price in F and the quantity in G, the
    // letters the expected messages name.
    return {goods, name, QString(), QString(), QString(), price, qty};
}
QStringList xs(const QString &goods, const QString &name, const QString &price, const QString &rate, const QString &qty)
{
    // The rate sits between price and quantity here, so the price stays in F, the rate is G and
    // the quantity moves to H.
    return {goods, name, QString(), QString(), QString(), price, rate, qty};
}

} // namespace

class TstLineImportLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staging_data()
    {
        // The column types must be exactly those fetched in staging(), since QFETCH looks up the
        // data by name and checks its type.
        QTest::addColumn<LineImportKind>("kind");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("expected");

        // Status 0 can be imported, 2 is refused, and 1 marks a name that differs from the goods.
        // Row numbers in the notes count the caption row: the tenth data row, with "abc", is
        // reported as row 11. An empty price is accepted, as K1 shows, but an empty quantity is
        // not.
        QTest::newRow("purchase")
            << LineImportKind::Cgjh
            << QList<QStringList>{cg("G1", "商品G1", "5", "3"),     cg("G2", "别的名字", "5", "2"),
                                  cg("G9", "", "5", "1"),           cg("G3", "商品G3", "5", ""),
                                  cg("G5", "商品G5", "5", "-3"),    cg("G1", "商品G1", "5", "1"),
                                  cg("00000000", "优惠商品", "1", "1"), cg("G4", "商品G4", "1", "1"),
                                  cg("K1", "商品K1", "", "2"),      cg("K2", "商品K2", "5", "abc")}
            << QStringList{"0 可顺利导入",         "1 商品名称和编号不一致", "2 商品不存在",
                           "2 数量不能为空",       "2 数量不能为零或负数",   "2 该商品已存在",
                           "2 优惠商品不能导入",   "2 该商品已禁用，不能导入", "0 可顺利导入",
                           "2 第11行G列（数量）不是数字"};
        // A differing name keeps status 0 here, unlike in a purchase, and an empty rate is
        // accepted while an empty price is not. The last row has both a repeated goods and an
        // unreadable rate; the repeat is what gets reported, so the order of the checks shows in
        // the result.
        QTest::newRow("sales")
            << LineImportKind::Spxs
            << QList<QStringList>{xs("G1", "商品G1", "10", "0.9", "3"), xs("G2", "别的名字", "10", "", "1"),
                                  xs("G3", "商品G3", "", "1", "1"),     xs("G5", "商品G5", "0", "1", "1"),
                                  xs("K1", "商品K1", "10", "0", "1"),   xs("K2", "商品K2", "x", "1", "1"),
                                  xs("G1", "商品G1", "10", "abc", "1")}
            << QStringList{"0 可顺利导入",   "0 商品名称和编号不一致", "2 单价不能为空", "2 单价不能为零或负数",
                           "2 折扣不能为零或负数", "2 第7行F列（单价）不是数字", "2 该商品已存在"};
        // The quantity comes first in this sheet, in column A, and the goods in B. A count of 0 is
        // valid, as nothing may be left on the shelf; only a negative one is refused.
        QTest::newRow("stock-taking")
            << LineImportKind::Kcpd
            << QList<QStringList>{{"0", "G1"}, {"", "G9"}, {"-1", "G2"}, {"5", "G1"}, {"x", "G3"}, {"2", "G4"}}
            << QStringList{"0 可顺利导入",   "2 商品编号不正确",          "2 数量不能为负数",
                           "2 该商品已存在", "2 第6行A列（数量）不是数字", "2 该商品已禁用，不能导入"};
        // The target is K2. G1 may appear twice in the sheet, but G5 is refused because K2 already
        // holds it. K1 would close a circle through K2, and K2 can't be its own component.
        QTest::newRow("kit")
            << LineImportKind::Kit
            << QList<QStringList>{{"G1", "2"}, {"G1", "1"}, {"G5", "1"}, {"K1", "1"},
                                  {"K2", "1"}, {"G9", "1"}, {"G2", "0"}}
            << QStringList{"0 可顺利导入",   "0 可顺利导入",   "2 该配料已存在", "2 该配料中包含当前商品，不能加入！",
                           "2 该配料信息不能加入！", "2 商品不存在",   "2 数量不能为零或负数"};
    }
    void staging()
    {
        QFETCH(LineImportKind, kind);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, expected);
        Fixture f;
        // The kit being edited is K2, which holds G5; K1 holds K2, so K2 may not take K1.
        const QString target = kind == LineImportKind::Kit ? QStringLiteral("K2") : newEntryKey(f.db());
        if (kind == LineImportKind::Kit)
            f.db().exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K2', 'G5', 1, 'x')"));
        // The sheet is padded to eight columns for each kind, so surplus columns to the right
        // don't make a sheet unfit.
        const StageCounts c = stageLines(f.db(), kind, Fixture::sheet(rows), target, kClerk);
        QCOMPARE(f.staged(), expected);
        QCOMPARE(c.total, int(rows.size()));
        // Whatever doesn't start with status 0 counts as failed, status 1 included. In the
        // purchase case two of the ten rows have status 0, so 8 are failed.
        QCOMPARE(c.failed, int(expected.size() - expected.filter(QRegularExpression("^0 ")).size()));
    }

    // A figure with more decimals than its field keeps is refused naming the decimals, as
    // the line dialog refuses it: a quantity to the quantity decimals, a price to the amount
    // decimals (two here); never kept to be shown rounded.
    void figuresWithMoreDecimalsThanTheirFields_data()
    {
        QTest::addColumn<LineImportKind>("kind");
        QTest::addColumn<int>("quantityDecimals");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("purchase quantity") << LineImportKind::Cgjh << 0 << cg("G1", "商品G1", "5", "2.5")
                                           << "2 第2行G列（数量）最多只能输入0位小数";
        QTest::newRow("purchase quantity within its decimals")
            << LineImportKind::Cgjh << 1 << cg("G1", "商品G1", "5", "2.5") << "0 可顺利导入";
        // The quantity decimals are 0 here and the message still says 2: the price follows
        // cs_xsws, not cs_cbjs.
        QTest::newRow("purchase price") << LineImportKind::Cgjh << 0 << cg("G1", "商品G1", "12.345", "2")
                                        << "2 第2行F列（单价）最多只能输入2位小数";
        QTest::newRow("sale quantity") << LineImportKind::Spxs << 1 << xs("G1", "商品G1", "10", "1", "0.25")
                                       << "2 第2行H列（数量）最多只能输入1位小数";
        QTest::newRow("sale price") << LineImportKind::Spxs << 2 << xs("G1", "商品G1", "9.999", "1", "1")
                                    << "2 第2行F列（单价）最多只能输入2位小数";
        QTest::newRow("count") << LineImportKind::Kcpd << 0 << QStringList{"2.5", "G1"}
                               << "2 第2行A列（数量）最多只能输入0位小数";
        // Zeros at the end don't count as decimals: 3.000 passes where none are allowed, while 2.5
        // above does not.
        QTest::newRow("count with trailing zeros") << LineImportKind::Kcpd << 0 << QStringList{"3.000", "G1"}
                                                   << "0 可顺利导入";
        QTest::newRow("component") << LineImportKind::Kit << 0 << QStringList{"G1", "1.5"}
                                   << "2 第2行B列（数量）最多只能输入0位小数";
    }
    void figuresWithMoreDecimalsThanTheirFields()
    {
        QFETCH(LineImportKind, kind);
        QFETCH(int, quantityDecimals);
        QFETCH(QStringList, row);
        QFETCH(QString, expected);
        Fixture f;
        // cs_cbjs holds the quantity decimals and cs_xsws the amount decimals. They must be set
        // before stageLines, because the check is made while staging.
        f.db().exec(QStringLiteral("UPDATE jxc_xtcs SET cs_cbjs = ?, cs_xsws = 2"), {quantityDecimals});
        const QString target = kind == LineImportKind::Kit ? QStringLiteral("K2") : newEntryKey(f.db());
        const StageCounts c = stageLines(f.db(), kind, Fixture::sheet({row}), target, kClerk);
        QCOMPARE(f.staged(), QStringList{expected});
        // When the single row was refused, the import still returns normally with nothing added.
        // That differs from a sheet without rows, for which it throws.
        QCOMPARE(importStagedLines(f.db(), kind, target, kClerk, c).added, expected.startsWith('0') ? 1 : 0);
    }

    void purchaseAndSalesLinesGoIntoTheEntry()
    {
        Fixture f;
        // The entry of a purchase window.
        const QString number = newEntryKey(f.db());
        // A goods already on the document is refused at staging, and not written twice.
        addLine(f.db(), DocKind::Cgjh, number, QStringLiteral("G3"), {2, 1, 2, {}, {}}, kClerk);
        const StageCounts c = stageLines(f.db(), LineImportKind::Cgjh,
                                         Fixture::sheet({cg("G1", "商品G1", "2.5", "4"), cg("G2", "商品G2", "", "3"),
                                                         cg("G3", "商品G3", "1", "1"), cg("G9", "", "1", "1")}),
                                         number, kClerk);
        // Index 2 is the third sheet row, G3. The note differs from 该商品已存在, which is for a goods
        // repeated within the sheet.
        QCOMPARE(f.staged().value(2), QStringLiteral("2 该商品已在单据中"));
        const LineImportResult r = importStagedLines(f.db(), LineImportKind::Cgjh, number, kClerk, c);
        QCOMPARE(r.added, 2);
        // Two of the four rows fail: G3 is already on the document and G9 doesn't exist. The
        // closing sentence about repeated goods belongs to this kind of document; the stock-taking
        // message further down ends without it.
        QCOMPARE(r.message, QStringLiteral("导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入2条\r\n\r\n失败2条\r\n\r\n重复的商品不能导入！"));
        // G3 comes first because addLine wrote it before the import. The empty price of G2 is
        // stored as 0, giving 0x3=0. A NULL in a joined column would turn the whole item into
        // NULL, and group_concat would leave that line out.
        QCOMPARE(f.set.value("SELECT group_concat(g_sn || ':' || jh_dj || 'x' || jh_sl || '=' || jh_zje, ' ') FROM "
                             "(SELECT * FROM jxc_jhsp WHERE gl_djh = ? ORDER BY id)",
                             {number}),
                 QStringLiteral("G3:2x1=2 G1:2.5x4=10 G2:0x3=0"));
        // A finished import clears the refused rows as well as the imported ones.
        QCOMPARE(f.set.value("SELECT count(*) FROM jxc_tempspxf"), QStringLiteral("0"));

        // Sales: price 10, rate 0.9, quantity 3 give 27; an empty rate is 1.
        const QString sale = newEntryKey(f.db());
        const StageCounts s = stageLines(f.db(), LineImportKind::Spxs,
                                         Fixture::sheet({xs("G1", "商品G1", "10", "0.9", "3"), xs("G2", "x", "4", "", "2")}),
                                         sale, kClerk);
        importStagedLines(f.db(), LineImportKind::Spxs, sale, kClerk, s);
        // ls_zhje is the price after the rate, 10 x 0.9 = 9, and ls_zje is that times the
        // quantity, 9 x 3 = 27. G2 is written although its name in the sheet is wrong, with 4 x 1
        // x 2 = 8.
        QCOMPARE(f.set.value("SELECT group_concat(g_sn || ':' || ls_dzl || ':' || ls_zje || ':' || ls_zhje || ':' || t_zp, ' ') "
                             "FROM (SELECT * FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id)",
                             {sale}),
                 QStringLiteral("G1:0.9:27:9: G2:1:8:4:"));
    }

    void stockTakingTakesTheBookQuantity()
    {
        Fixture f;
        // One quantity decimal is needed for the 3.5 below; with none allowed the row would be
        // refused.
        f.db().exec(QStringLiteral("UPDATE jxc_xtcs SET cs_cbjs = 1"));
        const QString number = newEntryKey(f.db());
        // Two columns are enough, as no goods name is needed. The second G2 is refused as a
        // repeat, which is the one failure.
        const StageCounts c = stageLines(f.db(), LineImportKind::Kcpd,
                                         Fixture::sheet({{"0", "G1"}, {"3.5", "G2"}, {"1", "G2"}}, 2), number, kClerk);
        QCOMPARE(c.failed, 1);
        const LineImportResult r = importStagedLines(f.db(), LineImportKind::Kcpd, number, kClerk, c);
        QCOMPARE(r.message, QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"));
        // The 7 after the slash is the stock of the goods in the fixture; the sheet has no such
        // figure. A count of 0 is still written as a line.
        QCOMPARE(f.set.value("SELECT group_concat(g_sn || ':' || pd_sl || '/' || kc_sl, ' ') FROM "
                             "(SELECT * FROM jxc_kcpdsp WHERE gl_djh = ? ORDER BY id)",
                             {number}),
                 QStringLiteral("G1:0/7 G2:3.5/7"));
    }

    void kitRowsOfANewGoodsBelongToTheOperator()
    {
        Fixture f;
        f.db().exec(QStringLiteral("UPDATE jxc_xtcs SET cs_cbjs = 1"));
        // Another operator's waiting row does not make the component a duplicate.
        f.db().exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('-1', 'G1', 1, 'other')"));
        // Components of a goods that has no code yet wait under '-1', which all operators share,
        // so a_name has to tell their rows apart.
        const StageCounts c = stageLines(f.db(), LineImportKind::Kit,
                                         Fixture::sheet({{"G1", "2"}, {"G1", "1.5"}}, 2), QStringLiteral("-1"), kClerk);
        QCOMPARE(c.failed, 0);
        importStagedLines(f.db(), LineImportKind::Kit, QStringLiteral("-1"), kClerk, c);
        // Filtering by operator leaves out the other clerk's G1 row, and both G1 rows of the sheet
        // arrive as separate components.
        QCOMPARE(f.set.value("SELECT group_concat(pl_gsn || ':' || pl_sl, ' ') FROM jxc_plxx WHERE g_sn = '-1' AND a_name = ?",
                             {kClerk}),
                 QStringLiteral("G1:2 G1:1.5"));
    }

    void importIsAllOrNothing()
    {
        Fixture f;
        const QString number = newEntryKey(f.db());
        const StageCounts c = stageLines(f.db(), LineImportKind::Cgjh,
                                         Fixture::sheet({cg("G1", "商品G1", "1", "1"), cg("G2", "商品G2", "1", "1")}),
                                         number, kClerk);
        // The trigger stops the second line, after G1 has had its turn. RAISE(ABORT) undoes only
        // the statement that hit it, so a G1 line written by an earlier statement disappears only
        // if the whole import is one transaction.
        f.db().exec(QStringLiteral("CREATE TRIGGER refuse_g2 BEFORE INSERT ON jxc_jhsp WHEN NEW.g_sn = 'G2'"
                                   " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(DbError, importStagedLines(f.db(), LineImportKind::Cgjh, number, kClerk, c));
        QCOMPARE(f.set.value("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
        // The staged rows stay for another try.
        QCOMPARE(f.set.value("SELECT count(*) FROM jxc_tempspxf"), QStringLiteral("2"));
    }

    void sheetsThatCannotBeImported()
    {
        Fixture f;
        // Too narrow for the quantity column: named in the message, nothing staged.
        f.db().exec(QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, a_name) VALUES ('G1', ?)"), {kClerk});
        try {
            // Six columns end at F, while a sale needs G and H. The message names the first one
            // missing.
            stageLines(f.db(), LineImportKind::Spxs, Fixture::sheet({{"G1", "x"}}, 6), QStringLiteral("XS1"), kClerk);
            QFAIL("a narrow sheet was staged");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("导入文件的格式与模板不一致：缺少第G列（折扣），不能进行导入操作！"));
        }
        // The one row left is the one inserted above: the columns are checked before anything is
        // staged.
        QCOMPARE(f.set.value("SELECT count(*) FROM jxc_tempspxf"), QStringLiteral("1"));

        // Captions only: nothing to import.
        const StageCounts c = stageLines(f.db(), LineImportKind::Cgjh, Fixture::sheet({}), QStringLiteral("CJ1"), kClerk);
        QCOMPARE(c.total, 0);
        try {
            importStagedLines(f.db(), LineImportKind::Cgjh, QStringLiteral("CJ1"), kClerk, c);
            QFAIL("an empty sheet was imported");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
        }
    }

    void templatesHoldWhatTheImportsRead()
    {
        Fixture f;
        const QString folder = f.set.dir.file(QStringLiteral("模板文件"));
        writeImportTemplates(folder);
        // Templates that belong to no line import take part only in the row count; for the others
        // the name in lineImportSpec has to equal the template's file name. An empty refusal text
        // means the sheet is accepted.
        for (const ImportTemplate &t : importTemplates()) {
            const XlsWorkbook wb = XlsWorkbook::open(folder + QLatin1Char('/') + t.fileName);
            const XlsSheet &sheet = wb.importSheet();
            QCOMPARE(sheet.rows.size(), 1); // one example row
            for (const LineImportKind kind :
                 {LineImportKind::Cgjh, LineImportKind::Spxs, LineImportKind::Kcpd, LineImportKind::Kit})
                if (lineImportSpec(kind).templateFile == t.fileName)
                    QCOMPARE(lineSheetRefusal(kind, sheet), QString());
        }
        // Every caption of the master templates is known to the import dictionary.
        const QStringList tables{QStringLiteral("jxc_goods"), QStringLiteral("jxc_khxx"), QStringLiteral("jxc_ghsxx")};
        // The first three templates are paired with `tables` by position, so changing the order of
        // importTemplates() means changing this list too.
        for (int i = 0; i < 3; ++i) {
            // The sheet is copied, not bound by reference as above, because the workbook here is a
            // temporary that ends with the statement.
            const XlsSheet sheet =
                XlsWorkbook::open(folder + QLatin1Char('/') + importTemplates().at(i).fileName).importSheet();
            for (const QString &caption : sheet.captions)
                QVERIFY2(!getImportFieldId(f.db(), caption, tables.at(i)).isEmpty(), qPrintable(caption));
        }
    }
};

// The guiless main creates a QCoreApplication, so nothing in this test may create a widget.
QTEST_GUILESS_MAIN(TstLineImportLogic)
#include "tst_lineimport.moc"
