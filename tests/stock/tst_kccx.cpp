// The statements of the stock windows: the stock query by category (code
// prefix), key and stock bounds, the stock alarm, and one goods' movements
// over a period.
#include "stock/kccxLogic.h"
#include "app/documentMembers.h"
#include "stock/stockLogic.h"
#include "tests/stock/stockFixture.h"

#include <QtTest>

#include <memory>

using namespace jxc;
using test::DocumentFixture;

// Each query builder under test returns SQL text and parameters; column() runs them and reads one
// named field in row order. The comparisons therefore check the sort order as well as which rows
// are listed.
class TstKccx : public stocktest::StockTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerDocumentLogic(); }
    // Qt calls init() and cleanup() around every data row, not just every test function, so the
    // goods one row inserts never reach the next.
    void init() { f = std::make_unique<DocumentFixture>(); }
    void cleanup() { f.reset(); }

    void stockQueryClasses_data()
    {
        QTest::addColumn<QString>("classSn");
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("root: every class") << "" << QStringList{"A", "B", "C", "D"};
        QTest::newRow("a class with its sub-class") << "1001" << QStringList{"A", "B"};
        QTest::newRow("the sub-class") << "100101" << QStringList{"B"};
        QTest::newRow("by prefix, not by contains") << "1002" << QStringList{"C"};
    }

    void stockQueryClasses()
    {
        QFETCH(QString, classSn);
        QFETCH(QStringList, goods);
        // 100101 lies under 1001 by its code prefix. 21002 contains 1002 without starting with it,
        // so a contains match would wrongly list D in the "1002" row.
        db().exec("INSERT INTO jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn, gc_jm) VALUES"
                  " ('电器', 1, 3, '1001', 'DQ'), ('小家电', 3, 4, '100101', 'XJD'), ('五金', 1, 5, '1002', 'WJ'),"
                  " ('配件', 1, 6, '21002', 'PJ')");
        const QStringList classes{"A=1001", "B=100101", "C=1002", "D=21002", "E=1001", "F=9999"};
        for (const QString &c : classes) {
            // E shares class 1001 with A, so only its disabled flag can keep it out of the "1001"
            // row.
            f->addGoods(c.section('=', 0, 0), 1, 1, 0, c.startsWith('E'));
            db().exec("UPDATE jxc_goods SET gc_sn = ? WHERE g_sn = ?", {c.section('=', 1), c.section('=', 0, 0)});
        }
        // E is disabled and F's class does not exist: neither is listed.
        QCOMPARE(column(stockQuery(classSn, QString(), std::nullopt), "g_sn"), goods);
    }

    void stockQueryKeyAndBounds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("bounds"); // "lower upper", empty: not ticked
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("all") << "" << "" << QStringList{"G1", "G2", "G3"};
        // Both bounds are inclusive: 0 to 0 keeps G2, and 1 to 5 below keeps G1, whose stock of 5
        // sits on the upper edge.
        QTest::newRow("bounds 0 and 0: stock exactly 0") << "" << "0 0" << QStringList{"G2"};
        QTest::newRow("bounds 1 and 5") << "" << "1 5" << QStringList{"G1"};
        QTest::newRow("key on the model") << "型号X" << "" << QStringList{"G3"};
        // An unescaped % in a LIKE pattern would match all three goods; the empty result shows
        // that the key is taken literally.
        QTest::newRow("a wildcard in the key lists nothing") << "%" << "" << QStringList{};
        // The key matches all three codes, then the bounds drop G1 (5) and keep G2 (0) and G3
        // (-2).
        QTest::newRow("key and bounds") << "G" << "-10 0" << QStringList{"G2", "G3"};
    }

    void stockQueryKeyAndBounds()
    {
        QFETCH(QString, key);
        QFETCH(QString, bounds);
        QFETCH(QStringList, goods);
        f->addGoods("G1", 5, 2);
        f->addGoods("G2", 0, 2);
        f->addGoods("G3", -2, 2);
        db().exec("UPDATE jxc_goods SET gg_name = '型号X' WHERE g_sn = 'G3'");
        // No bounds and bounds 0 to 0 are different cases: nullopt filters nothing, while 0 to 0
        // lists only goods without stock.
        std::optional<StockBounds> b;
        if (!bounds.isEmpty())
            b = StockBounds{Decimal::fromString(bounds.section(' ', 0, 0)), Decimal::fromString(bounds.section(' ', 1, 1))};
        const SqlQuery q = stockQuery(QString(), key, b);
        QCOMPARE(column(q, "g_sn"), goods);
        if (key.isEmpty() && bounds.isEmpty()) {
            // hsje is stock times cost: 5 × 2 = 10, 0 × 2 = 0 and -2 × 2 = -4, so negative stock
            // gives a negative value.
            QCOMPARE(column(q, "hsje"), (QStringList{"10", "0", "-4"}));
            QCOMPARE(column(q, "gc_name"), (QStringList{"所有类别", "所有类别", "所有类别"}));
        }
    }

    void stockAlarm_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("below the minimum, lowest first, disabled too") << "" << QStringList{"G4", "G2"};
        QTest::newRow("key") << "G2" << QStringList{"G2"};
    }

    // Stock 5 against minimum 5 is no alarm; 4.5 is, and is drawn red. The
    // discount goods (stock 0) never alarms.
    void stockAlarm()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, goods);
        f->addGoods("G1", 5, 1);
        f->addGoods("G2", Decimal::fromString("4.5"), 1);
        f->addGoods("G3", 9, 1);
        f->addGoods("G4", -1, 1, 0, true);
        // Without a WHERE clause the discount goods gets minimum 5 too, so its absence from the
        // result comes from the query and not from a missing minimum.
        db().exec("UPDATE jxc_goods SET g_zdkc = 5");
        QCOMPARE(column(stockAlarmQuery(key), "g_sn"), goods);
        QVERIFY(!belowMinimum(5, 5));
        QVERIFY(belowMinimum(4.5, 5));
        // A null minimum means no alarm, even at stock 0.
        QVERIFY(!belowMinimum(0, QVariant()));
    }

    void goodsLedger()
    {
        f->addGoods("G1", 10, 2);
        sale("G1", "1", 3);
        const QString ly = saveDept(DocKind::Bmly, 5, {"G1 2 2"});
        QVERIFY(approve(DocKind::Bmly, ly).done);
        sale("G1", "1", 9);
        const QDate from = day(1), to = day(5);
        // Opening-stock rows never fall in a period; newest first.
        QCOMPARE(column(goodsLedgerQuery("G1", from, to), "gl_djh"), (QStringList{ly, "XS3"}));
        // The fourth argument filters on the movement flag: sale XS3 lies in the period but
        // carries 'xs', so only the requisition remains.
        QCOMPARE(column(goodsLedgerQuery("G1", from, to, "ly"), "gl_djh"), QStringList{ly});
        // Days 6 to 8 fall between the movements of days 5 and 9. Both ends of a period count: day
        // 5 closes the first period, and day 9 alone finds XS9.
        QCOMPARE(column(goodsLedgerQuery("G1", day(6), day(8)), "gl_djh"), QStringList());
        QCOMPARE(column(goodsLedgerQuery("G1", day(9), day(9)), "gl_djh"), QStringList{"XS9"});
    }
};

// The guiless main creates a QCoreApplication, so tests in this class cannot create widgets.
QTEST_GUILESS_MAIN(TstKccx)
#include "tst_kccx.moc"
