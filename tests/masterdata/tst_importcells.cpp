// Every import over workbooks as other programs save them: a typed truth or
// error value, or a formula kept without a result (as a program that writes
// formulas without calculating them leaves it), in a figure, code or name
// column refuses its row, naming row and column, and never becomes 1, 0 or
// empty; where a text may be empty, such a formula is empty. The sheet's other
// row is imported, and every row is listed with its status.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWriter.h"
#include "core/import/lineImportLogic.h"
#include "documents/invariants.h"
#include "masterdata/masterImportLogic.h"
#include "tests/masterdata/masterImportFixture.h"
#include "tests/support/formulaBook.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// QTest::addColumn<Cells> and QFETCH carry the cells through QVariant, which needs a metatype for
// the element before the vector of them can be one. The macro has to stand outside any namespace
// and before that first use.
Q_DECLARE_METATYPE(jxc::test::FormulaCell)

namespace {

const QString kClerk = QStringLiteral("admin");

// The order matters: run() and the test itself compare with <= Supplier to tell the master data
// imports from the line imports. A new master member has to go before Supplier, a new line import
// after it, or it takes the wrong path and the wrong success word.
enum Member { Goods, Customer, Supplier, Purchase, Sale, StockTaking, Kit };

using Row = QVector<QVariant>;
using Cells = QVector<test::FormulaCell>;

// The member's captions and two rows that import as they stand.
QVector<Row> sheetOf(Member m)
{
    // Row 0 holds the captions, so the data rows are indexes 1 and 2. Messages count rows from 1:
    // a cell at index 2 is reported as 第3行, and column index 5 as F. Changing the order of
    // captions here shifts the column numbers used in the test data.
    switch (m) {
    case Goods:
        return {{"商品编号", "商品名称", "单位", "预设进价", "预设售价", "期初库存", "备注"},
                {"T1", "甲", "个", 5, 8, 10, "好"},
                {"T2", "乙", "个", 6, 9, 20, "好"}};
    case Customer:
        return {{"客户名称", "联系人", "所属地区"}, {"华联", "张三", "华东"}, {"新星", "李四", "华东"}};
    case Supplier:
        return {{"供货商名称", "联系人", "联系电话"}, {"宏达", "张三", "1"}, {"金鑫", "李四", "2"}};
    case Purchase:
        return {{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"},
                {"G1", "商品G1", "个", "", "", 5, 2},
                {"G2", "商品G2", "个", "", "", 6, 3}};
    case Sale:
        return {{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"},
                {"G1", "商品G1", "个", "", "", 10, 1, 2},
                {"G2", "商品G2", "个", "", "", 10, 0.9, 3}};
    case StockTaking:
        // The count comes first on this sheet, so its cell is column 0. The refusal calls it 数量
        // although the caption reads 盘点数量; the kit sheet's 配料编号 is likewise reported as 商品编号.
        return {{"盘点数量", "商品编号", "商品名称"}, {8, "G1", "商品G1"}, {9, "G2", "商品G2"}};
    case Kit:
        break;
    }
    // The kit's rows are returned after the switch, so the function has a return value on every
    // path.
    return {{"配料编号", "数量", "配料名称"}, {"G1", 1, "商品G1"}, {"G2", 2, "商品G2"}};
}

// One account set with the goods that the line imports refer to. The test builds a new one for
// each data row, so codes such as T1 or entry lines from an earlier case cannot turn up as
// duplicates.
struct Fixture {
    test::AccountSet set;
    Database &db() { return set.db(); }

    Fixture()
    {
        // G1 and G2 are the goods on the line sheets, with the same names and unit as there; K1 is
        // the kit that receives the components.
        for (const char *sn : {"G1", "G2", "K1"})
            db().exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_sj) VALUES (?, ?, '个', 12.5)"),
                      {QString::fromLatin1(sn), QStringLiteral("商品") + QString::fromLatin1(sn)});
    }

    // Each row's status after the import, and the rows written.
    QPair<QStringList, int> run(Member m, const XlsSheet &sheet)
    {
        QStringList statuses;
        // Goods, Customer and Supplier go through MasterImport, the rest through staging and
        // importStagedLines.
        if (m <= Supplier) {
            const MasterImportContext context = test::importContext(kClerk);
            const MasterImportOptions options = test::defaultCategory(set, false);
            const MasterImportKind kind = m == Goods      ? MasterImportKind::Goods
                                          : m == Customer ? MasterImportKind::Customer
                                                          : MasterImportKind::Supplier;
            // The object keeps the sheet and its rows between calls: openSheet, then list, then
            // import, in that order.
            MasterImport import(kind);
            import.openSheet(db(), sheet);
            import.list(db(), options, context);
            // Statuses are collected after import() because the expected texts, 导入成功 and 导入失败,
            // tell the outcome of the import itself.
            const int written = import.import(db(), options, context).imported;
            for (const MasterListRow &r : import.rows())
                statuses << r.status;
            return {statuses, written};
        }
        const LineImportKind kind = m == Purchase      ? LineImportKind::Cgjh
                                    : m == Sale        ? LineImportKind::Spxs
                                    : m == StockTaking ? LineImportKind::Kcpd
                                                       : LineImportKind::Kit;
        // A document's lines go into the entry of the window that imports them.
        const QString target = m == Kit ? QStringLiteral("K1") : newEntryKey(db());
        // Staging judges the rows and leaves its verdicts in jxc_tempspxf under the target key;
        // the counts it returns are handed on to importStagedLines below.
        const StageCounts counts = stageLines(db(), kind, sheet, target, kClerk);
        // The notes are read between staging and importing, so they say whether a row can be
        // imported, not that it was. Ordering by id lets the test compare them with the sheet's
        // rows by position.
        const ResultSet rs = db().query(QStringLiteral("SELECT ts_note FROM jxc_tempspxf WHERE ts_key = ? ORDER BY id"), {target});
        for (int r = 0; r < rs.rowCount(); ++r)
            statuses << rs.text(r, QStringLiteral("ts_note"));
        return {statuses, importStagedLines(db(), kind, target, kClerk, counts).added};
    }
};

} // namespace

class TstImportCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsThatAreNotWhatTheySeem_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<Cells>("cells");    // of the sheet's second data row
        QTest::addColumn<QString>("status"); // that row's; empty: it is imported
        QTest::addColumn<QString>("stored"); // what it stored, when imported
        QTest::addColumn<QString>("value");
        using C = test::FormulaCell;
        // A null value together with C::Typed makes the #DIV/0! cell; other error values are given
        // as an integer, as in the #N/A case below.
        const QVariant div0; // the error value #DIV/0!
        // As a status it means that the row is imported; as stored it means that there is nothing
        // to look up afterwards.
        const QString none;
        QTest::newRow("goods: typed #DIV/0! price")
            << int(Goods) << Cells{{2, 3, div0, C::Typed}} << "导入失败,第3行“预设进价”列是错误值（#DIV/0!）!" << none << none;
        // In a figure column a truth value is refused as 不是数字, while in a name column the message
        // says 逻辑值. Read as a number, TRUE would bring in a stock of 1.
        QTest::newRow("goods: typed TRUE stock")
            << int(Goods) << Cells{{2, 5, true, C::Typed}} << "导入失败,第3行“期初库存”列不是数字!" << none << none;
        QTest::newRow("goods: typed FALSE name")
            << int(Goods) << Cells{{2, 1, false, C::Typed}} << "导入失败,第3行“商品名称”列是逻辑值（FALSE）!" << none << none;
        QTest::newRow("goods: sale price without a result")
            << int(Goods) << Cells{{2, 4, 9.0, C::NoResult}} << "导入失败,第3行“预设售价”列的公式没有可读取的结果!" << none
            << none;
        // Two cells of the row are bad, but the status names just the code, the first of them.
        QTest::newRow("goods: code and name without a result")
            << int(Goods) << Cells{{2, 0, QStringLiteral("T2"), C::NoResult}, {2, 1, QStringLiteral("乙"), C::NoResult}}
            << "导入失败,第3行“商品编号”列的公式没有可读取的结果!" << none << none;
        // The remark loses its 好 while price 9 and stock 20 of the same row are stored. The
        // brackets make the empty text visible, and since || with NULL gives NULL, the remark must
        // be stored as an empty string for "[]9/20" to come out.
        QTest::newRow("goods: remark without a result is empty")
            << int(Goods) << Cells{{2, 6, QStringLiteral("好"), C::NoResult}} << none
            << "SELECT '[' || g_bz || ']' || g_sj || '/' || g_kc FROM jxc_goods WHERE g_sn = 'T2'" << "[]9/20";
        QTest::newRow("customer: typed TRUE name")
            << int(Customer) << Cells{{2, 0, true, C::Typed}} << "导入失败,第3行“客户名称”列是逻辑值（TRUE）!" << none << none;
        QTest::newRow("customer: name without a result")
            << int(Customer) << Cells{{2, 0, QStringLiteral("新星"), C::NoResult}}
            << "导入失败,第3行“客户名称”列的公式没有可读取的结果!" << none << none;
        // A contact without a result may be empty, as the supplier case shows, but an error value
        // in the same kind of column still refuses the row.
        QTest::newRow("customer: typed #N/A contact")
            << int(Customer) << Cells{{2, 1, 0x2A, C::Typed}} << "导入失败,第3行“联系人”列是错误值（#N/A）!" << none << none;
        QTest::newRow("supplier: typed #DIV/0! name")
            << int(Supplier) << Cells{{2, 0, div0, C::Typed}} << "导入失败,第3行“供货商名称”列是错误值（#DIV/0!）!" << none
            << none;
        // The phone column is plain text, so FALSE replaces the 2 and is stored as the word shown
        // in the cell.
        QTest::newRow("supplier: contact without a result is empty, a typed truth value as shown")
            << int(Supplier) << Cells{{2, 1, QStringLiteral("李四"), C::NoResult}, {2, 2, false, C::Typed}} << none
            << "SELECT '[' || ghs_lxr || ']' || ghs_tele FROM jxc_ghsxx WHERE ghs_name = '金鑫'" << "[]FALSE";
        // Line imports word their refusals differently: column letter plus caption, and no 导入失败 in
        // front.
        QTest::newRow("purchase: typed #DIV/0! price")
            << int(Purchase) << Cells{{2, 5, div0, C::Typed}} << "第3行F列（单价）是错误值（#DIV/0!）" << none << none;
        QTest::newRow("purchase: price without a result")
            << int(Purchase) << Cells{{2, 5, 6.0, C::NoResult}} << "第3行F列（单价）的公式没有可读取的结果" << none << none;
        QTest::newRow("purchase: typed TRUE name")
            << int(Purchase) << Cells{{2, 1, true, C::Typed}} << "第3行B列（商品名称）是逻辑值（TRUE）" << none << none;
        // A rate of 1 is valid, as the sheet's first row has it, so TRUE taken for 1 would slip in
        // as a sale without discount.
        QTest::newRow("sale: typed TRUE rate")
            << int(Sale) << Cells{{2, 6, true, C::Typed}} << "第3行G列（折扣）不是数字" << none << none;
        QTest::newRow("sale: quantity without a result")
            << int(Sale) << Cells{{2, 7, 3.0, C::NoResult}} << "第3行H列（数量）的公式没有可读取的结果" << none << none;
        QTest::newRow("stock-taking: typed #DIV/0! count")
            << int(StockTaking) << Cells{{2, 0, div0, C::Typed}} << "第3行A列（数量）是错误值（#DIV/0!）" << none << none;
        QTest::newRow("stock-taking: typed TRUE goods")
            << int(StockTaking) << Cells{{2, 1, true, C::Typed}} << "第3行B列（商品编号）是逻辑值（TRUE）" << none << none;
        QTest::newRow("kit: typed TRUE quantity")
            << int(Kit) << Cells{{2, 1, true, C::Typed}} << "第3行B列（数量）不是数字" << none << none;
        QTest::newRow("kit: component without a result")
            << int(Kit) << Cells{{2, 0, QStringLiteral("G2"), C::NoResult}} << "第3行A列（商品编号）的公式没有可读取的结果"
            << none << none;
    }
    void cellsThatAreNotWhatTheySeem()
    {
        QFETCH(int, member);
        QFETCH(Cells, cells);
        QFETCH(QString, status);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        Fixture f;
        const QString path = f.set.dir.file(QStringLiteral("导入.xls"));
        // The workbook is first saved with plain values, then putFormulas changes the chosen cells
        // in that file. Opening it has to wait for both.
        writeXls(path, {XlsOutSheet{QStringLiteral("导入"), sheetOf(Member(member))}});
        QVERIFY(test::putFormulas(path, cells));
        const XlsSheet sheet = XlsWorkbook::open(path).importSheet();
        const auto [statuses, written] = f.run(Member(member), sheet);
        const QString ok = member <= Supplier ? QStringLiteral("导入成功") : QStringLiteral("可顺利导入");
        // The first data row must succeed in each case, which shows that a bad row does not hold
        // back its neighbour.
        QCOMPARE(statuses, (QStringList{ok, status.isEmpty() ? ok : status}));
        QCOMPARE(written, status.isEmpty() ? 2 : 1);
        if (!stored.isEmpty())
            QCOMPARE(f.set.value(stored), value);
        // A refused row must not leave the account set inconsistent either, so the invariant check
        // has to return an empty list.
        QCOMPARE(checkInvariants(f.db()), QStringList());
    }
};

// The imports run without widgets, so a core application is enough. The moc include after it is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstImportCells)
#include "tst_importcells.moc"
