// The receivables and payables ledgers of a period: opening rows, period rows,
// forbidden parties, the party filter, and a summary of the parties with rows
// in the period whose last column is the period's net.
#include "accounts/accountLedgerLogic.h"
#include "accounts/registrationLogic.h"
#include "core/Comm.h"
#include "masterdata/partyLogic.h"
#include "tests/accounts/ledgerFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// The whole-year case starts on this same date, so each party's own 期初金额 row falls inside that
// period. Moving the date changes the rows that case expects.
const QDate kCreated(2024, 1, 1);

// Customers 甲 (100002), 乙 (100003) and the forbidden 丙 (100004), each with
// registrations, and a supplier 丁 (100002) with a payable.
struct Fixture {
    test::AccountSet set;
    Fixture()
    {
        Database &db = set.db();
        // The order of these calls decides the party numbers, which the registrations below and
        // the expected rows spell out as literals. Customers and suppliers are numbered
        // separately, so 甲 and 丁 both get 100002.
        for (const char *name : {"甲", "乙", "丙"})
            test::addFixtureParty(db, PartyKind::Customer, QString::fromUtf8(name), kCreated);
        test::addFixtureParty(db, PartyKind::Supplier, QStringLiteral("丁"), kCreated);
        const struct {
            RegistrationKind kind;
            const char *party;
            QDate date;
            int amount;
        } rows[] = {
            {RegistrationKind::Receivable, "100002", {2024, 2, 10}, 500},
            {RegistrationKind::Receipt, "100002", {2024, 3, 5}, 200},
            {RegistrationKind::Receivable, "100002", {2024, 3, 20}, 100},
            // Two rows on 乙's last date before March: the later one closes February.
            {RegistrationKind::Receivable, "100003", {2024, 2, 25}, 300},
            {RegistrationKind::Receipt, "100003", {2024, 2, 25}, 100},
            {RegistrationKind::Receivable, "100004", {2024, 3, 10}, 999},
            {RegistrationKind::Payable, "100002", {2024, 3, 15}, 70},
        };
        for (const auto &r : rows)
            addRegistration(db, r.kind, {QString::fromLatin1(r.party), r.date, Decimal(r.amount), QString()},
                            QStringLiteral("admin"), kCreated);
        // 丙's 999 falls on 10 March, inside several tested periods, so its absence from the
        // expected rows is due to this flag and not to a lack of business.
        setPartyForbid(db, PartyKind::Customer, QStringLiteral("100004"), true);
    }
    // Always binds customer parameters, so the SQL passed in must be built for customers too, with
    // its one-party flag matching whether a party is given.
    ResultSet run(const QString &sql, const QDate &from, const QDate &to, const QString &party)
    {
        return set.db().query(sql, accountLedgerParams(PartyKind::Customer, from, to, party));
    }
};

// The rows as "field|field|..." lines.
QStringList lines(const ResultSet &rs, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = rs.value(r, f);
            // Numbers go through Decimal so that the text compared does not depend on the type the
            // database hands back; dates and names are taken as they are.
            cells << (isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

} // namespace

// Each case builds its own Fixture, so no test sees rows written by another. The views are checked
// twice: against literal rows, and against each other and the balance stored on the party.
class TstAccountLedgerLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with views() by name and runs that slot once for each row. In the detail
    // column, dsort 1 marks the opening row of the period and 2 a row dated within it.
    void views_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QStringList>("detail");  // k_ghskh|name|k_rq|k_djtxt|k_qcje|k_yfje|k_sfje|k_ljje|dsort
        QTest::addColumn<QStringList>("summary"); // k_ghskh|name|yfje|sfje|wfje
        // 甲 opens with February's 500, then 500 - 200 = 300 and 300 + 100 = 400. 乙 opens with 300
        // - 100 = 200, the balance after the second row of 25 February; taking the first would
        // give 300.
        QTest::newRow("March: opening rows, the period's rows, the later of two rows of a date")
            << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QString()
            << QStringList{"100002|甲|2024-03-01|期初应收|500|0|0|500|1", "100002|甲|2024-03-05|收款|0|0|200|300|2",
                           "100002|甲|2024-03-20|增加应收款|0|100|0|400|2", "100003|乙|2024-03-01|期初应收|200|0|0|200|1"}
            // 乙 has a balance but no row in March: not in the summary; 甲's net
            // is March's alone, without February's 500.
            << QStringList{"100002|甲|100|200|-100"};
        // 甲's opening is the closing balance of March, 500 - 200 + 100 = 400. Both parties carry a
        // balance, yet the summary is empty because neither has a row in April.
        QTest::newRow("a period after every row: opening rows only")
            << QDate(2024, 4, 1) << QDate(2024, 4, 30) << QString()
            << QStringList{"100002|甲|2024-04-01|期初应收|400|0|0|400|1", "100003|乙|2024-04-01|期初应收|200|0|0|200|1"}
            << QStringList{};
        // Here the 期初金额 rows are ordinary rows of the period, with dsort 2 and zero amounts. The
        // nets now equal the closing balances: 600 - 200 = 400 for 甲 and 300 - 100 = 200 for 乙.
        QTest::newRow("the whole year: the parties' own opening rows, no opening row of the period")
            << QDate(2024, 1, 1) << QDate(2024, 12, 31) << QString()
            << QStringList{"100002|甲|2024-01-01|期初金额|0|0|0|0|2", "100002|甲|2024-02-10|增加应收款|0|500|0|500|2",
                           "100002|甲|2024-03-05|收款|0|0|200|300|2", "100002|甲|2024-03-20|增加应收款|0|100|0|400|2",
                           "100003|乙|2024-01-01|期初金额|0|0|0|0|2", "100003|乙|2024-02-25|增加应收款|0|300|0|300|2",
                           "100003|乙|2024-02-25|收款|0|0|100|200|2"}
            << QStringList{"100002|甲|600|200|400", "100003|乙|300|100|200"};
        QTest::newRow("one party") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QStringLiteral("100003")
                                   << QStringList{"100003|乙|2024-03-01|期初应收|200|0|0|200|1"}
                                   << QStringList{};
        // The period ends before the parties were created, so there is no earlier balance to open
        // with and not even a zero opening row is expected.
        QTest::newRow("before any row") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QString() << QStringList()
                                        << QStringList();
    }

    void views()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, party);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, summary);
        Fixture f;
        // The test is for null, not empty: the data rows pass QString() for all parties, while an
        // empty but non-null string would select the one-party SQL.
        const bool one = !party.isNull();
        // QCOMPARE returns from the slot on a mismatch, so the summary is compared only once the
        // detail agrees.
        QCOMPARE(lines(f.run(accountDetailSql(PartyKind::Customer, one), from, to, party),
                       {"k_ghskh", "kh_name", "k_rq", "k_djtxt", "k_qcje", "k_yfje", "k_sfje", "k_ljje", "dsort"}),
                 detail);
        QCOMPARE(lines(f.run(accountSummarySql(PartyKind::Customer, one), from, to, party),
                       {"k_ghskh", "kh_name", "yfje", "sfje", "wfje"}),
                 summary);
    }

    // The detail holds every field the print template reads, the shown ones first in their order.
    void detailFieldsForTheTemplate()
    {
        Fixture f;
        // Queried directly because run() is tied to customers. The period starts the day after 丁's
        // payable of 15 March, which leaves a single opening row of 70.
        const ResultSet rs = f.set.db().query(accountDetailSql(PartyKind::Supplier, false),
                                              accountLedgerParams(PartyKind::Supplier, QDate(2024, 3, 16),
                                                                  QDate(2024, 3, 31), QString()));
        const QStringList rest{"id", "a_name", "u_sn", "k_yhje", "k_type", "k_djlx", "k_flag", "dsort"};
        // Compares the whole column list, so a field added, dropped or moved in the SQL fails here
        // until the expected list is changed with it.
        QCOMPARE(rs.columns, accountDetailFields(PartyKind::Supplier) + rest);
        QCOMPARE(rs.columns.mid(0, 2), (QStringList{"k_ghskh", "ghs_name"}));
        // An opening row repeats 期初应付 in the payment, type and text fields, and its document
        // number is blank, hence the trailing separator.
        QCOMPARE(lines(rs, {"k_ghskh", "k_fkfs", "k_djlx", "k_djtxt", "k_ljje", "gl_djh"}),
                 QStringList{"100002|期初应付|期初应付|期初应付|70|"});
    }

    // Whatever the period, the summary holds the parties with rows in it and
    // their totals over the detail's rows of the period; over a party's whole
    // history its net is the outstanding amount.
    void summaryAgreesWithDetailAndOutstanding()
    {
        Fixture f;
        // The three starts cut the history differently. For 甲 the totals are 600|200|400 from
        // February, 100|200|-100 from 1 March, and 100|0|100 from 6 March, which leaves out the
        // receipt of the 5th.
        for (const QDate &from : {QDate(2024, 2, 1), QDate(2024, 3, 1), QDate(2024, 3, 6)}) {
            const QDate to(2024, 3, 31);
            const ResultSet d = f.run(accountDetailSql(PartyKind::Customer, false), from, to, QString());
            const ResultSet s = f.run(accountSummarySql(PartyKind::Customer, false), from, to, QString());
            QMap<QString, QStringList> sums; // party -> yfje, sfje, net over the period's rows
            for (int r = 0; r < d.rowCount(); ++r) {
                // Opening rows must not count: in March 乙 has nothing else, and including its row
                // would add a 0|0|0 entry for a party the summary leaves out.
                if (d.value(r, "dsort").toInt() != 2)
                    continue;
                const Decimal yf = Decimal::fromVariant(d.value(r, "k_yfje"));
                const Decimal sf = Decimal::fromVariant(d.value(r, "k_sfje"));
                // A reference into the map, so the assignment below updates the party's totals in
                // place. A new party starts as an empty list and needs its three zeros before they
                // are parsed.
                QStringList &t = sums[d.text(r, "k_ghskh")];
                if (t.isEmpty())
                    t = {"0", "0", "0"};
                t = {(Decimal::fromString(t[0]) + yf).toString(), (Decimal::fromString(t[1]) + sf).toString(),
                     (Decimal::fromString(t[2]) + yf - sf).toString()};
            }
            QStringList expected, got;
            // QMap iterates in key order, so this comparison also requires the summary to come
            // sorted by party number.
            for (auto it = sums.cbegin(); it != sums.cend(); ++it)
                expected << it.key() + '|' + it.value().join('|');
            for (const QString &l : lines(s, {"k_ghskh", "yfje", "sfje", "wfje"}))
                got << l;
            QCOMPARE(got, expected);
        }
        // This range covers all the registrations of the fixture, so nothing is carried in from
        // before it and the net must equal the balance stored in kh_lwje.
        const ResultSet s =
            f.run(accountSummarySql(PartyKind::Customer, false), QDate(2024, 1, 1), QDate(2030, 1, 1), QString());
        for (int r = 0; r < s.rowCount(); ++r)
            QCOMPARE(Decimal::fromVariant(s.value(r, "wfje")),
                     Decimal::fromVariant(f.set.db().scalar("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = ?",
                                                            {s.text(r, "k_ghskh")})));
    }
};

// The class is defined in a .cpp file, so the meta-object code for its Q_OBJECT comes from the
// .moc included after this; without that include the program does not link.
QTEST_MAIN(TstAccountLedgerLogic)
#include "tst_accountledger.moc"
