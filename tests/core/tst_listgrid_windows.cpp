/*
 * Runs a list grid against small tables kept in memory and compares what it shows, sums, sorts and
 * exports with figures worked out by hand. Rows travel from the database into a QueryModel's
 * result and from there into the grid, so a change made by SQL reaches the grid only after the
 * model is reopened. Helpers at the top build the table, model and grid together and stand in for
 * the save dialog. Exports are written to a temporary folder and read back with the xls reader, or
 * inspected as a sheet in memory. Tests that click or draw first show the grid and wait until its
 * window is exposed.
 */
#include "core/Comm.h"
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/files/xlsReader.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace jxc;

namespace {

// Amounts shown with two decimals and thousands separators, as the amount format does.
QString amount(const QVariant &v)
{
    // With two decimals asked for, the text has a point, which splits it into the digits to group
    // and the decimals that are kept as they are.
    const QString plain = Decimal::fromVariant(v).toString(2);
    const int point = int(plain.indexOf(QLatin1Char('.')));
    QString whole = plain.left(point);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    // The sign is taken off before grouping: left in place, "-100" would count as four characters
    // and become "-,100".
    if (negative)
        whole.remove(0, 1);
    // Going from right to left keeps the positions still to come valid after an insert: "1000000"
    // takes a comma at 4, then at 1, giving "1,000,000". The test i > 0 keeps "100" free of a
    // leading comma.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    // The minus goes before the currency sign, so -1.5 becomes "-￥1.50".
    return (negative ? QStringLiteral("-￥") : QStringLiteral("￥")) + whole + plain.mid(point);
}
// The ungrouped counterpart of amount, for footers: 1237500 gives "1237500.00", with no comma or
// currency sign.
QString twoPlaces(const QVariant &v) { return Decimal::fromVariant(v).toString(2); }

// Answers the save dialog with a fixed file, or cancels with an empty one.
class FixedSaveDialog : public FileDialogs {
public:
    // Installs itself at once and keeps the dialogs it replaced, so the grid's next save question
    // comes here without a window opening.
    explicit FixedSaveDialog(const QString &answer) : answer(answer), before(FileDialogs::install(this)) {}
    // Puts the earlier dialogs back. Instances that overlap must therefore end in the reverse
    // order of their creation, as locals of one scope do.
    ~FixedSaveDialog() override { FileDialogs::install(before); }
    // Notes the proposed name and filter and counts the call, so that a test can check what was
    // asked as well as what was done with the answer.
    QString saveFileName(QWidget *, const QString &, const QString &fileName, const QString &filter) override
    {
        askedName = fileName;
        askedFilter = filter;
        ++asked;
        return answer;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return QString(); }
    QString answer, askedName, askedFilter;
    int asked = 0;
    // Only borrowed for putting back, never deleted here.
    FileDialogs *before;
};

// Five purchase lines; worked figures: quantities sum to 10.5, amounts to 1,301.23.
void smallTable(Database &db)
{
    db.execScript("create table jxc_jhsp(id integer primary key, gl_djh text, g_name text, jh_sl numeric, "
                  "jh_zje numeric, t_ph text)");
    // The ids run from 1 without gaps, so in id order the model row is id - 1. The rows also carry
    // the edge cases: "Blue" and "blue" for case, a null and an empty remark, and one CT number
    // among the CJ ones.
    const QVariantList rows[] = {
        {1, "CJ250101010001", "红色杯子", 2, 1000.1, "备注一"},
        {2, "CJ250101010001", "Blue Cup", 0.5, 0.1, QVariant()},
        {3, "CJ250101010002", "蓝杯", 3, 0.2, ""},
        {4, "CJ250102010001", "blue plate", 4, 300.83, "x"},
        {5, "CT250102010001", "红色盘子", 1, 0, "y"},
    };
    for (const auto &r : rows)
        db.exec("insert into jxc_jhsp values(?,?,?,?,?,?)", r);
}

// The order of the members matters: they are destroyed from the last to the first, so the grid
// goes before the model it reads, and the model before its database.
struct Fixture {
    test::TempProgramDir dir;
    Database db;
    QueryModel model;
    ListGrid grid;
    // A test that needs another row order passes its own query; the table and its five rows stay
    // the same.
    Fixture(const QString &sql = QStringLiteral("select * from jxc_jhsp order by id"))
    {
        db.openMemory();
        smallTable(db);
        model.setQuerySql(sql);
        // The model is already open when the grid receives it, so the grid starts with columns and
        // rows to work on.
        model.open(db);
        grid.setModel(&model);
        grid.resize(760, 260);
    }
    // Captions the lines' columns as a window does and hides the id.
    void captionColumns()
    {
        grid.setColumn("gl_djh", "单据号");
        grid.setColumn("g_name", "商品名称");
        grid.setColumn("jh_sl", "数量");
        grid.setColumn("jh_zje", "总金额");
        grid.setColumn("t_ph", "备注");
        // Hiding affects the display and the export; the id remains in the model and can still be
        // read by name.
        grid.setColumnHidden("id");
    }
};

// One table "t" with the given rows, and its model in id order.
struct Table {
    Database db;
    QueryModel model;
    // The insert names no columns, so each row must hold as many values as the table has columns,
    // in their order. The table also needs an id column, since the query sorts on it.
    Table(const char *create, std::initializer_list<QVariantList> rows)
    {
        db.openMemory();
        db.execScript(create);
        for (const QVariantList &r : rows) {
            // One placeholder for each value: a row of five gives "?,?,?,?,?".
            QStringList marks(r.size(), QStringLiteral("?"));
            db.exec(QStringLiteral("insert into t values(%1)").arg(marks.join(QLatin1Char(','))), r);
        }
        model.setQuerySql("select * from t order by id");
        model.open(db);
    }
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. The tests share no members; each builds its own database and grid and so
// can run alone.
class TstListGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsAndFormatsHoldAcrossReloads()
    {
        Fixture f;
        f.grid.setColumn("gl_djh", "单据号", 130);
        // Set in capitals and read back below in small letters: field names are matched without
        // regard to case.
        f.grid.setColumn("G_NAME", "商品名称");
        f.grid.setColumn("jh_zje", "总金额");
        f.grid.setColumnHidden("id");
        f.grid.setFormatter("jh_zje", amount);
        // The first pass checks the settings as made, the second the same settings after a reopen,
        // which must not lose captions, widths, hidden columns or formatters.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(f.grid.caption("gl_djh"), QStringLiteral("单据号"));
            QCOMPARE(f.grid.caption("g_name"), QStringLiteral("商品名称"));
            QCOMPARE(f.grid.caption("jh_sl"), QStringLiteral("jh_sl"));
            QVERIFY(f.grid.isColumnHidden("id"));
            QVERIFY(!f.grid.isColumnHidden("jh_sl"));
            // Column numbers count the hidden id as 0, so gl_djh is 1, jh_sl is 3 and jh_zje is 4.
            QCOMPARE(f.grid.view()->columnWidth(1), 130);
            const QAbstractItemModel *m = f.grid.view()->model();
            QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("￥1,000.10"));
            QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("0.5"));
            // The mask drops the vertical bits, which share the same value. Numbers stand on the
            // right even when a formatter turns them into text, as here; texts stand on the left.
            QCOMPARE(m->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
            QCOMPARE(m->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
            QCOMPARE(m->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
            f.model.reopen();
        }
        // Naming the visible columns hides the others: gl_djh was visible until now and is not in
        // the list.
        f.grid.setVisibleColumns({"g_name", "jh_sl"});
        QVERIFY(f.grid.isColumnHidden("gl_djh"));
        QVERIFY(!f.grid.isColumnHidden("jh_sl"));
    }

    void footerCountsAndSumsExactly()
    {
        Fixture f;
        f.grid.setFooterText("gl_djh", "记录数：");
        f.grid.setFooterCount("g_name");
        // A footer can sit under a hidden column; its text is still worked out and can be read.
        f.grid.setFooterCount("id", "数量：");
        f.grid.setFooterSum("jh_sl");
        f.grid.setFooterSum("jh_zje", twoPlaces, "合计：");
        QCOMPARE(f.grid.footerText("gl_djh"), QStringLiteral("记录数："));
        QCOMPARE(f.grid.footerText("g_name"), QStringLiteral("5"));
        QCOMPARE(f.grid.footerText("id"), QStringLiteral("数量：5"));
        QCOMPARE(f.grid.footerText("jh_sl"), QStringLiteral("10.5"));
        // 1000.1 + 0.1 + 0.2 + 300.83 in doubles is 1301.2299999999998.
        QCOMPARE(f.grid.footerText("jh_zje"), QStringLiteral("合计：1301.23"));
        // A column given no footer answers with an empty text.
        QCOMPARE(f.grid.footerText("t_ph"), QString());

        // The character occurs in rows 1 and 3 but not in "Blue Cup", so the count drops to 2 and
        // the sum to 1000.1 + 0.2 = 1000.30.
        f.grid.setFilter("杯", {"g_name"});
        QCOMPARE(f.grid.footerText("g_name"), QStringLiteral("2"));
        QCOMPARE(f.grid.footerText("jh_zje"), QStringLiteral("合计：1000.30"));

        // A reload with fewer rows recomputes the footer too.
        f.grid.clearFilter();
        // Rows 1 and 2 remain, with quantities 2 + 0.5 = 2.5.
        f.db.exec("delete from jxc_jhsp where id > 2");
        f.model.reopen();
        QCOMPARE(f.grid.footerText("id"), QStringLiteral("数量：2"));
        QCOMPARE(f.grid.footerText("jh_sl"), QStringLiteral("2.5"));
    }

    void filterMatchesWithoutCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("beginsWith");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("contains, other case") << "BLUE" << QStringList{"g_name"} << false << QList<int>{2, 4};
        QTest::newRow("contains chinese") << "色" << QStringList{"g_name"} << false << QList<int>{1, 5};
        // The blank and the letter after it count too: "blue c" fits "Blue Cup" but not "blue
        // plate".
        QTest::newRow("begins with") << "blue c" << QStringList{"g_name"} << true << QList<int>{2};
        QTest::newRow("begins with misses inner text") << "cup" << QStringList{"g_name"} << true << QList<int>{};
        // One matching column is enough: the x is in the remark of row 4, while no name contains
        // it.
        QTest::newRow("any of two columns") << "x" << QStringList{"t_ph", "g_name"} << false << QList<int>{4};
        QTest::newRow("document number") << "cj250101" << QStringList{"gl_djh"} << true << QList<int>{1, 2, 3};
        QTest::newRow("empty text shows all") << "" << QStringList{"g_name"} << false << QList<int>{1, 2, 3, 4, 5};
        // A field the query lacks leaves the list whole instead of emptying it.
        QTest::newRow("unknown column filters nothing") << "zzz" << QStringList{"nosuch"} << false
                                                        << QList<int>{1, 2, 3, 4, 5};
    }
    void filterMatchesWithoutCase()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(bool, beginsWith);
        QFETCH(QList<int>, ids);
        Fixture f;
        f.grid.setFilter(text, fields, beginsWith ? ListGrid::Match::BeginsWith : ListGrid::Match::Contains);
        QList<int> shown;
        const ResultSet rs = f.grid.visibleResult();
        for (int r = 0; r < rs.rowCount(); ++r)
            shown << rs.value(r, "id").toInt();
        QCOMPARE(shown, ids);
        QCOMPARE(f.grid.rowCount(), int(ids.size()));
        // The filter takes away rows, not columns; the result still has the hidden and unsearched
        // ones.
        QCOMPARE(rs.columns, f.model.result().columns);
        QList<int> sourceRows;
        // visibleRows gives row numbers of the model, not of the filtered list: for "BLUE" the ids
        // 2 and 4 must come back as rows 1 and 3.
        for (int id : ids)
            sourceRows << id - 1;
        QCOMPARE(f.grid.visibleRows(), QVector<int>(sourceRows.begin(), sourceRows.end()));
    }

    void filterMatchesTheShownText()
    {
        Fixture f;
        f.grid.setFormatter("jh_zje", amount);
        // The comma exists only in the formatted "￥1,000.10"; the stored 1000.1 has none, so a
        // match proves that the shown text is searched.
        f.grid.setFilter("1,000", {"jh_zje"});
        QCOMPARE(f.grid.visibleRows(), QVector<int>({0}));
    }

    // 100,000 rows read once: the filter, the footer and the export work on them without the
    // database (its rows are gone after the query), each well under a second.
    void hundredThousandRows()
    {
        test::TempProgramDir dir;
        Database db;
        db.openMemory();
        db.execScript("create table jxc_goodslist(id integer primary key, gl_djh text, g_name text, "
                      "gl_sl numeric, gl_zje numeric)");
        // The recursive query counts i up to 100000. The names repeat every four rows, which gives
        // 25,000 rows of each and makes the filter results below predictable.
        db.exec("with recursive c(i) as (select 1 union all select i + 1 from c where i < 100000) "
                "insert into jxc_goodslist select i, 'CJ' || printf('%06d', i), "
                "case i % 4 when 0 then '红色杯子' when 1 then 'Blue Cup' when 2 then '蓝杯' else '盘子' end, "
                "i % 7, (i % 100) * 0.25 from c");
        QueryModel model;
        model.setQuerySql("select * from jxc_goodslist order by id");
        model.open(db);
        // Emptied before the grid is even attached, so whatever the grid shows from here on comes
        // from the result held by the model.
        db.exec("delete from jxc_goodslist");
        ListGrid grid;
        grid.setModel(&model);
        grid.setFooterCount("gl_djh", "记录数：");
        grid.setFooterSum("gl_sl");
        grid.setFooterSum("gl_zje", twoPlaces);

        QElapsedTimer t;
        t.start();
        QCOMPARE(grid.footerText("gl_djh"), QStringLiteral("记录数：100000"));
        // gl_sl: i % 7 over 1..100000 = 14285 whole cycles of 21 plus 1+2+3+4+5 = 299985 + 15.
        QCOMPARE(grid.footerText("gl_sl"), QStringLiteral("300000"));
        // gl_zje: (i % 100) * 0.25 = 1000 cycles of 4950 * 0.25.
        QCOMPARE(grid.footerText("gl_zje"), QStringLiteral("1237500.00"));
        // restart returns the milliseconds since the last start and begins the next measurement at
        // once. The times are printed for information and not compared with a limit.
        const qint64 footerMs = t.restart();

        // Two of the four names contain the character, 25,000 rows each, and no document number
        // does.
        grid.setFilter("杯", {"g_name", "gl_djh"});
        QCOMPARE(grid.rowCount(), 50000);
        QCOMPARE(grid.footerText("gl_djh"), QStringLiteral("记录数：50000"));
        const qint64 filterMs = t.restart();

        grid.setFilter("cj0999", {"gl_djh"}, ListGrid::Match::BeginsWith);
        QCOMPARE(grid.rowCount(), 100); // CJ099900 .. CJ099999
        // The hundred rows shown have i % 100 running from 0 to 99, so the sum is 4950 * 0.25 =
        // 1237.5.
        QCOMPARE(grid.footerText("gl_zje"), QStringLiteral("1237.50"));
        const qint64 beginsMs = t.restart();
        qInfo("footer %lld ms, contains filter %lld ms, begins-with filter %lld ms", footerMs, filterMs, beginsMs);

        grid.setFilter("盘", {"g_name"});
        const QString path = dir.file("plates.xls");
        grid.exportXls(path);
        // With no sheet name given, the sheet is called after the file without its extension.
        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({"plates"}));
        QCOMPARE(wb.sheet(0).rows.size(), 25000);
        // The first i that falls to the last name is 3: 3 % 7 = 3 and 3 * 0.25 = 0.75. The
        // captions are kept apart, so rows starts with data.
        QCOMPARE(wb.sheet(0).rows.first(), QStringList({"3", "CJ000003", "盘子", "3", "0.75"}));

        grid.clearFilter();
        QCOMPARE(grid.rowCount(), 100000);
    }

    void focusedRowFollowsItsKey()
    {
        // Descending order puts records with higher ids above the focused one, so the inserts
        // below move it from row 2 to row 4.
        Fixture f(QStringLiteral("select * from jxc_jhsp order by id desc"));
        // The key is what identifies the focused record again after a reload, when row numbers no
        // longer mean the same records.
        f.grid.setKeyField("id");
        QSignalSpy changed(&f.grid, &ListGrid::currentRowChanged);
        QVERIFY(f.grid.locate("id", 3));
        QCOMPARE(f.grid.currentValue("g_name").toString(), QStringLiteral("蓝杯"));

        // New rows come before it: the focus stays on the same record.
        f.db.exec("insert into jxc_jhsp values(6, 'CJ250103010001', '新杯', 1, 1, '')");
        f.db.exec("insert into jxc_jhsp values(7, 'CJ250103010002', '新盘', 1, 1, '')");
        // Drops the signals from locate, so that the count below covers the reload alone.
        changed.clear();
        f.model.reopen();
        QCOMPARE(f.grid.currentValue("id").toInt(), 3);
        // One reload announces the focus exactly once, without a passing "no row" in between, and
        // the row it carries agrees with currentRow.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), f.grid.currentRow());

        // Filtering keeps it while it is shown, else goes to the first row shown.
        f.grid.setFilter("杯", {"g_name"});
        QCOMPARE(f.grid.currentValue("id").toInt(), 3);
        f.grid.setFilter("盘", {"g_name"});
        // Only 7 and 5 match, and 7 comes first in descending order.
        QCOMPARE(f.grid.currentValue("id").toInt(), 7);

        // The record deleted: the focus stays at its place in the list.
        f.grid.clearFilter();
        QVERIFY(f.grid.locate("id", 3));
        // The place is a row of the view. The list is 7, 6, 5, 4, 3, 2, 1, so id 3 stands at 4;
        // once it is deleted, id 2 moves up to that place.
        const int place = f.grid.view()->currentIndex().row();
        f.db.exec("delete from jxc_jhsp where id = 3");
        f.model.reopen();
        QCOMPARE(f.grid.view()->currentIndex().row(), place);
        QCOMPARE(f.grid.currentValue("id").toInt(), 2);

        // An empty list has no focused row.
        f.db.exec("delete from jxc_jhsp");
        changed.clear();
        f.model.reopen();
        // -1 stands for no row, both in currentRow and in the signal, and reading a value then
        // gives an invalid QVariant.
        QCOMPARE(f.grid.currentRow(), -1);
        QVERIFY(!f.grid.currentValue("id").isValid());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), -1);
    }

    void redRowsClicksAndMenu()
    {
        Fixture f;
        // The callback receives a model row and decides for the whole row; only the last line has
        // a number starting with CT.
        f.grid.setRedRows([&f](int row) { return f.model.value(row, "gl_djh").toString().startsWith("CT"); });
        const QAbstractItemModel *m = f.grid.view()->model();
        QCOMPARE(m->index(4, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!m->index(0, 2).data(Qt::ForegroundRole).isValid());

        f.grid.show();
        // Cell rectangles and clicks need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QSignalSpy doubles(&f.grid, &ListGrid::rowDoubleClicked);
        QSignalSpy menus(&f.grid, &ListGrid::contextMenuRequested);
        QMenu menu;
        menu.addAction(QStringLiteral("单据审核(&W)"));
        f.grid.setContextMenu(&menu);
        QWidget *viewport = f.grid.view()->viewport();
        const QPoint third = f.grid.view()->visualRect(m->index(2, 2)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, third);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, third);
        QCOMPARE(doubles.size(), 1);
        // Rows count from 0, so the third line reports 2.
        QCOMPARE(doubles.first().first().toInt(), 2);

        const QPoint fourth = f.grid.view()->visualRect(m->index(3, 2)).center();
        // The event is sent straight to the viewport with the position in both coordinate systems:
        // the local one finds the row, the global one is a place on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, fourth, viewport->mapToGlobal(fourth));
        QApplication::sendEvent(viewport, &event);
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.first().first().toInt(), 3);
        // Asking for the menu also moves the focus, from row 2 to row 3, so that the menu's
        // actions work on the row under the mouse.
        QCOMPARE(f.grid.currentRow(), 3);
        // sendEvent has already returned while the menu is open, so the menu must be shown without
        // waiting for a choice; a blocking menu would hang the test here.
        QVERIFY(menu.isVisible());
        menu.hide();
    }

    void exportWritesTheRowsAsShown()
    {
        Fixture f;
        f.captionColumns();
        f.grid.setFormatter("jh_zje", amount);
        f.grid.setFilter("CJ", {"gl_djh"});
        {
            FixedSaveDialog cancel{QString()};
            QVERIFY(!f.grid.exportWithDialog());
            QCOMPARE(cancel.asked, 1);
            QCOMPARE(cancel.askedName, QString());
            QCOMPARE(cancel.askedFilter, QStringLiteral("Excel文件 (*.xls)"));
        }
        QVERIFY(QDir(f.dir.path()).entryList(QDir::Files).isEmpty());

        // The answer has no extension; the grid adds .xls and names the sheet after the bare file
        // name.
        FixedSaveDialog save{f.dir.file("采购明细")};
        QVERIFY(f.grid.exportWithDialog());
        const XlsWorkbook wb = XlsWorkbook::open(f.dir.file("采购明细.xls"));
        QCOMPARE(wb.sheetNames(), QStringList({"采购明细"}));
        const XlsSheet &s = wb.sheet(0);
        QCOMPARE(s.captions, QStringList({"单据号", "商品名称", "数量", "总金额", "备注"}));
        // The rows keep to the filter and the hidden id is left out. Amounts read back as 1000.1
        // although the grid shows "￥1,000.10", and null and empty remarks both read back as empty
        // text.
        QCOMPARE(s.rows, QVector<QStringList>({
                             {"CJ250101010001", "红色杯子", "2", "1000.1", "备注一"},
                             {"CJ250101010001", "Blue Cup", "0.5", "0.1", ""},
                             {"CJ250101010002", "蓝杯", "3", "0.2", ""},
                             {"CJ250102010001", "blue plate", "4", "300.83", "x"},
                         }));

        // Numbers rounded for display are written as displayed.
        f.grid.setFormatter("jh_zje", [](const QVariant &v) { return Decimal::fromVariant(v).toString(0); });
        f.grid.exportXls(f.dir.file("rounded.xls"), "S");
        // 300.83 shown without decimals is 301, and that is what the cell holds.
        QCOMPARE(XlsWorkbook::open(f.dir.file("rounded.xls")).sheet(0).rows.at(3).at(3), QStringLiteral("301"));

        // The folder does not exist. A failed write throws, which keeps it apart from a cancelled
        // dialog, where the result is just false.
        FixedSaveDialog bad{f.dir.file("nosuch/out.xls")};
        QVERIFY_THROWS_EXCEPTION(DbError, f.grid.exportWithDialog());
    }

    // A click on a column head sorts the rows shown on that column, a second click the other
    // way round; numbers sort as numbers, dates as dates (written with or without leading
    // zeros and times), Chinese names in pinyin order, empty cells first; ties keep the
    // query's order. The focused row, the filter and the footer are unchanged by it.
    void headClickSorts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("ascending");
        QTest::addColumn<QList<int>>("descending");
        QTest::newRow("pinyin") << "g_name" << QList<int>{5, 4, 6, 2, 3, 1} << QList<int>{1, 3, 2, 6, 4, 5};
        // Compared as text, 10 and 100 would come before 9. Ids 2 and 6 both have 9 and stay in
        // the order 2, 6 in both directions, so descending is not simply ascending reversed.
        QTest::newRow("numbers") << "je" << QList<int>{4, 5, 2, 6, 1, 3} << QList<int>{3, 1, 2, 6, 5, 4};
        // As text "2025-2-9" would come after "2025-10-01". Id 2 has no time and so comes before
        // id 3, the same day at 08:30.
        QTest::newRow("dates") << "rq" << QList<int>{4, 5, 2, 3, 1, 6} << QList<int>{1, 6, 3, 2, 5, 4};
        // Numbers before texts, a number written as text among the texts.
        QTest::newRow("cells of differing types") << "v" << QList<int>{3, 6, 4, 1, 2, 5}
                                                  << QList<int>{5, 2, 1, 4, 6, 3};
    }
    void headClickSorts()
    {
        QFETCH(QString, field);
        QFETCH(QList<int>, ascending);
        QFETCH(QList<int>, descending);
        // Column v is declared without a type, so SQLite keeps each value as given; a numeric
        // column would turn the text "2.5" into a number.
        Table t("create table t(id integer primary key, g_name text, je numeric, rq text, v)",
                {{1, "张三", 10, "2025-10-01", 3},
                 {2, "李四", 9, "2025-2-9", "2.5"},
                 {3, "王五", 100, "2025-02-09 08:30", QVariant()},
                 {4, "阿明", -1.5, QVariant(), 1.25},
                 {5, QVariant(), 2.5, "2024-12-31", "红"},
                 {6, "李明", 9, "2025-10-01", -1}});
        QueryModel &model = t.model;
        ListGrid grid;
        grid.setModel(&model);
        grid.setKeyField("id");
        grid.setFormatter("je", amount);
        grid.setFooterCount("id");
        grid.setFooterSum("je", twoPlaces);
        grid.setFooterSum("v"); // numbers and numeric text: 3 + 2.5 + 1.25 - 1
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.locate("id", 3));

        QHeaderView *header = grid.view()->horizontalHeader();
        // The header is asked by column number, which equals the model's column number here.
        const int col = model.column(field);
        // The position is worked out anew for each click, and the middle of the head is used, away
        // from the edges where a drag would resize the column.
        auto clickHead = [&] {
            const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        // Turns the model rows, which come in shown order, into ids that can be compared with the
        // expected lists.
        auto shownIds = [&] {
            QList<int> ids;
            for (int r : grid.visibleRows())
                ids << model.value(r, "id").toInt();
            return ids;
        };
        QCOMPARE(shownIds(), (QList<int>{1, 2, 3, 4, 5, 6}));
        clickHead();
        QCOMPARE(shownIds(), ascending);
        QCOMPARE(header->sortIndicatorSection(), col);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(grid.currentValue("id").toInt(), 3);
        // Sorting moves the focused record, so its row in the view is the place of id 3 in the
        // expected order.
        QCOMPARE(grid.view()->currentIndex().row(), int(ascending.indexOf(3)));
        clickHead();
        QCOMPARE(shownIds(), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(grid.currentValue("id").toInt(), 3);
        // Only when the variable names a folder is a picture kept for viewing, one for each data
        // row.
        if (const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS"); !keep.isEmpty())
            QVERIFY(grid.grab().save(keep + QStringLiteral("/listgrid_sorted_") + QString::fromLatin1(QTest::currentDataTag()) + ".png"));
        QCOMPARE(grid.footerText("id"), QStringLiteral("6"));
        // 10 + 9 + 100 - 1.5 + 2.5 + 9 = 129.
        QCOMPARE(grid.footerText("je"), QStringLiteral("129.00"));
        QCOMPARE(grid.footerText("v"), QStringLiteral("5.75"));

        // The order holds across a reload and under a filter.
        model.reopen();
        QCOMPARE(shownIds(), descending);
        // Three terms on one field widen each other: a row is shown if it fits one of them. With
        // all required at once, no id could match.
        grid.setFilterTerms({{"id", "1"}, {"id", "2"}, {"id", "4"}});
        // The expected list is the sorted one with the other ids struck out, so the filter must
        // keep the order: by name, 1, 3, 2, 6, 4, 5 becomes 1, 2, 4.
        QList<int> some = descending;
        some.removeIf([](int id) { return id != 1 && id != 2 && id != 4; });
        QCOMPARE(shownIds(), some);
        QCOMPARE(grid.footerText("id"), QStringLiteral("3"));
        grid.clearFilter();

        // Another column starts ascending again.
        const int idCol = model.column("id");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(idCol) + 5, header->height() / 2));
        // The descending order of the last column is not carried over to a newly clicked one.
        QCOMPARE(shownIds(), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(header->sortIndicatorSection(), idCol);
    }

    // The export writes the stored values in the order shown: numbers of a number format
    // as stored, under a sheet format with the column's decimals (so that a sum in the
    // sheet adds what the grid's footer adds), numbers without one as stored, texts as
    // stored (a date kept as text, however written, and a text that looks like a date
    // stay that text), a column with its own formatter as its shown text.
    void exportWritesValuesWithTheirFormats()
    {
        test::TempProgramDir dir;
        // The amounts have more decimals than the format shows, the dates are written in two ways,
        // one name looks like a date, and the last row is empty where it can be.
        Table t("create table t(id integer primary key, rq text, je numeric, sl numeric, g_name text, mark integer)",
                {{1, "2025-2-9", 1000.126, 0.5, "红色杯子", 1},
                 {2, "2025-02-09 08:30", -2.345, 3, "1000-10-10", 0},
                 {3, QVariant(), QVariant(), QVariant(), "", 1}});
        ListGrid grid;
        grid.setModel(&t.model);
        // The part before the semicolon is for positive numbers, the part after it for negative
        // ones.
        grid.setNumberFormat("je", QStringLiteral("￥,0.00;-￥,0.00"));
        grid.setNumberFormat("sl", QStringLiteral("#0.000;-#.000"));
        grid.setFormatter("mark", [](const QVariant &v) { return v.toInt() ? QStringLiteral("√") : QString(); });
        // -2.345 is shown rounded away from zero as 2.35, while the export below must still hold
        // -2.345.
        QCOMPARE(grid.displayText(1, "je"), QStringLiteral("-￥2.35"));
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.view()->horizontalHeader();
        // The first click sorts the ids ascending and the second descending, so the file must
        // start with id 3.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));

        const QString path = dir.file("formats.xls");
        grid.exportXls(path);
        const XlsSheet s = XlsWorkbook::open(path).sheet(0);
        QCOMPARE(s.captions, QStringList({"id", "rq", "je", "sl", "g_name", "mark"}));
        // Empty cells differ by column: under a number format they read back as 0, in a text
        // column as empty text. The mark column holds the formatter's text, not 1 or 0.
        QCOMPARE(s.rows, QVector<QStringList>({
                             {"3", "", "0", "0", "", "√"},
                             {"2", "2025-02-09 08:30", "-2.345", "3", "1000-10-10", ""},
                             {"1", "2025-2-9", "1000.126", "0.5", "红色杯子", "√"},
                         }));
        // Looks at the sheet before it is written, since the cell texts read back above do not
        // show the formats. No column is hidden, so je is number 2.
        const XlsOutSheet out = grid.toXlsSheet(QStringLiteral("S"));
        QCOMPARE(out.formats.at(2), spreadsheetNumberFormat(QStringLiteral("￥,0.00;-￥,0.00")));
        QVERIFY(out.formats.at(2).contains(QLatin1String("0.00")));
    }

    // A banded grid exports its bands as a row above the column captions: each band's caption
    // over the first of its shown columns, spanning them; a hidden column leaves its band, and a
    // column outside every band has nothing above it.
    void bandsHeadTheExport()
    {
        Fixture f;
        f.captionColumns();
        // The hidden id is the first member of the second band, so that band must start at jh_sl,
        // in sheet column 2.
        f.grid.setBands({{"单据信息", {"gl_djh", "g_name"}}, {"金额信息", {"id", "jh_sl", "jh_zje"}}});
        const XlsOutSheet out = f.grid.toXlsSheet(QStringLiteral("S"));
        QCOMPARE(out.headRows, 2);
        // Only the first cell of a span carries the caption; the others are null, as is the cell
        // above the remark, which belongs to no band.
        QCOMPARE(out.rows.at(0), QVector<QVariant>({"单据信息", QVariant(), "金额信息", QVariant(), QVariant()}));
        QCOMPARE(out.rows.at(1), QVector<QVariant>({"单据号", "商品名称", "数量", "总金额", "备注"}));
        QCOMPARE(out.spans.size(), 2);
        QCOMPARE(std::make_pair(out.spans.at(0).firstCol, out.spans.at(0).lastCol), std::make_pair(0, 1));
        QCOMPARE(std::make_pair(out.spans.at(1).firstCol, out.spans.at(1).lastCol), std::make_pair(2, 3));
        QCOMPARE(out.rows.size(), 2 + 5);

        const QString path = f.dir.file("bands.xls");
        f.grid.exportXls(path);
        const XlsSheet back = XlsWorkbook::open(path).sheet(0);
        // The reader takes the first sheet row as captions, so here it finds the bands, and the
        // real column captions come back as the first data row.
        QCOMPARE(back.captions, QStringList({"单据信息", "", "金额信息", "", ""}));
        QCOMPARE(back.rows.at(0), QStringList({"单据号", "商品名称", "数量", "总金额", "备注"}));
        QCOMPARE(back.rows.at(1), QStringList({"CJ250101010001", "红色杯子", "2", "1000.1", "备注一"}));

        // Without bands the captions are the first row again.
        f.grid.setBands({});
        const XlsOutSheet plain = f.grid.toXlsSheet(QStringLiteral("S"));
        QCOMPARE(plain.headRows, 1);
        QVERIFY(plain.spans.isEmpty());
        QCOMPARE(plain.rows.at(0).at(0), QVariant("单据号"));
    }

    // A grid shown as a window of its own and deleted while it shows: closing the window
    // makes the header and the footer ask the grid for its bands and footer on the way out.
    void deletingAShownGridReadsOnlyLiveState()
    {
        Fixture f;
        // Created with new so that it can be deleted at a chosen moment while the model lives on.
        // The fixture's own grid stays attached to the same model.
        auto *grid = new ListGrid;
        QSignalSpy current(grid, &ListGrid::currentRowChanged);
        grid->setModel(&f.model);
        grid->setBands({{"单据信息", {"gl_djh", "g_name"}}});
        grid->setFooterSum("jh_zje", twoPlaces, "合计：");
        grid->resize(500, 200);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        QVERIFY(grid->locate("id", 4));
        delete grid;
        // The model outlives the grid and resets without it.
        f.model.reopen();
        QCOMPARE(f.model.rowCount(), 5);
        QVERIFY(current.isValid());
    }

    // Draws the grid with bands and footer into a picture: the bands take a second header
    // row and the footer cells sit under their columns.
    void grabWithBandsAndFooter()
    {
        Fixture f;
        f.grid.setColumnHidden("id");
        f.grid.setColumn("gl_djh", "单据号", 150);
        f.grid.setColumn("g_name", "商品名称", 120);
        f.grid.setColumn("jh_sl", "数量", 80);
        f.grid.setColumn("jh_zje", "总金额", 110);
        f.grid.setColumn("t_ph", "备注", 90);
        f.grid.setFormatter("jh_zje", amount);
        f.grid.setFooterText("gl_djh", "记录数：");
        f.grid.setFooterCount("g_name");
        f.grid.setFooterSum("jh_sl");
        f.grid.setFooterSum("jh_zje", amount, "合计：");
        f.grid.setRedRows([](int row) { return row == 4; });
        QHeaderView *header = f.grid.view()->horizontalHeader();
        // Measured before the bands are set, as the height of one header row; with bands the
        // header must ask for exactly twice that.
        const int plainHeight = header->sizeHint().height();
        f.grid.setBands({{"单据信息", {"gl_djh"}}, {"商品", {"g_name", "jh_sl", "jh_zje"}}});
        QCOMPARE(header->sizeHint().height(), 2 * plainHeight);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));

        const QImage image = f.grid.grab().toImage();
        QVERIFY(!image.isNull());
        const QString png = f.dir.file("listgrid.png");
        QVERIFY(image.save(png));
        // The temporary folder goes away with the fixture, so the picture is copied elsewhere when
        // the variable names a folder.
        const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
        if (!keep.isEmpty())
            QFile::copy(png, keep + "/listgrid.png");
        QCOMPARE(f.grid.footerText("jh_zje"), QStringLiteral("合计：￥1,301.23"));
    }
};

// Supplies main with the application object the widgets need. The moc file included after it
// belongs to the Q_OBJECT class declared in this source file.
QTEST_MAIN(TstListGrid)
#include "tst_listgrid_windows.moc"
