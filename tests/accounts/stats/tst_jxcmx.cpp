// The movement detail and summary over one account set of approved documents:
// the detail's in and out sides, carried balances, categories and goods keys;
// the summary's figures, its rows and its identity opening + in - out =
// closing; the prints of both.
#include "accounts/stats/movementLogic.h"
#include "core/Comm.h"
#include "tests/accounts/stats/statsFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

#include <memory>

using namespace jxc;
using namespace jxc::statstest;
using test::StatsBook;

class TstJxcmx : public statstest::StatsTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { openBook(); }
    void cleanupTestCase() { closeBook(); }

    void detailSides()
    {
        const ResultSet rs = run(movementDetailQuery({kMarch, QString(), QString(), true}));
        struct Expect {
            QString djh, goods, dnote, rksl, rkje, cksl, ckje;
        };
        const QVector<Expect> expected{
            {b->cj1, "A001", "采购入库单", "10", "100", "0", "0"},
            {b->xs1, "A001", "商品销售单", "0", "0", "4", "60"},
            {b->xs1, "G001", "商品销售单", "0", "0", "1", "0"},
            {b->sc1, "B001", "生产入库单", "20", "60", "0", "0"},
            {b->ly1, "B001", "部门领用单", "0", "0", "5", "15"},
            // Returns show positive on their side; a stock-taking loss stays negative.
            {b->ct1, "A001", "采购退货单", "0", "0", "2", "20"},
            {b->xt1, "A001", "顾客退货单", "1", "15", "0", "0"},
            {b->st1, "B001", "次品返工单", "0", "0", "2", "6"},
            {b->lt1, "B001", "部门退回单", "1", "3", "0", "0"},
            {b->pd1, "C001", "库存盘点单", "-2", "-4", "0", "0"},
        };
        for (const Expect &e : expected) {
            const int r = rowOf(rs, "gl_djh", e.djh);
            int row = r;
            while (row >= 0 && rs.text(row, "g_sn") != e.goods)
                row = rowOf(rs, "gl_djh", e.djh, row + 1);
            QVERIFY2(row >= 0, qPrintable(e.djh + ' ' + e.goods));
            QCOMPARE(rs.text(row, "dnote"), e.dnote);
            QCOMPARE(QStringList({dec(rs, row, "rksl").toString(), dec(rs, row, "rkje").toString(),
                                  dec(rs, row, "cksl").toString(), dec(rs, row, "ckje").toString()}),
                     QStringList({e.rksl, e.rkje, e.cksl, e.ckje}));
        }
        // The balance after the purchase: 15 at 10.00 worth 150; after the kit sale 6 worth 60.
        const int cj = rowOf(rs, "gl_djh", b->cj1);
        QCOMPARE(QStringList({dec(rs, cj, "gl_kc").toString(), dec(rs, cj, "gl_pjjj").toString(),
                              dec(rs, cj, "gl_kczje").toString(), rs.text(cj, "gc_name")}),
                 QStringList({"15", "10", "150", "默认类别"}));
        // In date order; the discount goods never appears.
        QCOMPARE(rs.rowCount(), 12);
        QVERIFY(!texts(rs, "g_sn").contains("00000000"));
        for (int r = 1; r < rs.rowCount(); ++r)
            QVERIFY(rs.text(r - 1, "gl_kdrq") <= rs.text(r, "gl_kdrq"));
        QCOMPARE(sum(rs, "rksl").toString(), QStringLiteral("30"));
        QCOMPARE(sum(rs, "cksl").toString(), QStringLiteral("20"));
    }

    void detailCarriedBalances()
    {
        // April over 默认类别 (its own goods, not those of 文具 below it), with the goods that
        // did not move.
        const ResultSet rs = run(movementDetailQuery({kApril, QStringLiteral("1000"), QString(), false}));
        // Rows without a date come first, by the id of the row they carry: the opening rows of
        // 胶水 and 文具套装; then A's April movements.
        QCOMPARE(texts(rs, "g_sn"), (QStringList{"D001", "K001", "A001", "A001"}));
        const int glue = rowOf(rs, "g_sn", "D001");
        QCOMPARE(rs.text(glue, "gl_djh"), QString());
        QCOMPARE(rs.text(glue, "dnote"), QString());
        QCOMPARE(QStringList({dec(rs, glue, "gl_kc").toString(), dec(rs, glue, "gl_pjjj").toString(),
                              dec(rs, glue, "gl_kczje").toString(), dec(rs, glue, "rksl").toString(),
                              dec(rs, glue, "cksl").toString()}),
                 QStringList({"3", "4", "12", "0", "0"}));
        // 钢笔 ended March with 20 - 5 - 2 + 1 - 2 = 12 at 3.00.
        const ResultSet stationery = run(movementDetailQuery({kApril, b->stationerySn, QString(), false}));
        QCOMPARE(texts(stationery, "g_sn"), (QStringList{"G001", "B001"}));
        const int pen = rowOf(stationery, "g_sn", "B001");
        QCOMPARE(dec(stationery, pen, "gl_kc").toString(), QStringLiteral("12"));
        QCOMPARE(dec(stationery, pen, "gl_kczje").toString(), QStringLiteral("36"));
        QCOMPARE(stationery.text(pen, "gc_name"), QStringLiteral("文具"));

        // A goods with no movement at all shows its category, unit and model only.
        const ResultSet all = run(movementDetailQuery({kApril, b->applianceSn, QString(), false}));
        const int lamp = rowOf(all, "gc_name", "电器");
        QVERIFY(lamp >= 0);
        QCOMPARE(all.text(lamp, "g_sn"), QString());
        QCOMPARE(all.text(lamp, "dw_name"), QStringLiteral("个"));
        QVERIFY(all.value(lamp, "id").isNull());

        // 统计本期 ticked: only the goods that moved.
        const ResultSet moved = run(movementDetailQuery({kApril, QStringLiteral("1000"), QString(), true}));
        QCOMPARE(texts(moved, "g_sn"), (QStringList{"A001", "A001"}));
    }

    void detailCategories_data()
    {
        QTest::addColumn<QString>("cls"); // "" all, "1000" 默认类别, "stationery", "appliance"
        QTest::addColumn<QString>("goods");
        QTest::newRow("all") << "" << "A001,B001,C001,G001";
        QTest::newRow("category without those below") << "1000" << "A001";
        QTest::newRow("sub-category") << "stationery" << "B001,G001";
        QTest::newRow("unrelated category") << "appliance" << "C001";
    }

    void detailCategories()
    {
        QFETCH(QString, cls);
        QFETCH(QString, goods);
        if (cls == QLatin1String("stationery"))
            cls = b->stationerySn;
        else if (cls == QLatin1String("appliance"))
            cls = b->applianceSn;
        for (auto query : {movementDetailQuery, movementSummaryQuery}) {
            QStringList seen = texts(run(query({kMarch, cls, QString(), true})), "g_sn");
            seen.removeDuplicates();
            seen.sort();
            QCOMPARE(seen.join(','), goods);
        }
    }

    // The footer's statement counts the detail's rows and sums their in and out figures.
    void detailSums_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("periodOnly");
        QTest::newRow("all") << "" << "" << true;
        QTest::newRow("category") << "stationery" << "" << true;
        QTest::newRow("key") << "" << "铅" << true;
        QTest::newRow("carried balances") << "" << "" << false;
    }

    void detailSums()
    {
        QFETCH(QString, cls);
        QFETCH(QString, key);
        QFETCH(bool, periodOnly);
        if (cls == QLatin1String("stationery"))
            cls = b->stationerySn;
        // Short periods and a long one (read without the date index).
        for (const StatsPeriod &p : {kMarch, kBoth, period(StatsBook::d(1, 1), StatsBook::d(12, 31))}) {
            const MovementFilter f{p, cls, key, periodOnly};
            const ResultSet rows = run(movementDetailQuery(f));
            const ResultSet sums = run(movementDetailSums(f));
            QVERIFY(rows.rowCount() > 0);
            QCOMPARE(sums.rowCount(), 1);
            QCOMPARE(sums.value(0, "rows").toInt(), rows.rowCount());
            for (const char *field : {"rksl", "rkje", "cksl", "ckje"})
                QCOMPARE(Decimal::fromVariant(sums.value(0, field)).toString(), sum(rows, field).toString());
        }
    }

    void detailKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("goods");
        QTest::newRow("name") << "胶" << "XY1,X_1";
        QTest::newRow("number literally") << "x_1" << "X_1";
        QTest::newRow("percent literally") << "50%" << "F001";
        QTest::newRow("model") << "hb" << "A001";
    }

    void detailKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, goods);
        for (auto query : {movementDetailQuery, movementSummaryQuery}) {
            QStringList seen = texts(run(query({kApril, QString(), key, true})), "g_sn");
            seen.removeDuplicates();
            seen.sort();
            QCOMPARE(seen.join(','), goods);
        }
    }

    void summaryFigures_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("periodOnly");
        QTest::addColumn<QString>("goods");
        // opening qty/value, in qty/value, out qty/value, closing qty/value
        QTest::addColumn<QString>("figures");
        // Opening 5 worth 50, a receipt of 10 for 100 and a sale of 4 for 60: the sale
        // leaves at cost, the opening value stays 50.
        QTest::newRow("receipt and sale") << StatsBook::d(3, 1) << StatsBook::d(3, 5) << true << "A001"
                                          << "5|50|10|100|4|40|11|110";
        // Purchase return 2 counts out, sales return 1 in (at cost), a kit sale out.
        QTest::newRow("returns") << StatsBook::d(3, 1) << StatsBook::d(3, 31) << true << "A001"
                                 << "5|50|11|110|10|100|6|60";
        QTest::newRow("stock-taking loss") << StatsBook::d(3, 1) << StatsBook::d(3, 31) << true << "C001"
                                           << "8|16|-2|-4|0|0|6|12";
        QTest::newRow("production and rework") << StatsBook::d(3, 1) << StatsBook::d(3, 31) << true << "B001"
                                               << "0|0|21|63|9|27|12|36";
        QTest::newRow("carried into the period") << StatsBook::d(4, 1) << StatsBook::d(4, 30) << false << "B001"
                                                 << "12|36|0|0|0|0|12|36";
        QTest::newRow("opening stock only") << StatsBook::d(4, 1) << StatsBook::d(4, 30) << false << "D001"
                                            << "3|12|0|0|0|0|3|12";
        QTest::newRow("new cost") << StatsBook::d(4, 1) << StatsBook::d(4, 30) << true << "A001"
                                  << "6|60|6|72|3|33|9|99";
    }

    void summaryFigures()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, periodOnly);
        QFETCH(QString, goods);
        QFETCH(QString, figures);
        const ResultSet rs = summary(period(from, to), periodOnly);
        const int r = rowOf(rs, "g_sn", goods);
        QVERIFY(r >= 0);
        QStringList got;
        for (const char *f : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
            got << dec(rs, r, f).toString();
        QCOMPARE(got.join('|'), figures);
    }

    void summaryRows_data()
    {
        QTest::addColumn<bool>("periodOnly");
        QTest::addColumn<QString>("goods");
        QTest::newRow("moved in April") << true << "A001,F001,P001,X_1,XY1";
        // Every goods with a row before April too; 台灯 has none, the discount goods never shows.
        QTest::newRow("with carried goods") << false << "A001,B001,C001,D001,F001,G001,K001,P001,X_1,XY1";
    }

    void summaryRows()
    {
        QFETCH(bool, periodOnly);
        QFETCH(QString, goods);
        QCOMPARE(texts(summary(kApril, periodOnly), "g_sn").join(','), goods);
    }

    // opening + in - out = closing on every row, in quantity and value, for
    // periods that cut through the ledger at different places.
    void summaryIdentity_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("periodOnly");
        QTest::newRow("march") << StatsBook::d(3, 1) << StatsBook::d(3, 31) << true;
        QTest::newRow("april with carried") << StatsBook::d(4, 1) << StatsBook::d(4, 30) << false;
        QTest::newRow("mid march to mid april") << StatsBook::d(3, 11) << StatsBook::d(4, 11) << false;
        QTest::newRow("everything") << QDate(2010, 1, 1) << StatsBook::d(12, 31) << false;
    }

    void summaryIdentity()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, periodOnly);
        const ResultSet rs = summary(period(from, to), periodOnly);
        QVERIFY(rs.rowCount() > 0);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString g = rs.text(r, "g_sn");
            QCOMPARE(dec(rs, r, "gl_kc") + dec(rs, r, "rksl") - dec(rs, r, "cksl"), dec(rs, r, "glkc"));
            QCOMPARE(dec(rs, r, "gl_kczje") + dec(rs, r, "rkzje") - dec(rs, r, "ckzje"), dec(rs, r, "glkczje"));
            if (to >= StatsBook::d(4, 20)) {
                // Through the last movement: the closing figures are the goods' stock and
                // the stock value of its last ledger row.
                Database &db = set->db();
                QCOMPARE(dec(rs, r, "glkc"),
                         Decimal::fromVariant(db.scalar("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {g})));
                QCOMPARE(dec(rs, r, "glkczje"),
                         Decimal::fromVariant(db.scalar("SELECT gl_kczje FROM jxc_goodslist WHERE g_sn = ?"
                                                        " ORDER BY gl_kdrq DESC, id DESC LIMIT 1",
                                                        {g})));
            }
        }
    }

    // A period of three months or more is summed goods by goods, a shorter one from the goods'
    // rows in one pass: over the same movements both give the same rows and figures.
    void summaryLongAndShortPeriodsAgree_data()
    {
        QTest::addColumn<QDate>("longFrom");
        QTest::addColumn<QDate>("longTo");
        QTest::addColumn<QDate>("shortFrom");
        QTest::addColumn<QDate>("shortTo");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("key");
        // All business lies in March and April.
        QTest::newRow("all business") << StatsBook::d(1, 1) << StatsBook::d(12, 31) << StatsBook::d(3, 1)
                                      << StatsBook::d(4, 30) << "" << "";
        QTest::newRow("a category") << StatsBook::d(1, 1) << StatsBook::d(12, 31) << StatsBook::d(3, 1)
                                    << StatsBook::d(4, 30) << "stationery" << "";
        QTest::newRow("a key") << StatsBook::d(1, 1) << StatsBook::d(12, 31) << StatsBook::d(3, 1)
                               << StatsBook::d(4, 30) << "" << "铅";
        // Before any business: only the opening stock, carried.
        QTest::newRow("before business") << QDate(2010, 1, 1) << StatsBook::d(2, 28) << StatsBook::d(2, 1)
                                         << StatsBook::d(2, 28) << "" << "";
        // After all business: everything carried into the period.
        QTest::newRow("after business") << StatsBook::d(5, 1) << StatsBook::d(12, 31) << StatsBook::d(5, 1)
                                        << StatsBook::d(5, 31) << "" << "";
    }

    void summaryLongAndShortPeriodsAgree()
    {
        QFETCH(QDate, longFrom);
        QFETCH(QDate, longTo);
        QFETCH(QDate, shortFrom);
        QFETCH(QDate, shortTo);
        QFETCH(QString, cls);
        QFETCH(QString, key);
        if (cls == QLatin1String("stationery"))
            cls = b->stationerySn;
        QVERIFY(longFrom.daysTo(longTo) >= kStatsIndexedDays);
        QVERIFY(shortFrom.daysTo(shortTo) < kStatsIndexedDays);
        const auto rows = [&](const QDate &from, const QDate &to, bool periodOnly) {
            const ResultSet rs = run(movementSummaryQuery({period(from, to), cls, key, periodOnly}));
            QStringList out;
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList cells{rs.text(r, "g_sn"), rs.text(r, "gc_name")};
                for (const char *f : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
                    cells << dec(rs, r, f).toString();
                out << cells.join('|');
            }
            return out;
        };
        for (bool periodOnly : {true, false}) {
            const QStringList longRows = rows(longFrom, longTo, periodOnly);
            QCOMPARE(longRows, rows(shortFrom, shortTo, periodOnly));
            if (!periodOnly)
                QVERIFY(!longRows.isEmpty());
        }
    }

    // The summary's amounts are changes of stock value: a receipt's in-amount is
    // exactly what it cost, and a sale's out-amount the value it took.
    void summaryInIsTheReceiptsAmount()
    {
        test::AccountSet own;
        test::StockBook book(own.db());
        book.addGoods(QStringLiteral("W001"), QStringLiteral("水杯"), 2, QString(), 4, 5);
        const QString supplier = book.addSupplier(QStringLiteral("杯厂"));
        const QString customer = book.addCustomer(QStringLiteral("张三"));
        using D = test::StockBook::Doc;
        book.approved(D::Purchase, StatsBook::d(3, 2), supplier, {{QStringLiteral("W001"), 10, 7}});
        book.approved(D::Sale, StatsBook::d(3, 3), customer, {{QStringLiteral("W001"), 7, 9}});
        const ResultSet rs = own.db().query(movementSummaryQuery({kMarch, QString(), QString(), true}).sql,
                                            movementSummaryQuery({kMarch, QString(), QString(), true}).params);
        const int r = rowOf(rs, "g_sn", "W001");
        QVERIFY(r >= 0);
        QStringList got;
        for (const char *f : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
            got << dec(rs, r, f).toString();
        QCOMPARE(got.join('|'), QStringLiteral("4|20|10|70|7|45|7|45"));
    }

    void movementPrints()
    {
        const QDateTime at(StatsBook::d(5, 1), QTime(8, 0));
        const QStringList detail =
            movementDetailReport(kMarch, run(movementDetailQuery({kMarch, QString(), QString(), true})), at)
                .prepare()
                .texts();
        // Quantities and their sums print with the quantity decimals of the settings (none here).
        QCOMPARE(loginState().slDecimals, 0);
        for (const char *want : {"进销存明细表", "商品信息", "入库", "出库", "结存", "12", "30", "20"})
            QVERIFY2(detail.contains(QString::fromUtf8(want)), want);
        QVERIFY(!detail.contains(QStringLiteral("30.00")));
        const QStringList sum = movementSummaryReport(kMarch, summary(kMarch), at).prepare().texts();
        for (const char *want : {"进销存汇总表", "本期入库", "本期出库", "期末存量", "商品类别", "出入库金额按成本计算"})
            QVERIFY2(sum.contains(QString::fromUtf8(want)), want);
        QVERIFY(!sum.contains(QStringLiteral("上期结存")));
    }
};

QTEST_GUILESS_MAIN(TstJxcmx)
#include "tst_jxcmx.moc"
