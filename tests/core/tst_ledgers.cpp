/*
 * Runs the stock ledger, the account ledger, the approval guards and the payment-difference rule
 * against a fresh database file per data row and compares the stored figures as text. Small
 * fixture methods imitate an approval or its reversal: they write the raw row, adjust the goods or
 * party, then call the routine under test, which rebuilds the running columns. Most scenarios are
 * data rows holding scripted steps and expected figures, so a new case seldom needs new code.
 * After a passing test, cleanup() walks both ledgers row by row, so a scenario also fails when it
 * leaves a broken chain that its own checks did not look at.
 */
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/dbObjects.h"
#include "core/ledgers.h"
#include "tests/support/testSupport.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace jxc;

namespace {

// init() creates this goods with no stock and no ledger row before each data row, so a test can
// call addOpening() or approve() on it at once. Any other goods needs addGoods() first, because
// the fixtures change the goods record with UPDATE, which matches nothing when the record is
// absent.
const QString kGoods = QStringLiteral("G1");
// No test here inserts this party. outstanding() looks it up in both jxc_khxx and jxc_ghsxx, so
// initDatabase() has to leave a record under this number in each of them.
const QString kParty = QStringLiteral("100001");

// Passing the stored value through Decimal gives one spelling per figure, without trailing zeros:
// 9 for a whole cost, 9.25, or 9.333333 at the sixth decimal. The expected strings in the data
// rows must be spelled the same way.
QString dec(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

// How the approvals move a goods' stock for each movement code: the sign applied
// to the stored quantity.
// (The codes are read whatever their case and the blanks around them.)
int movementSign(const QString &flag)
{
    // The sign belongs to the code, not to the direction of a single row, because returns are
    // stored with a negative quantity. A "ct" row of -5 times 1 lowers the stock by 5, while an
    // "xt" row of -2 times -1 raises it by 2.
    static const QHash<QString, int> signs{{"cj", 1}, {"sc", 1}, {"pd", 1}, {"ct", 1}, {"st", 1},
                                           {"xs", -1}, {"ly", -1}, {"xt", -1}, {"lt", -1}};
    // A code not in the table gives 0, so the row moves nothing; the opening code "qc" falls in
    // this group. trimmed() takes off tabs and the wide blank U+3000 as well as plain blanks,
    // which the data row with odd codes depends on.
    return signs.value(flag.trimmed().toLower(), 0);
}

} // namespace

class TstLedgers : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempProgramDir> m_dir;
    // Declared after m_dir, so it is destroyed first and its file is let go before the directory
    // that holds it disappears. cleanup() keeps the same order by hand.
    Database m_db;

    // --- stock ledger fixture: approvals as the document windows make them -----

    void addGoods(const QString &sn, Decimal kc, Decimal pjjj)
    {
        // Writes only the goods record, without a ledger row. The name repeats the number because
        // no check reads it.
        m_db.exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_pjjj) VALUES (?, ?, ?, ?)", {sn, sn, kc, pjjj});
    }

    // The opening-stock row a new goods receives, and the goods record to match.
    void addOpening(const QString &sn, Decimal qty, Decimal value)
    {
        // An opening without quantity would divide by zero, so its cost is 0. Otherwise 80 over 10
        // gives 8.
        const Decimal cost = qty.isZero() ? Decimal() : value / qty;
        // The empty date sorts before any real date in "ORDER BY gl_kdrq, id", which makes this
        // the first row of the goods' ledger however late it is inserted. Its before-figures are 0
        // and its after-figures are the opening itself, so later rows can start from them.
        m_db.exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_kc, gl_pjjj,"
                  " gl_kczje, gl_sqsl, gl_sqje, gl_note) VALUES ('qc', '', '', ?, ?, ?, ?, ?, ?, 0, 0, '期初数')",
                  {sn, qty, value, qty, cost, value});
        // Sets the stock outright instead of adding to it. Call this before the first approval of
        // the goods, or the movements already made drop out of g_kc while their ledger rows stay.
        m_db.exec("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ? WHERE g_sn = ?", {qty, cost, sn});
    }

    // One approved line: the movement row, the goods' stock, then the recomputation.
    void approve(const QString &flag, const QString &djh, const QString &date, Decimal qty, Decimal amount,
                 const QString &goods = kGoods)
    {
        // The running columns go in as 0 and are filled by updateKcPjjj() below. Only the quantity
        // and the amount are given here, both with the sign a document would store.
        m_db.exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_kc, gl_pjjj,"
                  " gl_kczje, gl_sqsl, gl_sqje) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
                  {flag, djh, date, goods, qty, amount});
        // Four pieces sold as "xs" become 4 times -1, so g_kc falls by 4. The recomputation comes
        // after this update, in the order an approval uses.
        m_db.exec("UPDATE jxc_goods SET g_kc = g_kc + ? WHERE g_sn = ?", {qty * Decimal(movementSign(flag)), goods});
        updateKcPjjj(m_db, djh, goods, "0");
    }

    // Un-approval: the goods' stock back, the recomputation without the
    // document, then its rows go.
    void unapprove(const QString &djh)
    {
        // The lines are read completely before anything changes, and the loop then runs once per
        // line, not once per goods. A receipt with G1 lines of 10 and 4 therefore gives back 14
        // pieces in two steps.
        const ResultSet rows = m_db.query("SELECT g_sn, gl_flag, gl_sl FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id",
                                          {djh});
        for (const auto &row : rows.rows) {
            const QString goods = row.at(0).toString();
            // Subtracts exactly what approve() added, using the same sign table, so approving and
            // un-approving a document cancel out in g_kc for any code.
            m_db.exec("UPDATE jxc_goods SET g_kc = g_kc - ? WHERE g_sn = ?",
                      {Decimal::fromVariant(row.at(2)) * Decimal(movementSign(row.at(1).toString())), goods});
            // Mode "1" recomputes as if the document were gone while its rows are still in the
            // table; "0" is the mode for approving. The DELETE has to wait until the loop has done
            // this for the goods of every line.
            updateKcPjjj(m_db, djh, goods, "1");
        }
        m_db.exec("DELETE FROM jxc_goodslist WHERE gl_djh = ?", {djh});
    }

    // "sqsl sqje kc pjjj kczje" of a document's first row of the goods ("QC": the opening row).
    QString running(const QString &djh, const QString &goods = kGoods)
    {
        // The opening row has an empty document number and is found by its flag. That form of the
        // condition has no placeholder, so the number is bound only in the other case; the goods
        // is bound last in both.
        const QString where = djh == "QC" ? QStringLiteral("gl_flag = 'qc'") : QStringLiteral("gl_djh = ?");
        QVariantList params;
        if (djh != "QC")
            params << djh;
        params << goods;
        const ResultSet rs = m_db.query("SELECT gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE "
                                            + where + " AND g_sn = ? ORDER BY id LIMIT 1",
                                        params);
        // A missing row becomes a readable text that shows up in the failed comparison. Without
        // this, first() would be called on an empty list.
        if (rs.isEmpty())
            return QStringLiteral("(none)");
        QStringList parts;
        for (const QVariant &v : rs.rows.first())
            parts << dec(v);
        return parts.join(' ');
    }

    QString goodsKc(const QString &goods = kGoods)
    {
        return dec(m_db.scalar("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {goods}));
    }

    // --- account ledger fixture: rows added and removed as the approvals do -----

    qlonglong addAccountRow(const QString &kind, const QString &date, Decimal qc, Decimal yf, Decimal sf,
                            const QString &party = kParty)
    {
        // The balance up to and including this date, over all rows of the party and kind, since
        // the id limit "0" means no limit. It has to be read before the INSERT, or the new row
        // would count itself.
        const Decimal before = Decimal::fromString(getLjje(m_db, party, kind, "0", date));
        // The stored balance is the one before, plus opening and due, less paid: 500 + 0 + 300 -
        // 100 = 700. For a back-dated row this value is right at once, but the rows after it are
        // not until updateLjje() has run.
        m_db.exec("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_qcje, k_yfje, k_sfje, k_ljje, k_type, k_ghskh)"
                  " VALUES ('', ?, ?, ?, ?, ?, ?, ?)",
                  {date, qc, yf, sf, before + qc + yf - sf, kind, party});
        // Taken directly after the INSERT, because another insert on this connection would replace
        // it. The callers use the id to delete the row later or to limit a balance query.
        const qlonglong id = m_db.lastInsertId();
        updateLjje(m_db, party, kind, date);
        return id;
    }

    // Sorted by date and then id, the order in which the balances build on one another. A
    // back-dated row therefore appears in its place and not where it was added.
    QStringList balances(const QString &kind, const QString &party = kParty)
    {
        QStringList out;
        for (const auto &row :
             m_db.query("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? ORDER BY k_rq, id", {kind, party})
                 .rows)
            out << dec(row.at(0));
        return out;
    }

    // Any kind other than "kh" is read from the supplier table.
    QString outstanding(const QString &kind, const QString &party = kParty)
    {
        return kind == "kh" ? dec(m_db.scalar("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = ?", {party}))
                            : dec(m_db.scalar("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = ?", {party}));
    }

    // --- the ledgers agree with the records after every test -------------------

    void verifyStockLedgers()
    {
        // The goods 00000000 stands for the discount line of the payment-difference rule and is no
        // stock, so it is left out.
        const ResultSet goods = m_db.query("SELECT g_sn, g_kc FROM jxc_goods WHERE g_sn <> '00000000'");
        for (const auto &g : goods.rows) {
            const QString sn = g.at(0).toString();
            const ResultSet rows = m_db.query(
                "SELECT gl_flag, gl_sl, gl_sqsl, gl_kc, gl_kdrq FROM jxc_goodslist WHERE g_sn = ? ORDER BY gl_kdrq, id",
                {sn});
            // A goods that never moved has no chain to compare. The payment-difference tests leave
            // G1 in this state.
            if (rows.isEmpty())
                continue;
            // Starts at zero, so a goods without an opening row must have a first dated row that
            // begins from no stock.
            Decimal previous;
            for (int i = 0; i < rows.rowCount(); ++i) {
                const Decimal kc = Decimal::fromVariant(rows.value(i, 3));
                // The opening row has an empty date and is taken as given: only its stock is
                // carried on. Each dated row must start where the one before it ended and move by
                // its signed quantity. With an opening of 10 and a receipt of 10, the receipt must
                // show 10 before and 20 after.
                if (!rows.text(i, "gl_kdrq").isEmpty()) {
                    const Decimal sqsl = Decimal::fromVariant(rows.value(i, 2));
                    QVERIFY2(sqsl == previous, qPrintable(sn + ": stock before a row is the stock after the one before"));
                    const Decimal moved = Decimal::fromVariant(rows.value(i, 1))
                        * Decimal(movementSign(rows.text(i, "gl_flag")));
                    QVERIFY2(kc == sqsl + moved, qPrintable(sn + ": a row moves the stock by its quantity"));
                }
                previous = kc;
            }
            // The last row's stock must equal the goods record. This catches a g_kc that was
            // changed without a ledger row, or a ledger row that left g_kc alone.
            QVERIFY2(Decimal::fromVariant(g.at(1)) == previous,
                     qPrintable(sn + ": goods stock " + dec(g.at(1)) + " against ledger " + previous.toString()));
        }
    }

    void verifyAccountLedgers()
    {
        // Both party tables are read in full, not only the party under test. A party without
        // account rows must have an outstanding amount of 0, so a recomputation that wrote to the
        // wrong party is found here.
        const ResultSet parties = m_db.query("SELECT 'kh', kh_sn, kh_lwje FROM jxc_khxx"
                                             " UNION ALL SELECT 'ghs', ghs_sn, ghs_lwje FROM jxc_ghsxx");
        for (const auto &p : parties.rows) {
            const QString kind = p.at(0).toString();
            const QString sn = p.at(1).toString();
            const ResultSet rows = m_db.query("SELECT k_qcje, k_yfje, k_sfje, k_ljje FROM jxc_ysyfk"
                                              " WHERE k_type = ? AND k_ghskh = ? ORDER BY k_rq, id",
                                              {kind, sn});
            // The balance is added up again from the raw amounts and compared with the stored one
            // at each row, so the first row to go wrong is the one reported. The final balance
            // must equal the amount in the party's record.
            Decimal balance;
            for (const auto &r : rows.rows) {
                balance = balance + Decimal::fromVariant(r.at(0)) + Decimal::fromVariant(r.at(1))
                    - Decimal::fromVariant(r.at(2));
                QVERIFY2(Decimal::fromVariant(r.at(3)) == balance, qPrintable(kind + sn + ": running balance chain"));
            }
            QVERIFY2(Decimal::fromVariant(p.at(2)) == balance,
                     qPrintable(kind + sn + ": outstanding " + dec(p.at(2)) + " against ledger " + balance.toString()));
        }
    }

    // Runs one scripted step of the stock scenarios.
    void runStockStep(const QString &step)
    {
        // Splits at plain blanks only. Tabs and U+3000 stay inside a word, which lets a step hand
        // approve() a code with blanks around it.
        const QStringList w = step.split(' ', Qt::SkipEmptyParts);
        // The words after "+" are code, document, date, quantity and amount, and a missing one
        // would read past the end of the list. The steps work on G1 alone. QFAIL at the end of
        // this chain leaves only this helper, so the calling loop goes on, but the test is already
        // marked as failed.
        if (w[0] == "+")
            approve(w[1], w[2], w[3], Decimal::fromString(w[4]), Decimal::fromString(w[5]));
        else if (w[0] == "-")
            unapprove(w[1]);
        else if (w[0] == "cost") // the approving window's own cost update
            m_db.exec("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = ?", {Decimal::fromString(w[1]), kGoods});
        else if (w[0] == "stale") // running columns lost
            m_db.exec("UPDATE jxc_goodslist SET gl_sqsl = 0, gl_sqje = 0, gl_kc = 0, gl_pjjj = 0, gl_kczje = 0"
                      " WHERE gl_djh = ?",
                      {w[1]});
        else if (w[0] == "recompute")
            updateKcPjjj(m_db, w[1], kGoods, "0");
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    // Checks "DJH sqsl sqje kc pjjj kczje" (a document's first row of the goods; "QC": the
    // opening row), "g_kc n", "g_pjjj n", "g_hyj n", "rows DJH n", "lr DJH n" (its profit).
    void verifyChecks(const QStringList &checks)
    {
        // A failed comparison returns from this method, so the checks after it are not made. Write
        // exactly one blank between words: this split keeps empty parts, and the words are joined
        // again to compare with running().
        for (const QString &check : checks) {
            const QStringList w = check.split(' ');
            if (w[0] == "g_kc")
                QCOMPARE(goodsKc(), w[1]);
            else if (w[0] == "g_pjjj" || w[0] == "g_hyj")
                QCOMPARE(dec(m_db.scalar("SELECT " + w[0] + " FROM jxc_goods WHERE g_sn = ?", {kGoods})), w[1]);
            else if (w[0] == "rows")
                QCOMPARE(m_db.scalar("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {w[1]}).toInt(),
                         w[2].toInt());
            else if (w[0] == "lr")
                QCOMPARE(dec(m_db.scalar("SELECT gl_lr FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id LIMIT 1",
                                         {w[1]})),
                         w[2]);
            else
                QCOMPARE(running(w[0]), QStringList(w.mid(1)).join(' '));
        }
    }

    // Full table contents as text, to compare before and after a failure.
    QString snapshot(const QString &table)
    {
        // Sorting by id gives the same text for the same contents, whatever order the rows were
        // rewritten in. The table must have an id column.
        QStringList lines;
        for (const auto &row : m_db.query("SELECT * FROM " + table + " ORDER BY id").rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            lines << cells.join('|');
        }
        return lines.join('\n');
    }

private Q_SLOTS:
    // QtTest runs this before every data row, so ids start from 1 and no scenario sees another's
    // rows. The directory must exist before the database is opened in it, and the tables before
    // the goods is added.
    void init()
    {
        m_dir = std::make_unique<test::TempProgramDir>();
        m_db.open(m_dir->file("ledgers.db"), QString(), true);
        initDatabase(m_db);
        addGoods(kGoods, 0, 0);
    }

    void cleanup()
    {
        // Skipped after a failure, since a test that stopped half-way may leave a ledger that does
        // not add up, and the extra messages would hide the first cause.
        if (!QTest::currentTestFailed()) {
            verifyStockLedgers();
            verifyAccountLedgers();
        }
        // Closed before the directory is removed, because Windows does not delete a file that is
        // still open.
        m_db.close();
        m_dir.reset();
    }

    // ---------------------------------------------------------------- stock ledger

    void stockLedger_data()
    {
        QTest::addColumn<QString>("opening"); // "qty value" of the opening-stock row, or empty
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("checks"); // "DJH sqsl sqje kc pjjj kczje", "g_kc n", "rows DJH n", "lr DJH n"

        // The value 80 + 100 = 180 over 20 pieces gives a cost of 9.
        QTest::newRow("opening stock plus a purchase")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-10 10 100"}
            << QStringList{"QC 0 0 10 8 80", "CJ1 10 80 20 9 180", "g_kc 20"};
        // The cost 10 / 3 is kept as 3.333333, but the value stays 10 and is not worked back from
        // the cost, which would give 9.999999.
        QTest::newRow("first purchase without earlier rows")
            << "" << QStringList{"+ cj CJ1 2024-03-01 3 10"} << QStringList{"CJ1 0 0 3 3.333333 10", "g_kc 3"};
        // The walk starts from the row before the sale, not from the goods' current cost (9).
        QTest::newRow("back-dated sale approved after a later purchase")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-10 10 100", "cost 9", "+ xs XS1 2024-03-05 4 60"}
            << QStringList{"QC 0 0 10 8 80", "XS1 10 80 6 8 48", "CJ1 6 48 16 9.25 148", "g_kc 16", "g_pjjj 9.25",
                           "g_hyj 148", "lr XS1 28"};
        // The earlier sale moves 5 at 8 = 40 and leaves 40. The receipt then starts from there:
        // 140 over 15 is 9.333333.
        QTest::newRow("back-dated sale of five between opening and a receipt")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-05 10 100", "+ xs XS1 2024-03-03 5 50"}
            << QStringList{"XS1 10 80 5 8 40", "CJ1 5 40 15 9.333333 140", "g_pjjj 9.333333", "g_hyj 140"};
        // Both lines share number and date, so the id decides their order: 500 / 3 = 166.666667,
        // then 700 / 4 = 175. The sale takes out 175, leaving a profit of 250 - 175 = 75. The CJ1
        // check sees the first of the two lines only.
        QTest::newRow("two lines of one goods in one receipt, then a sale")
            << "2 300" << QStringList{"+ cj CJ1 2024-03-05 1 200", "+ cj CJ1 2024-03-05 1 200",
                                      "+ xs XS1 2024-03-06 1 250"}
            << QStringList{"CJ1 2 300 3 166.666667 500", "XS1 4 700 3 175 525", "g_kc 3", "g_pjjj 175", "g_hyj 525",
                           "lr XS1 75"};
        // Selling 11 from 1 leaves -10 worth -50. The receipt does not average with that negative
        // value: its own cost 24 / 12 = 2 holds for the 2 pieces that remain, worth 4.
        QTest::newRow("receipt into negative stock takes its own unit cost")
            << "1 5" << QStringList{"+ xs XS1 2024-03-01 11 60", "+ cj CJ1 2024-03-02 12 24"}
            << QStringList{"XS1 1 5 -10 5 -50", "CJ1 -10 -50 2 2 4", "g_pjjj 2", "g_hyj 4", "lr XS1 5"};
        QTest::newRow("receipt onto zero stock is valued at its amount")
            << "" << QStringList{"+ cj CJ1 2024-03-01 5 12.345"} << QStringList{"CJ1 0 0 5 2.469 12.345"};
        QTest::newRow("receipt onto stock 10 at 5.00")
            << "10 50" << QStringList{"+ cj CJ1 2024-03-01 10 60"}
            << QStringList{"CJ1 10 50 20 5.5 110", "g_pjjj 5.5", "g_hyj 110"};
        QTest::newRow("un-approving the only receipt returns to the opening cost")
            << "5 20" << QStringList{"+ cj CJ1 2024-03-01 5 30", "- CJ1"}
            << QStringList{"g_kc 5", "g_pjjj 4", "g_hyj 20"};
        QTest::newRow("un-approving the later of two same-day sales")
            << "10 80" << QStringList{"+ xs XS1 2024-03-05 2 30", "+ xs XS2 2024-03-05 3 45", "- XS2"}
            << QStringList{"XS1 10 80 8 8 64", "g_kc 8", "rows XS2 0"};
        // With XS1 gone, XS2 starts from the opening: it moves 3 at 8 = 24, leaves 56, and its
        // profit is 45 - 24 = 21.
        QTest::newRow("un-approving the earlier of two same-day sales")
            << "10 80" << QStringList{"+ xs XS1 2024-03-05 2 30", "+ xs XS2 2024-03-05 3 45", "- XS1"}
            << QStringList{"XS2 10 80 7 8 56", "g_kc 7", "lr XS2 21"};
        QTest::newRow("un-approving the only document leaves the opening stock")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-10 10 100", "- CJ1"}
            << QStringList{"QC 0 0 10 8 80", "g_kc 10", "rows CJ1 0"};
        // The return goes out at the running cost, 5 at 9 = 45, so 180 becomes 135. Neither its
        // own amount of -60 nor the cost of 7 put into the goods record has any influence.
        QTest::newRow("purchase return lowers the stock at the running cost")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-10 10 100", "cost 7", "+ ct CT1 2024-03-12 -5 -60"}
            << QStringList{"CT1 20 180 15 9 135", "g_kc 15"};
        // A customer return of 2 brings back 16 at cost 8, and its profit is -20 + 16 = -4. The
        // use of 5, the rework of -1 and the -3 of ST1 then move 40, 8 and 24 at the same cost.
        // Only the last receipt changes the cost: 40 + 60 over 10 pieces is 10.
        QTest::newRow("every movement code moves the stock its way")
            << "10 80"
            << QStringList{"+ xt XT1 2024-03-02 -2 -20", "+ ly LY1 2024-03-03 5 0", "+ lt LT1 2024-03-04 -1 0",
                           "+ st ST1 2024-03-05 -3 0", "+ sc SC1 2024-03-06 5 60"}
            << QStringList{"XT1 10 80 12 8 96", "LY1 12 96 7 8 56", "LT1 7 56 8 8 64", "ST1 8 64 5 8 40",
                           "SC1 5 40 10 10 100", "g_kc 10", "lr XT1 -4"};
        QTest::newRow("stock-taking counted below book")
            << "10 80" << QStringList{"+ pd PD1 2024-03-15 -3 0"} << QStringList{"PD1 10 80 7 8 56", "g_kc 7"};
        // The stock stays below zero after the receipt, and the rule is the same: cost 12 / 3 = 4,
        // value -2 at 4 = -8.
        QTest::newRow("purchase onto negative stock takes its own unit cost")
            << "10 80" << QStringList{"+ xs XS1 2024-03-01 15 150", "+ cj CJ1 2024-03-02 3 12"}
            << QStringList{"XS1 10 80 -5 8 -40", "CJ1 -5 -40 -2 4 -8", "g_kc -2"};
        // Costs keep six decimals whatever the amount decimals of the settings.
        QTest::newRow("a half cent of cost is kept")
            << "" << QStringList{"+ cj CJ1 2024-03-01 2 5"} << QStringList{"CJ1 0 0 2 2.5 5"};
        QTest::newRow("a negative receipt onto no stock")
            << "" << QStringList{"+ cj CJ1 2024-03-01 2 -5"} << QStringList{"CJ1 0 0 2 -2.5 -5"};
        // 7.499999 / 3 is 2.499999666..., which rounds to 2.5 at six decimals, while the value
        // keeps its last digit.
        QTest::newRow("the cost is the value over the stock, rounded once")
            << "" << QStringList{"+ cj CJ1 2024-03-01 3 7.499999"} << QStringList{"CJ1 0 0 3 2.5 7.499999"};
        // Between two rows of one day: un-approving and approving a back-dated
        // sale again gives the same ledger as approving it once.
        QTest::newRow("back-dated sale un-approved and approved again before same-day rows")
            << "10 80"
            << QStringList{"+ cj CJ1 2024-03-05 10 100", "+ xs XS1 2024-03-05 2 30", "+ xs XS0 2024-03-03 4 40",
                           "- XS0", "+ xs XS0 2024-03-03 4 40"}
            << QStringList{"XS0 10 80 6 8 48", "CJ1 6 48 16 9.25 148", "XS1 16 148 14 9.25 129.5", "g_kc 14",
                           "g_pjjj 9.25", "g_hyj 129.5"};
        // Each odd spelling has to work both in movementSign() and in the recomputation. CJ2 is
        // treated as a receipt, 144 + 30 = 174 over 18, and a code that was not recognised would
        // leave the stock at 16.
        QTest::newRow("codes in capitals and with blanks move the stock as the plain codes")
            << "10 80" << QStringList{"+ CJ CJ1 2024-03-05 10 100", "+ \tXs\t XS1 2024-03-06 4 60",
                                      "+ \u3000cj\u3000 CJ2 2024-03-07 2 30", "+ Pd PD1 2024-03-08 -1 0"}
            << QStringList{"CJ1 10 80 20 9 180", "XS1 20 180 16 9 144", "CJ2 16 144 18 9.666667 174",
                           "PD1 18 174 17 9.666667 164.333333", "g_kc 17"};
        // The "stale" step zeroes the running columns of CJ1. Recomputing for a document number
        // that has no row still fills them again, starting from the opening row's 10 and 80.
        QTest::newRow("document without its own row leaves the opening row alone")
            << "10 80" << QStringList{"+ cj CJ1 2024-03-10 10 100", "stale CJ1", "recompute NOPE"}
            << QStringList{"QC 0 0 10 8 80", "CJ1 10 80 20 9 180", "g_kc 20"};
    }

    void stockLedger()
    {
        QFETCH(QString, opening);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, checks);
        // Without an opening there is no "qc" row at all, which is a different case from an
        // opening of 0. When there is one it must come before the steps, because addOpening()
        // overwrites the stock.
        if (!opening.isEmpty()) {
            const QStringList o = opening.split(' ');
            addOpening(kGoods, Decimal::fromString(o[0]), Decimal::fromString(o[1]));
        }
        for (const QString &step : steps)
            runStockStep(step);
        verifyChecks(checks);
    }

    // The running value is the source: a receipt onto stock adds exactly its
    // amount, every other row moves value at the running cost and a row that
    // leaves no stock leaves no value; a sale's profit is its amount less the
    // value it moved out.
    void stockValueFollowsTheMoney_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("checks");

        // The cost is 90 / 14 = 6.428571. Selling all 14 takes out the whole 90 and not 14 times
        // the rounded cost, 89.999994, so nothing is left over and the profit is 126 - 90 = 36.
        // The cost survives at zero stock and values the oversold 2 at -12.857142.
        QTest::newRow("4 at 5.00, a receipt of 10 at 7.00, sold out, oversold, received again")
            << "4 20"
            << QStringList{"+ cj CJ1 2024-03-01 10 70", "+ xs XS1 2024-03-02 14 126", "+ xs XS2 2024-03-03 2 30",
                           "+ cj CJ2 2024-03-04 4 32"}
            << QStringList{"CJ1 4 20 14 6.428571 90", "XS1 14 90 0 6.428571 0", "lr XS1 36",
                           "XS2 0 0 -2 6.428571 -12.857142", "lr XS2 17.142858", "CJ2 -2 -12.857142 2 8 16",
                           "g_kc 2", "g_pjjj 8", "g_hyj 16"};
        // At zero stock the value is 0 but the cost of 12.665 is kept. The returned 2 pieces come
        // back at 25.33, which makes the profit -40 + 25.33 = -14.67.
        QTest::newRow("a return into no stock takes the kept cost")
            << ""
            << QStringList{"+ cj CJ1 2024-03-01 2 25.33", "+ xs XS1 2024-03-02 2 40", "+ xt XT1 2024-03-03 -2 -40"}
            << QStringList{"CJ1 0 0 2 12.665 25.33", "XS1 2 25.33 0 12.665 0", "lr XS1 14.67",
                           "XT1 0 0 2 12.665 25.33", "lr XT1 -14.67", "g_hyj 25.33"};
        // 7449.73 / 1080 rounds to 6.897898, and multiplying back would give 7449.72984. The value
        // is therefore the sum of the amounts, with the cost derived from it.
        QTest::newRow("a receipt onto 997 units adds exactly its amount")
            << "997 6879.3" << QStringList{"+ cj CJ1 2024-03-01 83 570.43"}
            << QStringList{"CJ1 997 6879.3 1080 6.897898 7449.73", "g_hyj 7449.73"};
        // The sale moves 3.333333 and leaves 6.666667; half of that is 3.3333335, which rounds up
        // to 3.333334. The next piece takes that amount out and leaves 3.333333. The last one
        // empties the stock, so the value ends at exactly 0.
        QTest::newRow("selling part moves value at value over stock")
            << "3 10" << QStringList{"+ xs XS1 2024-03-01 1 5", "+ ly LY1 2024-03-02 1 0", "+ pd PD1 2024-03-03 -1 0"}
            << QStringList{"XS1 3 10 2 3.333334 6.666667", "lr XS1 1.666667", "LY1 2 6.666667 1 3.333333 3.333333",
                           "PD1 1 3.333333 0 3.333333 0"};
        QTest::newRow("a back-dated sale leaves the later receipt's amount whole")
            << "4 20" << QStringList{"+ cj CJ1 2024-03-05 10 70", "+ xs XS1 2024-03-02 4 30"}
            << QStringList{"XS1 4 20 0 5 0", "lr XS1 10", "CJ1 0 0 10 7 70", "g_hyj 70"};
    }

    void stockValueFollowsTheMoney()
    {
        // QFETCH looks columns up by name in the running test's own data, so the shared body works
        // as long as both data methods keep the same column names and types.
        stockLedger();
    }

    // Approving and un-approving back-dated documents in any order leaves the
    // same ledger as recomputing every goods from its opening row.
    void ledgerIndependentOfApprovalOrder_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a failing order repeatable. The values are unsigned because the type
        // streamed into a row must match the column's type, which QFETCH also names.
        for (quint32 seed : {1u, 2u, 3u, 5u, 8u, 13u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void ledgerIndependentOfApprovalOrder()
    {
        QFETCH(quint32, seed);
        addOpening(kGoods, 10, 80);
        // The record must exist before addOpening(), which only updates it. G2 starts with 3
        // pieces at a cost of 10, next to G1 with 10 at 8.
        addGoods("G2", 0, 0);
        addOpening("G2", 3, 30);
        struct Line {
            const char *flag, *djh, *date, *goods;
            int qty;
            int amount;
        };
        // Documents of one or two lines; returns and rework stored negative.
        const QList<QList<Line>> docs{
            {{"cj", "CJ1", "2024-03-05", "G1", 10, 100}, {"cj", "CJ1", "2024-03-05", "G1", 4, 52}},
            {{"xs", "XS1", "2024-03-03", "G1", 5, 60}},
            {{"cj", "CJ2", "2024-03-09", "G1", 6, 45}, {"cj", "CJ2", "2024-03-09", "G2", 2, 31}},
            {{"ct", "CT1", "2024-03-07", "G1", -3, -30}},
            {{"xs", "XS2", "2024-03-05", "G2", 4, 80}},
            {{"sc", "SC1", "2024-03-02", "G2", 5, 40}},
            {{"xs", "XS3", "2024-03-08", "G1", 30, 400}},
            {{"cj", "CJ3", "2024-03-10", "G1", 20, 150}},
            {{"ly", "LY1", "2024-03-04", "G1", 3, 0}, {"xs", "LY1", "2024-03-04", "G2", 7, 70}},
            {{"xt", "XT1", "2024-03-06", "G2", -2, -23}},
        };
        QRandomGenerator rng(seed);
        QSet<int> approved;
        // Each step picks one document and switches it: approved if it was not, un-approved if it
        // was. The same document can so go in and out several times, while XS3 with its 30 pieces
        // can push G1 below zero in between.
        for (int step = 0; step < 40; ++step) {
            const int d = int(rng.bounded(quint32(docs.size())));
            if (approved.contains(d)) {
                // One call removes all lines of the document, so the lines of one entry in docs
                // must share their number.
                unapprove(QString::fromLatin1(docs[d].first().djh));
                approved.remove(d);
            } else {
                for (const Line &l : docs[d])
                    approve(l.flag, l.djh, l.date, l.qty, l.amount, l.goods);
                approved.insert(d);
            }
        }
        // Covers every column of the ledger rows and the stock, cost and value of the goods, so a
        // difference in any of them fails the comparison.
        const auto ledger = [this] {
            return snapshot("jxc_goodslist")
                + m_db.query("SELECT group_concat(g_sn || ' ' || g_kc || ' ' || g_pjjj || ' ' || g_hyj, '; ')"
                             " FROM jxc_goods WHERE g_sn <> '00000000'")
                      .value(0, 0)
                      .toString();
        };
        // Must be taken before the running figures are cleared below, because it is the only
        // record of what the step-by-step updates produced.
        const QString incremental = ledger();
        // Only dated rows are cleared. The opening rows keep their figures, as they are the
        // starting point that the rebuild works from.
        m_db.exec("UPDATE jxc_goodslist SET gl_sqsl = NULL, gl_sqje = NULL, gl_kc = NULL, gl_pjjj = NULL,"
                  " gl_kczje = NULL WHERE gl_kdrq <> ''");
        // With stock, cost and value at 0, a correct result can only come from the ledger rows and
        // not from what the goods record still held.
        m_db.exec("UPDATE jxc_goods SET g_kc = 0, g_pjjj = 0, g_hyj = 0");
        for (const QString &g : {kGoods, QStringLiteral("G2")})
            recomputeStockLedger(m_db, g, QString());
        QCOMPARE(incremental, ledger());
    }

    // Both goods use the document number CJ1 on the same day, so a recomputation that selected by
    // document alone would mix them. G2 must show 20 + 30 = 50 over 10 pieces after G1 has been
    // worked on as well.
    void stockLedgerLeavesOtherGoodsAlone()
    {
        addGoods("G2", 0, 0);
        addOpening("G2", 4, 20);
        approve("cj", "CJ1", "2024-03-01", 6, 30, "G2");
        addOpening(kGoods, 10, 80);
        approve("cj", "CJ1", "2024-03-01", 10, 100);
        QCOMPARE(running("CJ1", "G2"), QStringLiteral("4 20 10 5 50"));
        QCOMPARE(goodsKc("G2"), QStringLiteral("10"));
        QCOMPARE(running("CJ1"), QStringLiteral("10 80 20 9 180"));
    }

    // Only "0" and "1" are used as modes elsewhere in these tests; any other text is a programming
    // error and throws instead of being taken for one of the two.
    void stockLedgerRejectsUnknownFlag()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, updateKcPjjj(m_db, "CJ1", kGoods, "2"));
    }

    // A failure part-way through any recomputation leaves every running value as
    // it was, also inside a transaction the caller holds and goes on with.
    void failureLeavesLedgersAsTheyWere_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::newRow("stock ledger") << "stock";
        QTest::newRow("account ledger") << "account";
        QTest::newRow("payment difference") << "spread";
    }

    void failureLeavesLedgersAsTheyWere()
    {
        QFETCH(QString, routine);
        // All three fixtures are built whichever routine is tested, so the snapshots have real
        // rows in the stock, account and payment tables to compare.
        addOpening(kGoods, 10, 80);
        approve("cj", "CJ1", "2024-03-10", 10, 100);
        approve("xs", "XS1", "2024-03-12", 5, 60);
        addAccountRow("ghs", "2024-03-10", 0, 300, 100);
        addAccountRow("ghs", "2024-03-12", 0, 50, 0);
        m_db.exec("INSERT INTO jxc_jhd (gl_djh, j_yfje, j_sfje) VALUES ('CJ9', 151, 142)");
        for (int amount : {100, 50, 1})
            m_db.exec("INSERT INTO jxc_jhsp (gl_djh, g_sn, jh_sl, jh_dj, jh_zje) VALUES ('CJ9', 'G1', 1, ?, ?)",
                      {amount, amount});

        // A back-dated sale, a back-dated account row or a payment difference whose
        // last write (the goods, the supplier, the header) fails after the ledger
        // rows were rewritten.
        std::function<void()> run;
        QString failingTable;
        if (routine == "stock") {
            m_db.exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje)"
                      " VALUES ('xs', 'XS0', '2024-03-05', 'G1', 2, 20)");
            // The failing table is the one the routine writes last. If the trigger were on a table
            // written earlier, the routine would stop before it had changed anything worth
            // undoing.
            failingTable = "jxc_goods";
            run = [this] { updateKcPjjj(m_db, "XS0", kGoods, "0"); };
        } else if (routine == "account") {
            m_db.exec("INSERT INTO jxc_ysyfk (k_rq, k_yfje, k_type, k_ghskh) VALUES ('2024-03-01', 40, 'ghs', ?)",
                      {kParty});
            failingTable = "jxc_ghsxx";
            run = [this] { updateLjje(m_db, kParty, "ghs", "2024-03-01"); };
        } else {
            failingTable = "jxc_jhd";
            run = [this] { balanceCgJe(m_db, "CJ9", 151, 142, "0", "admin"); };
        }
        // In SQLite, RAISE(ABORT) undoes just the statement that failed and leaves the transaction
        // open, so the ledger rows already rewritten stay changed unless the routine takes them
        // back itself. The trigger is TEMP, so it belongs to this connection and not to the
        // database file.
        m_db.exec(QStringLiteral("CREATE TEMP TRIGGER fail_last BEFORE UPDATE ON %1"
                                 " BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(failingTable));
        const auto state = [this] {
            return snapshot("jxc_goodslist") + snapshot("jxc_goods") + snapshot("jxc_ysyfk") + snapshot("jxc_ghsxx")
                + snapshot("jxc_jhsp") + snapshot("jxc_jhd");
        };
        // Taken after the back-dated row was inserted, so that row belongs to the expected state
        // and only the routine's own writes are compared.
        const QString before = state();

        {
            // The caller's transaction is open while the routine fails. The routine may undo its
            // own work but not end this transaction, or the log row and the commit below would be
            // lost. The log table is not part of state(), so the row does not disturb the
            // comparison.
            Transaction callerTx(m_db);
            m_db.exec("INSERT INTO jxc_log (a_name, log_note) VALUES ('admin', 'caller')");
            QVERIFY_THROWS_EXCEPTION(DbError, run());
            // Compared before the commit, so the ledgers are seen to be restored inside the open
            // transaction.
            QCOMPARE(state(), before);
            callerTx.commit(); // the caller's own work survives
        }
        QCOMPARE(m_db.scalar("SELECT count(*) FROM jxc_log WHERE log_note = 'caller'").toInt(), 1);

        // Without the fault the same call goes through, and the ledgers agree again (cleanup).
        m_db.exec("DROP TRIGGER fail_last");
        // The sale XS0 was inserted directly and not through approve(), so its 2 pieces are taken
        // off the goods here. With them the ledger runs 10, 8, 18, 13: after the receipt 64 + 100
        // = 164, and XS1 leaves 164 less 45.555556 = 118.444444.
        if (routine == "stock")
            m_db.exec("UPDATE jxc_goods SET g_kc = g_kc - 2 WHERE g_sn = 'G1'");
        run();
        if (routine == "stock")
            QCOMPARE(running("XS1"), QStringLiteral("18 164 13 9.111111 118.444444"));
        else if (routine == "account")
            QCOMPARE(outstanding("ghs"), QStringLiteral("290"));
    }

    void recomputingOneGoodsAmongManyRows()
    {
        // 100,000 movement rows over 100 goods and a year of dates; ten of the
        // goods have records and are recomputed from their first row. Each
        // ends with the stock its own rows add up to, untouched by the others'
        // rows. (How fast this runs is measured in the benchmark, not here.)
        const int goodsCount = 100;
        const int measured = 10;
        // The count starts at 0 and stops at 9, giving P0 to P9 a record with stock 0. The
        // remaining goods exist only as ledger rows, which the check in cleanup() does not visit.
        m_db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                  " INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_pjjj) SELECT 'P' || i, 'P' || i, 0, 5 FROM n",
                  {measured - 1});
        // Row i belongs to goods i % 100, so each goods has 1,000 rows. The whole-number division
        // spreads them over days 0 to 364, keeping dates and ids in the same order. Every third
        // row is a sale, and each run of seven rows shares a document number.
        m_db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)"
                  " INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje)"
                  " SELECT CASE WHEN i % 3 = 0 THEN 'xs' ELSE 'cj' END, 'D' || (i / 7),"
                  " date('2023-01-01', '+' || (i * 365 / 100000) || ' days'), 'P' || (i % ?),"
                  " 1 + i % 4, (1 + i % 4) * (5 + i % 3) FROM n",
                  {goodsCount});
        for (int g = 0; g < measured; ++g) {
            const QString sn = QStringLiteral("P%1").arg(g);
            // The document of the goods' earliest row, so the recomputation has the entire chain
            // to rebuild. P7, for example, starts at row 7, which is document D1.
            const QString first =
                m_db.scalar("SELECT gl_djh FROM jxc_goodslist WHERE g_sn = ? ORDER BY gl_kdrq, id LIMIT 1", {sn})
                    .toString();
            updateKcPjjj(m_db, first, sn, "0");
            // Two cases are enough for the sum because only "xs" and "cj" rows were generated.
            const QString expected =
                m_db.scalar("SELECT sum(CASE WHEN gl_flag = 'xs' THEN -gl_sl ELSE gl_sl END) FROM jxc_goodslist"
                            " WHERE g_sn = ?",
                            {sn})
                    .toString();
            QCOMPARE(m_db.scalar("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {sn}).toString(), expected);
        }
    }

    // -------------------------------------------------------------- account ledger

    void accountLedger_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("steps"); // "add date qc yf sf", "del n" (n-th added row)
        QTest::addColumn<QStringList>("expected"); // balances in ledger order
        QTest::addColumn<QString>("outstandingAmount");

        QTest::newRow("opening balance then a purchase owing 300 paying 100")
            << "ghs" << QStringList{"add 2024-01-01 500 0 0", "add 2024-01-05 0 300 100"} << QStringList{"500", "700"}
            << "700";
        // Once the middle row is gone, the last one builds on the first: 500 + 50 = 550 in place
        // of 750.
        QTest::newRow("deleting a middle row re-chains the later rows")
            << "ghs" << QStringList{"add 2024-01-01 500 0 0", "add 2024-01-05 0 300 100", "add 2024-01-09 0 50 0", "del 2"}
            << QStringList{"500", "550"} << "550";
        // The row of the 3rd comes first with 10. The two of the 5th follow by id: 10 + 100 = 110,
        // then 110 - 30 = 80.
        QTest::newRow("same-date rows in id order")
            << "ghs" << QStringList{"add 2024-01-05 0 100 0", "add 2024-01-03 0 10 0", "add 2024-01-05 0 0 30"}
            << QStringList{"10", "110", "80"} << "80";
        QTest::newRow("back-dated customer row re-chains later rows")
            << "kh" << QStringList{"add 2024-01-10 0 200 0", "add 2024-01-02 0 50 20"} << QStringList{"30", "230"}
            << "230";
        QTest::newRow("deleting the only row clears the outstanding amount")
            << "kh" << QStringList{"add 2024-01-01 0 100.5 0", "del 1"} << QStringList{} << "0";
        // 0.1 + 0.2 - 0.3 must be exactly 0, which binary floating point would miss by a tiny
        // remainder.
        QTest::newRow("fractions add exactly")
            << "ghs" << QStringList{"add 2024-01-01 0 0.1 0", "add 2024-01-01 0 0.2 0", "add 2024-01-02 0 0 0.3"}
            << QStringList{"0.1", "0.3", "0"} << "0";
    }

    void accountLedger()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QString, outstandingAmount);
        // The supplier and the customer share the number 100001; the other kind's rows never count.
        const QString other = kind == "kh" ? "ghs" : "kh";
        // Added first and checked again at the end: its 1000 must neither enter the tested
        // balances nor be changed by them.
        addAccountRow(other, "2024-01-03", 1000, 0, 0);

        QVector<QPair<qlonglong, QString>> added;
        for (const QString &step : steps) {
            const QStringList w = step.split(' ');
            if (w[0] == "add") {
                added << qMakePair(addAccountRow(kind, w[1], Decimal::fromString(w[2]), Decimal::fromString(w[3]),
                                                 Decimal::fromString(w[4])),
                                   w[1]);
            } else {
                // The script counts from 1 over all added rows, deleted ones included. The date
                // was remembered when the row was added, because updateLjje() needs it as the
                // point to start from and the row itself is gone by then.
                const auto row = added.at(w[1].toInt() - 1);
                m_db.exec("DELETE FROM jxc_ysyfk WHERE id = ?", {row.first});
                updateLjje(m_db, kParty, kind, row.second);
            }
        }
        QCOMPARE(balances(kind), expected);
        QCOMPARE(outstanding(kind), outstandingAmount);
        QCOMPARE(outstanding(other), QStringLiteral("1000"));
    }

    void balanceAtDate_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("earlierThanId");
        QTest::addColumn<QString>("expected");
        // Rows 1..3 of supplier 100001 (balances 110, 10, 80 in ledger order 2, 1, 3).
        QTest::newRow("before the first row") << kParty << "2024-01-01" << "0" << "0";
        QTest::newRow("between rows") << kParty << "2024-01-04" << "0" << "10";
        QTest::newRow("same date: larger id last") << kParty << "2024-01-05" << "0" << "80";
        QTest::newRow("empty limit") << kParty << "2024-12-31" << "" << "80";
        // Of the two rows on the 5th, only id 1 lies below the limit, so its balance of 110 is the
        // answer and not the 80 of id 3. The limit is exclusive: with "1" no row is left and the
        // balance is 0.
        QTest::newRow("only rows below an id") << kParty << "2024-01-05" << "3" << "110";
        QTest::newRow("no row below the id") << kParty << "2024-01-05" << "1" << "0";
        QTest::newRow("party without rows") << "100002" << "2024-12-31" << "0" << "0";
    }

    void balanceAtDate()
    {
        QFETCH(QString, party);
        QFETCH(QString, date);
        QFETCH(QString, earlierThanId);
        QFETCH(QString, expected);
        // The data rows name ids, so the ids are checked as the rows go in. They are inserted out
        // of date order on purpose, which makes id order and ledger order differ.
        QCOMPARE(addAccountRow("ghs", "2024-01-05", 0, 100, 0), 1LL);
        QCOMPARE(addAccountRow("ghs", "2024-01-03", 0, 10, 0), 2LL);
        QCOMPARE(addAccountRow("ghs", "2024-01-05", 0, 0, 30), 3LL);
        // A customer row with the same number and a date between the others; counting it would add
        // 999 to the result.
        addAccountRow("kh", "2024-01-04", 0, 999, 0);
        QCOMPARE(getLjje(m_db, party, "ghs", earlierThanId, date), expected);
    }

    // ------------------------------------------------------------- approval guards

    void approvalGuard_data()
    {
        QTest::addColumn<QStringList>("stockTakings"); // "date status"
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        const QString pending = "还有未审核的库存盘点单，请先审核库存盘点单，\n\n在库存盘点单未审核之前不能审核任何单据！";
        const QString done = "在单据‘CJ140705010001’之后已做过盘点，\n\n在盘点日期之前不能审核任何单据！";
        QTest::newRow("pending stock-taking the next day") << QStringList{"2014-07-06 0"} << "2014-07-05" << pending;
        QTest::newRow("approved stock-taking the next day") << QStringList{"2014-07-06 1"} << "2014-07-05" << done;
        // Only a stock-taking dated after the document blocks it. One on the same day lets it
        // pass, whether or not it is approved does not matter to that rule's date limit.
        QTest::newRow("pending stock-taking the same day") << QStringList{"2014-07-05 0"} << "2014-07-05" << "ok";
        QTest::newRow("stock-takings before the date") << QStringList{"2014-07-04 0", "2014-07-01 1"} << "2014-07-05"
                                                        << "ok";
        // The pending one lies before the document and is ignored, so the refusal names the
        // approved one after it.
        QTest::newRow("earlier pending, later approved")
            << QStringList{"2014-07-01 0", "2014-07-06 1"} << "2014-07-05" << done;
        QTest::newRow("no stock-taking") << QStringList{} << "2014-07-05" << "ok";
    }

    void approvalGuard()
    {
        QFETCH(QStringList, stockTakings);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        int n = 0;
        for (const QString &pd : stockTakings) {
            const QStringList w = pd.split(' ');
            // Each document has a number of its own.
            m_db.exec("INSERT INTO jxc_kcpd (gl_djh, pd_rq, pd_status) VALUES (?, ?, ?)",
                      {QStringLiteral("PD%1").arg(++n), w[0], w[1].toInt()});
        }
        QCOMPARE(canCheckDj(m_db, "CJ140705010001", date), expected);
    }

    // A settlement of a year closes it and every year before it; the rows of
    // jxc_nj are its only mark, written per document kind.
    void settledYearGuard_data()
    {
        QTest::addColumn<QStringList>("settled");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("year");
        QTest::newRow("no settlement") << QStringList{} << "2014-07-05" << 0;
        QTest::newRow("the settled year") << QStringList{"2014"} << "2014-07-05" << 2014;
        QTest::newRow("its last day, with a time") << QStringList{"2014"} << "2014-12-31 23:59:59" << 2014;
        QTest::newRow("an earlier year") << QStringList{"2014"} << "2012-01-01" << 2012;
        QTest::newRow("the next year") << QStringList{"2014"} << "2015-01-01" << 0;
        // The latest settled year counts, not the one written last: 2014 closes 2013 although 2012
        // was added after it. The year returned is that of the document's date, not the settled
        // one.
        QTest::newRow("an earlier settlement after a later one") << QStringList{"2014", "2012"} << "2013-06-30"
                                                                 << 2013;
        // A date from which no year can be read gives 0, the same answer as an open year, and the
        // refusal text is then empty.
        QTest::newRow("empty date") << QStringList{"2014"} << "" << 0;
        QTest::newRow("malformed date") << QStringList{"2014"} << "20140705" << 0;
    }

    void settledYearGuard()
    {
        QFETCH(QStringList, settled);
        QFETCH(QString, date);
        QFETCH(int, year);
        // Two document kinds are written for a year, so the year is marked by more than one row
        // and must still be reported once.
        for (const QString &y : settled)
            for (const char *item : {"采购进货单", "商品销售单"})
                m_db.exec("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) VALUES "
                          "('2015-03-01', ?, ?, 0, 0, 0)",
                          {y, QString::fromUtf8(item)});
        QCOMPARE(settledYearOf(m_db, date), year);
        // Only the first ten characters of the date go into the message, so "2014-12-31 23:59:59"
        // is shown as 2014-12-31.
        QCOMPARE(settledYearRefusal(m_db, date),
                 year ? QStringLiteral("%1年已经做过年终结算，不能再审核、取消审核或登记日期为%2的单据！")
                            .arg(year)
                            .arg(date.left(10))
                      : QString());
    }

    void unApprovalGuard_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("stock-taking approved later, same date")
            << QStringList{"+ xs XS1 2014-07-05 2 20", "+ pd PD1 2014-07-05 -1 0"} << false;
        QTest::newRow("stock-taking approved later, later date")
            << QStringList{"+ xs XS1 2014-07-05 2 20", "+ pd PD1 2014-07-06 -1 0"} << false;
        // Two things must come together to block the un-approval: the stock-taking was approved
        // after the document and is not dated before it. Here the date is earlier, and in the next
        // row the order of approval is reversed, so both are allowed.
        QTest::newRow("stock-taking approved later, earlier date")
            << QStringList{"+ xs XS1 2014-07-05 2 20", "+ pd PD1 2014-07-04 -1 0"} << true;
        QTest::newRow("stock-taking approved before the document")
            << QStringList{"+ pd PD1 2014-07-06 -1 0", "+ xs XS1 2014-07-05 2 20"} << true;
        QTest::newRow("after the stock-taking is un-approved")
            << QStringList{"+ xs XS1 2014-07-05 2 20", "+ pd PD1 2014-07-06 -1 0", "- PD1"} << true;
        QTest::newRow("other documents only")
            << QStringList{"+ xs XS1 2014-07-05 2 20", "+ cj CJ1 2014-07-06 5 50"} << true;
    }

    void unApprovalGuard()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, allowed);
        addOpening(kGoods, 10, 80);
        for (const QString &step : steps)
            runStockStep(step);
        QCOMPARE(canUnCheckDj(m_db, "XS1"),
                 allowed ? QStringLiteral("ok")
                         : QStringLiteral("在此单据‘XS1’之后已做过库存盘点单，\n\n在库存盘点单之前的单据不能取消审核！"));
    }

    // -------------------------------------------------- payment-difference rule

    void paymentDifference_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QStringList>("lines");    // "qty amount [gift]" (price = amount / qty)
        QTest::addColumn<QStringList>("expected"); // "goods qty price amount" of every line after
        QTest::addColumn<QString>("header");       // "due paid" after

        // The difference is 9, or 3 for each line, but the last line holds only 1. It is left out
        // and the other two give 4.5 each: 95.5 and 45.5, with prices of 95.5 / 10 and 45.5 / 5.
        // The due amount in the header becomes the new sum of the lines, 142.
        QTest::newRow("spread: a share too big for a line goes to the others")
            << false << "0" << "151" << "142" << QStringList{"10 100", "5 50", "1 1"}
            << QStringList{"G1 10 9.55 95.5", "G1 5 9.1 45.5", "G1 1 1 1"} << "142 142";
        // A third of 10 is 3.333, which leaves 0.001 over. The largest line gives 3.334 and ends
        // at 36.666, so the three amounts add up to exactly 90.
        QTest::newRow("spread: the rounding remainder goes to the largest line")
            << false << "0" << "100" << "90" << QStringList{"3 30", "3 40", "3 30"}
            << QStringList{"G1 3 8.889 26.667", "G1 3 12.222 36.666", "G1 3 8.889 26.667"} << "90 90";
        QTest::newRow("spread: paid more than due raises the lines")
            << false << "0" << "100" << "110" << QStringList{"1 60", "2 40"}
            << QStringList{"G1 1 65 65", "G1 2 22.5 45"} << "110 110";
        QTest::newRow("spread: lines without quantity take no share")
            << false << "0" << "99" << "90" << QStringList{"1 100", "0 -1"}
            << QStringList{"G1 1 91 91", "G1 0 -1 -1"} << "90 90";
        QTest::newRow("spread: lines that together hold the difference go down to zero")
            << false << "0" << "151" << "0" << QStringList{"10 100", "5 50", "1 1"}
            << QStringList{"G1 10 0 0", "G1 5 0 0", "G1 1 0 0"} << "0 0";
        // The difference is 12. An equal share of 4 is more than a line of 3 holds, and the line
        // of 7 cannot take 12 alone. So the lines are emptied in turn: 7, then 3, and the last
        // gives the remaining 2 and keeps 1.
        QTest::newRow("spread: no equal share fits, the largest lines give first")
            << false << "0" << "13" << "1" << QStringList{"1 7", "1 3", "1 3"}
            << QStringList{"G1 1 0 0", "G1 1 0 0", "G1 1 1 1"} << "1 1";
        QTest::newRow("spread: the lines cannot hold the whole difference")
            << false << "0" << "20" << "0" << QStringList{"2 5", "1 3"}
            << QStringList{"G1 2 0 0", "G1 1 0 0"} << "0 0";
        // 26 has to be taken off: 20 and 6 are emptied and the line of 4 is not needed. The gift
        // keeps its 9, so the lines add up to 13, and that becomes the due amount while the paid
        // amount stays 4.
        QTest::newRow("spread: a sale's lines give largest first, gifts untouched")
            << true << "0" << "30" << "4" << QStringList{"1 20", "1 9 赠", "1 6", "1 4"}
            << QStringList{"G1 1 0 0", "G1 1 9 9", "G1 1 0 0", "G1 1 4 4"} << "13 4";
        QTest::newRow("spread: sale gift lines are left alone")
            << true << "0" << "170" << "160" << QStringList{"1 100", "1 20 赠", "2 50"}
            << QStringList{"G1 1 95 95", "G1 1 20 20", "G1 2 22.5 45"} << "160 160";
        QTest::newRow("spread: only gift lines changes nothing")
            << true << "0" << "20" << "10" << QStringList{"1 20 赠"} << QStringList{"G1 1 20 20"} << "20 10";
        // Mode "1" leaves lines and header alone and adds one line of paid less due, 150 - 151 =
        // -1. On the sale below, more was paid than due, so the line is +20.
        QTest::newRow("discount goods line on a purchase")
            << false << "1" << "151" << "150" << QStringList{"10 100", "5 50", "1 1"}
            << QStringList{"G1 10 10 100", "G1 5 10 50", "G1 1 1 1", "00000000 0 0 -1"} << "151 150";
        QTest::newRow("discount goods line on a sale")
            << true << "1" << "100" << "120" << QStringList{"2 100"} << QStringList{"G1 2 50 100", "00000000 0 0 20"}
            << "100 120";
        QTest::newRow("unknown mode changes nothing")
            << false << "2" << "151" << "142" << QStringList{"1 151"} << QStringList{"G1 1 151 151"} << "151 142";
    }

    void paymentDifference()
    {
        QFETCH(bool, sale);
        QFETCH(QString, mode);
        QFETCH(QString, due);
        QFETCH(QString, paid);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QFETCH(QString, header);
        const QString djh = sale ? "XS1" : "CJ1";
        const QString headerTable = sale ? "jxc_lsxsd" : "jxc_jhd";
        const QString lineTable = sale ? "jxc_lsxssp" : "jxc_jhsp";
        // Column prefixes of the line table and, below, of the header table. They are the same for
        // sales but differ for purchases, so they must not be swapped.
        const QString p = sale ? "ls" : "jh";
        const QString h = sale ? "ls" : "j";
        m_db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, %2_yfje, %2_sfje) VALUES (?, ?, ?)").arg(headerTable, h),
                  {djh, Decimal::fromString(due), Decimal::fromString(paid)});
        for (const QString &line : lines) {
            const QStringList w = line.split(' ');
            const Decimal qty = Decimal::fromString(w[0]);
            const Decimal amount = Decimal::fromString(w[1]);
            // A line without quantity has no unit price to derive, so the amount stands in for it:
            // "0 -1" is stored with price -1, which the expected text shows unchanged.
            const Decimal price = qty.isZero() ? amount : amount / qty;
            // Only the sales lines have the gift column t_zp, so its name and its placeholder are
            // put in together or not at all. The operator is "clerk", which keeps these lines
            // apart from a balancing line written by "admin".
            QString sql = QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2_sl, %2_dj, %2_zje, a_name%3)"
                                         " VALUES (?, 'G1', ?, ?, ?, 'clerk'%4)")
                              .arg(lineTable, p, sale ? ", t_zp" : "", sale ? ", ?" : "");
            QVariantList params{djh, qty, price, amount};
            if (sale)
                params << (w.size() > 2 ? w[2] : QString(""));
            m_db.exec(sql, params);
        }

        if (sale)
            balanceXsJe(m_db, djh, Decimal::fromString(due), Decimal::fromString(paid), mode, "admin");
        else
            balanceCgJe(m_db, djh, Decimal::fromString(due), Decimal::fromString(paid), mode, "admin");

        // In id order the original lines keep their places and a balancing line, inserted later,
        // comes last, as the expected lists have it.
        QStringList after;
        for (const auto &row : m_db.query(QStringLiteral("SELECT g_sn, %1_sl, %1_dj, %1_zje FROM %2 ORDER BY id")
                                              .arg(p, lineTable))
                                   .rows)
            after << QStringList{row.at(0).toString(), dec(row.at(1)), dec(row.at(2)), dec(row.at(3))}.join(' ');
        QCOMPARE(after, expected);
        // No condition is needed, as the fresh database holds just the one header inserted above.
        const ResultSet hdr =
            m_db.query(QStringLiteral("SELECT %1_yfje, %1_sfje FROM %2").arg(h, headerTable));
        QCOMPARE(dec(hdr.value(0, 0)) + ' ' + dec(hdr.value(0, 1)), header);

        if (mode == "1") {
            // The balancing line carries the operator and the fixed values of a discount line.
            const QString extra = sale ? ", ls_dzl, ls_zhje, t_zp" : "";
            const ResultSet d = m_db.query(
                QStringLiteral("SELECT a_name, t_ph%1 FROM %2 WHERE g_sn = '00000000'").arg(extra, lineTable));
            // Exactly one balancing line may exist; the texts below are read from row 0 and rely
            // on that.
            QCOMPARE(d.rowCount(), 1);
            QCOMPARE(d.text(0, "a_name"), QStringLiteral("admin"));
            QCOMPARE(d.text(0, "t_ph"), QString(""));
            if (sale) {
                QCOMPARE(dec(d.value(0, "ls_dzl")), QStringLiteral("1"));
                QCOMPARE(dec(d.value(0, "ls_zhje")), QStringLiteral("0"));
                QCOMPARE(d.text(0, "t_zp"), QString(""));
            }
        }
    }
};

// Runs with a core application and no window system, since nothing here needs a widget.
QTEST_GUILESS_MAIN(TstLedgers)
#include "tst_ledgers.moc"
