// A list read in pages by its statement's own order: each page goes on from the last, a sort
// and a filter go into the statement, a page put aside is read again, a failed read leaves the
// rows read, the books changed under the list search it again, and the footer counts every row
// (or says it could not).
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/widgets/listGrid.h"
#include "tests/support/engineOrder.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <algorithm>

using namespace jxc;

namespace {

// The statement of the lines, newest first, without its order.
const char kLines[] = "SELECT id, flag, g_name, sl, zje FROM lines WHERE id > :floor";

QueryModel::PagedQuery linesQuery()
{
    QueryModel::PagedQuery q;
    q.parts = {{QString::fromLatin1(kLines), QString()}};
    q.params = Params(QVariantMap{{QStringLiteral("floor"), 0}});
    q.order = {{QStringLiteral("id"), true}};
    return q;
}

// `rows` lines: names with repeats, letter case and nulls; quantities with repeats and nulls;
// amounts; codes cj, xs and xt.
void fillLines(Database &db, int rows)
{
    db.execScript("CREATE TABLE lines (id INTEGER PRIMARY KEY, flag TEXT COLLATE NOCASE, g_name TEXT COLLATE NOCASE,"
                  " sl NUMERIC(19,6), zje NUMERIC(19,6))");
    db.exec(QStringLiteral(
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < :n)"
                " INSERT INTO lines SELECT i, CASE i % 3 WHEN 0 THEN 'cj' WHEN 1 THEN 'xs' ELSE 'XT' END,"
                " CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN 'Bolt' WHEN 2 THEN 'bolt' WHEN 3 THEN '螺丝'"
                " WHEN 4 THEN '灯泡' || (i % 5) WHEN 5 THEN 'washer_1' ELSE 'Nut' || (i % 11) END,"
                " CASE WHEN i % 13 = 0 THEN NULL ELSE (i * 7) % 23 * 0.5 END, round((i % 97) * 1.25, 2) FROM c"),
            Params(QVariantMap{{QStringLiteral("n"), rows}}));
}

// Every row of a model (reading what it has left), as texts "id".
QStringList idsOf(QueryModel &m)
{
    m.fetchAll();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, QStringLiteral("id"));
    return out;
}

// The whole statement read in its own order and sorted (test::engineOrder) and filtered here.
QStringList wholeSorted(Database &db, const QString &field, Qt::SortOrder order, const QString &filter,
                        bool beginsWith)
{
    const ResultSet rs = db.query(QString::fromLatin1(kLines) + QStringLiteral(" ORDER BY id DESC"),
                                  Params(QVariantMap{{QStringLiteral("floor"), 0}}));
    QVector<int> rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (!filter.isEmpty()) {
            const QString flag = rs.text(r, "flag").toLower();
            if (beginsWith ? !flag.startsWith(filter.toLower()) : !flag.contains(filter.toLower()))
                continue;
        }
        rows << r;
    }
    if (!field.isEmpty())
        rows = test::engineOrder(rs, rows, field, order);
    QStringList out;
    for (int r : rows)
        out << rs.text(r, "id");
    return out;
}

// The set's busy wait, short for the tests of a busy set, restored when it goes.
struct ShortBusyWait {
    int before = Database::busyTimeout();
    ShortBusyWait() { Database::setBusyTimeout(50); }
    ~ShortBusyWait() { Database::setBusyTimeout(before); }
};

// A file of lines opened twice: the list's connection and another copy's.
struct TwoCopies {
    test::TempProgramDir dir;
    ShortBusyWait shortWait;
    Database db, other;
    QueryModel model;
    explicit TwoCopies(int rows = 40, int page = 7)
    {
        const QString file = dir.file(QStringLiteral("lines.db"));
        db.open(file, QString(), true);
        fillLines(db, rows);
        other.open(file);
        model.setPageSize(page);
        model.setPagedQuery(linesQuery());
        model.open(db);
    }
};

QString twoPlaces(const QVariant &v)
{
    return Decimal::fromVariant(v).toString(2);
}

} // namespace

class TstPagedGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pages, read one after another, give the statement's rows; sorted and filtered in the
    // statement they give the whole statement sorted and filtered here.
    void sortAndFilterGoIntoTheStatement_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("beginsWith");
        QTest::addColumn<bool>("byKey"); // a sorted page found by its keys, its rows read by key
        QTest::newRow("own order") << "" << false << "" << false << false;
        QTest::newRow("names") << "g_name" << false << "" << false << false;
        QTest::newRow("names, by key") << "g_name" << false << "" << false << true;
        QTest::newRow("names, descending") << "g_name" << true << "" << false << false;
        QTest::newRow("quantities with nulls") << "sl" << false << "" << false << false;
        QTest::newRow("quantities with nulls, by key") << "sl" << false << "" << false << true;
        QTest::newRow("quantities, descending, by key") << "sl" << true << "" << false << true;
        QTest::newRow("amounts") << "zje" << false << "" << false << false;
        QTest::newRow("filtered, own order") << "" << false << "x" << true << false;
        QTest::newRow("filtered, other case") << "" << false << "C" << false << true;
        QTest::newRow("filtered and sorted, by key") << "g_name" << true << "xs" << true << true;
        QTest::newRow("filter matching nothing") << "sl" << false << "zz" << false << true;
    }

    void sortAndFilterGoIntoTheStatement()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, filter);
        QFETCH(bool, beginsWith);
        QFETCH(bool, byKey);
        Database db;
        db.openMemory();
        fillLines(db, 200);
        QueryModel m;
        m.setPageSize(9);
        QueryModel::PagedQuery q = linesQuery();
        if (byKey)
            q.key = QStringLiteral("id");
        m.setPagedQuery(q);
        m.open(db);
        QVERIFY(m.isPaged());
        QCOMPARE(m.rowCount(), 9);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        m.setSort(field, order);
        if (!filter.isEmpty())
            m.setFilter({{QStringLiteral("flag"), filter}}, beginsWith);
        const QStringList want = wholeSorted(db, field, order, filter, beginsWith);
        // The first page only, then the rest page by page.
        QCOMPARE(m.rowCount(), qMin(9, int(want.size())));
        QCOMPARE(m.canFetchMore(), want.size() > 9);
        QCOMPARE(idsOf(m), want);
        QCOMPARE(m.totals({}).rows, qint64(want.size()));
    }

    // A statement in two parts, read one after another: a page runs on from the first part into
    // the second; sorted or filtered, the parts' rows are one list.
    void partsReadOneAfterAnother_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("filter");
        QTest::newRow("own order") << "" << "";
        QTest::newRow("sorted") << "g_name" << "";
        QTest::newRow("filtered") << "" << "xs";
        QTest::newRow("sorted and filtered") << "sl" << "c";
    }

    void partsReadOneAfterAnother()
    {
        QFETCH(QString, field);
        QFETCH(QString, filter);
        Database db;
        db.openMemory();
        fillLines(db, 47);
        QueryModel::PagedQuery q = linesQuery();
        // Newest first: the ids above 20, then the rest.
        q.parts = {{QString::fromLatin1(kLines) + QStringLiteral(" AND id > 20"), QString()},
                   {QString::fromLatin1(kLines) + QStringLiteral(" AND id <= 20"), QString()}};
        QueryModel m;
        m.setPageSize(7);
        m.setPagedQuery(q);
        m.open(db);
        m.setSort(field);
        m.setFilter({{QStringLiteral("flag"), filter}});
        QCOMPARE(idsOf(m), wholeSorted(db, field, Qt::AscendingOrder, filter, false));
        QCOMPARE(m.totals({}).rows, qint64(m.rowCount()));
    }

    // A long list holds only the pages used last; one put aside is read again when asked for,
    // the same rows in the same places.
    void pagesPutAsideAreReadAgain()
    {
        Database db;
        db.openMemory();
        fillLines(db, 60000);
        QueryModel m;
        m.setPageSize(1000);
        m.setPagedQuery(linesQuery());
        m.open(db);
        m.setSort(QStringLiteral("g_name"));
        const QStringList want = wholeSorted(db, QStringLiteral("g_name"), Qt::AscendingOrder, QString(), false);
        QCOMPARE(idsOf(m), want); // read to the end: the first pages are put aside meanwhile
        for (int r : {0, 999, 1000, 31234, 59999})
            QCOMPARE(m.text(r, QStringLiteral("id")), want.at(r));
        QCOMPARE(m.toResultSet().rowCount(), 60000);
    }

    // A later page, a sort or a filter meeting a set another copy holds: the rows read stay, the
    // operator is told, nothing is thrown from the view's read.
    void aBusySetLeavesTheRowsRead()
    {
        TwoCopies c;
        QCOMPARE(c.model.rowCount(), 7);
        QSignalSpy failed(&c.model, &QueryModel::readFailed);
        c.other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        c.model.fetchMore();
        QCOMPARE(c.model.rowCount(), 7);
        QVERIFY(failed.wait(1000));
        QVERIFY2(failed.first().first().toString().contains(QStringLiteral("lock")),
                 qPrintable(failed.first().first().toString()));
        QVERIFY(!c.model.canFetchMore()); // until it is searched again
        QVERIFY_THROWS_EXCEPTION(DbError, c.model.setSort(QStringLiteral("g_name")));
        QVERIFY_THROWS_EXCEPTION(DbError, c.model.setFilter({{QStringLiteral("flag"), QStringLiteral("cj")}}));
        QCOMPARE(c.model.rowCount(), 7);
        QCOMPARE(c.model.text(0, QStringLiteral("id")), QStringLiteral("40"));
        QVERIFY(c.model.sortField().isEmpty());
        QVERIFY(!c.model.isFiltered());
        c.other.exec(QStringLiteral("ROLLBACK"));
        c.model.reopen();
        QCOMPARE(idsOf(c.model).size(), 40);
    }

    // Another copy approving while the list is open: the next page is not read from the other
    // state; the list is searched again and the operator is told.
    void booksChangedUnderTheListSearchAgain()
    {
        TwoCopies c;
        test::ScriptedMsgBox box;
        ListGrid grid;
        grid.setModel(&c.model);
        grid.setFooterCount(QStringLiteral("id"));
        QCOMPARE(grid.footerText(QStringLiteral("id")), QStringLiteral("40"));
        c.other.exec(QStringLiteral("INSERT INTO lines VALUES (41, 'cj', 'new', 1, 1)"));
        QSignalSpy changed(&c.model, &QueryModel::changedElsewhere);
        c.model.fetchMore();
        QCOMPARE(c.model.rowCount(), 7); // the second page was not added
        QVERIFY(changed.wait(1000));
        QCOMPARE(c.model.rowCount(), 7); // searched again: the first page of the new state
        QCOMPARE(c.model.text(0, QStringLiteral("id")), QStringLiteral("41"));
        QCOMPARE(grid.footerText(QStringLiteral("id")), QStringLiteral("41"));
        QCOMPARE(int(box.shown().size()), 1);
        QCOMPARE(box.shown().front().text, QueryModel::changedElsewhereText());
        // Print and export read every row: from two states they refuse.
        c.other.exec(QStringLiteral("DELETE FROM lines WHERE id = 1"));
        QVERIFY_THROWS_EXCEPTION(DbError, c.model.fetchAll());
    }

    // The footer of a paged list counts and sums every row of the statement, the filter
    // followed; sums beyond a real's millionths come exact; a sum beyond the range, or totals
    // that cannot be read, say so and never show 0.
    void footerCountsEveryRowOrSaysWhyNot()
    {
        Database db;
        db.openMemory();
        fillLines(db, 30);
        // Quantities summing beyond what a real holds to the millionth.
        db.exec(QStringLiteral("INSERT INTO lines VALUES (100, 'cj', 'big', 54543251290, 1), (103, 'cj', 'small', 0.844998, 1)"));
        QueryModel m;
        m.setPageSize(4);
        m.setPagedQuery(linesQuery());
        m.open(db);
        ListGrid grid;
        grid.setModel(&m);
        grid.setFooterCount(QStringLiteral("id"), QStringLiteral("记录数："));
        grid.setFooterSum(QStringLiteral("sl"), twoPlaces);
        grid.setFooterSum(QStringLiteral("zje"), twoPlaces);
        Decimal sl, zje;
        for (const QVector<QVariant> &r : db.query(QStringLiteral("SELECT sl, zje FROM lines")).rows) {
            sl += Decimal::fromVariant(r.at(0));
            zje += Decimal::fromVariant(r.at(1));
        }
        QCOMPARE(grid.footerText(QStringLiteral("id")), QStringLiteral("记录数：32"));
        QCOMPARE(m.totals({QStringLiteral("sl")}).sums.value(QStringLiteral("sl")).toString(), sl.toString());
        QCOMPARE(grid.footerText(QStringLiteral("sl")), sl.toString(2));
        QCOMPARE(grid.footerText(QStringLiteral("zje")), zje.toString(2));

        // Filtered: the footer counts and sums the rows that pass.
        grid.setFilter(QStringLiteral("cj"), {QStringLiteral("flag")}, ListGrid::Match::BeginsWith);
        const ResultSet cj = db.query(QStringLiteral("SELECT count(*), jxc_sum(zje) FROM lines WHERE flag = 'cj'"));
        QCOMPARE(grid.footerText(QStringLiteral("id")), QStringLiteral("记录数：") + cj.value(0, 0).toString());
        QCOMPARE(grid.footerText(QStringLiteral("zje")), Decimal::fromVariant(cj.value(0, 1)).toString(2));
        grid.clearFilter();

        // A sum beyond the range: that column says so, the others hold.
        db.exec(QStringLiteral("INSERT INTO lines VALUES (101, 'xs', 'huge', 1, 5000000000000),"
                               " (102, 'xs', 'huge', 1, 5000000000000)"));
        m.reopen();
        QCOMPARE(grid.footerText(QStringLiteral("zje")), QStringLiteral("超出范围"));
        QCOMPARE(grid.footerText(QStringLiteral("id")), QStringLiteral("记录数：34"));
        QCOMPARE(grid.footerText(QStringLiteral("sl")), (sl + Decimal(2)).toString(2));

        // Totals that cannot be read at all: every count and sum says so.
        m.setTotalsQuery(QStringLiteral("SELECT count(*) AS \"rows\", no_such_function(sl) AS sl FROM lines"));
        m.reopen();
        for (const char *field : {"id", "sl", "zje"})
            QVERIFY2(grid.footerText(QString::fromLatin1(field)).endsWith(QStringLiteral("统计失败")),
                     qPrintable(grid.footerText(QString::fromLatin1(field))));
    }

    // The grid of a paged list: a click on a column head sorts in the statement, a second the
    // other way round; a sort the set refuses is told and leaves the rows.
    void headClicksSortInTheStatement()
    {
        TwoCopies c(60, 8);
        test::ScriptedMsgBox box;
        ListGrid grid;
        grid.setModel(&c.model);
        grid.resize(600, 300);
        grid.show();
        QHeaderView *head = grid.view()->horizontalHeader();
        const int name = c.model.column(QStringLiteral("g_name"));
        Q_EMIT head->sectionClicked(name);
        QCOMPARE(grid.rowCount(), 8);
        QCOMPARE(head->sortIndicatorSection(), name);
        QCOMPARE(idsOf(c.model), wholeSorted(c.db, QStringLiteral("g_name"), Qt::AscendingOrder, QString(), false));
        Q_EMIT head->sectionClicked(name);
        QCOMPARE(head->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(idsOf(c.model), wholeSorted(c.db, QStringLiteral("g_name"), Qt::DescendingOrder, QString(), false));
        const QStringList before = idsOf(c.model);

        c.other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        Q_EMIT head->sectionClicked(c.model.column(QStringLiteral("sl")));
        c.other.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(int(box.shown().size()), 1);
        QCOMPARE(box.shown().front().kind, test::ScriptedMsgBox::Shown::Error);
        QCOMPARE(head->sortIndicatorSection(), name);
        QCOMPARE(idsOf(c.model), before);
    }
};

QTEST_MAIN(TstPagedGrid)
#include "tst_pagedgrid_windows.moc"
