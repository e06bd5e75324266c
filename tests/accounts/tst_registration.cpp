// Registrations of receivables, receipts, payables and payments: the rows they
// write, the running balances after adding, moving and deleting them, the
// refusals, one transaction per change, and deleting a party with an amount.
#include "accounts/registrationLogic.h"
#include "core/Comm.h"
#include "core/ledgers.h"
#include "masterdata/partyLogic.h"
#include "tests/accounts/ledgerFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Runs the registration functions against a Fixture built anew in each test that needs a database,
// and reads the stored rows back with SQL. The Fixture's customer and supplier are created on
// kToday, so each ledger starts with an opening row of 2024-01-01 at balance 0. Tests then add,
// change or delete rows and compare the ledger text with the outstanding amount kept in the
// party's own table, which must agree. Refusals arrive in two ways: the refusal functions return a
// text, empty when the action is allowed, while a refused change throws DbError.
const QDate kToday(2024, 1, 1);

struct Fixture {
    test::AccountSet set;
    QString customer, supplier;
    Fixture()
    {
        customer = test::addFixtureParty(set.db(), PartyKind::Customer, QStringLiteral("华联超市"), kToday);
        supplier = test::addFixtureParty(set.db(), PartyKind::Supplier, QStringLiteral("宏达五金"), kToday);
    }
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }
    // The kind alone settles which party a registration belongs to, so a test can run all four
    // kinds without naming a customer or a supplier.
    QString partyOf(RegistrationKind kind) const
    {
        return registrationTraits(kind).party == PartyKind::Customer ? customer : supplier;
    }
    // The party's rows in ledger order as "date:balance", and its outstanding amount.
    QString ledger(PartyKind party, const QString &sn)
    {
        // The inner query sorts before group_concat joins, with id deciding between rows of one
        // date. k_type is needed beside the party number, because customers and suppliers are
        // numbered separately and may share a number.
        return value(QStringLiteral("SELECT group_concat(k_rq || ':' || k_ljje, ' ') FROM (SELECT k_rq, k_ljje FROM "
                                    "jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? ORDER BY k_rq, id)"),
                     {partyTraits(party).ledgerType, sn});
    }
    QString outstanding(PartyKind party, const QString &sn)
    {
        // Table and column names cannot be bound as parameters, so they come from the party's
        // traits through arg(); only the party number is bound.
        const PartyTraits &p = partyTraits(party);
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.field("lwje"), p.table, p.field("sn")),
                     {sn});
    }
};

// Finds the kind by comparing the code with each kind's djlx. An unknown code, such as a misspelt
// step, ends the whole test program through qFatal, which is why no return follows.
RegistrationKind kindOf(const QString &code)
{
    for (RegistrationKind k : {RegistrationKind::Receivable, RegistrationKind::Receipt, RegistrationKind::Payable,
                               RegistrationKind::Payment})
        if (registrationTraits(k).djlx == code)
            return k;
    qFatal("unknown registration kind");
}

} // namespace

class TstRegistrationLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no login state carries
    // over from one to the next.
    void init() { loginState().clear(); }

    // Each step: "YS|SK|YF|FK date amount" adds; "mod n date amount" changes the
    // n-th added row (0: the party's opening row, changed in its own kind's window);
    // "del n" deletes it. The party is the customer for YS/SK, the supplier for YF/FK.
    void balances_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("outstanding");
        // 0 + 500 = 500, then 500 - 800 = -300: a receipt may exceed what is owed, and the balance
        // simply turns negative.
        QTest::newRow("receipt larger than the balance")
            << QStringList{"YS 2024-03-01 500", "SK 2024-03-05 800"} << "2024-01-01:0 2024-03-01:500 2024-03-05:-300"
            << "-300";
        // The last step is dated before both earlier rows, so they must be recomputed: 100, then
        // 100 + 500 = 600, then 600 - 200 = 400.
        QTest::newRow("back-dated registration re-chains later rows")
            << QStringList{"YS 2024-03-10 500", "SK 2024-03-20 200", "YS 2024-02-01 100"}
            << "2024-01-01:0 2024-02-01:100 2024-03-10:600 2024-03-20:400" << "400";
        // Before the move the row of March 10 stands at 600. Once the 500 goes to March 20 it
        // drops to 100, and the moved row closes at 100 + 500 = 600.
        QTest::newRow("moved later: rows between lose its amount")
            << QStringList{"YS 2024-03-01 500", "YS 2024-03-10 100", "mod 1 2024-03-20 500"}
            << "2024-01-01:0 2024-03-10:100 2024-03-20:600" << "600";
        // The receipt passes in front of the receivable with its new amount: 0 - 80 = -80, then
        // -80 + 100 = 20.
        QTest::newRow("moved earlier, amount changed")
            << QStringList{"YS 2024-03-10 100", "SK 2024-03-20 50", "mod 2 2024-03-05 80"}
            << "2024-01-01:0 2024-03-05:-80 2024-03-10:20" << "20";
        QTest::newRow("deleted: later rows re-chained")
            << QStringList{"YS 2024-03-01 500", "SK 2024-03-05 200", "del 1"} << "2024-01-01:0 2024-03-05:-200"
            << "-200";
        // Both rows have one date, so the order they were added in decides: 500 first, then 500 -
        // 200 = 300.
        QTest::newRow("same date: the earlier row first")
            << QStringList{"YS 2024-03-01 500", "SK 2024-03-01 200"} << "2024-01-01:0 2024-03-01:500 2024-03-01:300"
            << "300";
        QTest::newRow("negative amount accepted") << QStringList{"YS 2024-03-01 -50"} << "2024-01-01:0 2024-03-01:-50"
                                                  << "-50";
        QTest::newRow("payable and payment")
            << QStringList{"YF 2024-03-01 1000.55", "FK 2024-03-02 400.05"}
            << "2024-01-01:0 2024-03-01:1000.55 2024-03-02:600.5" << "600.5";
        // The opening row keeps its date and takes 500, which lifts the later row from 100 to 500
        // + 100 = 600.
        QTest::newRow("opening row given an amount")
            << QStringList{"YS 2024-02-01 100", "mod 0 2024-01-01 500"} << "2024-01-01:500 2024-02-01:600" << "600";
        // Amounts as large as the dialog takes are read back and carried whole, not as
        // every digit of their doubles (999999999999.0599365234375).
        QTest::newRow("largest payables")
            << QStringList{"YF 2024-03-01 999999999999.06", "YF 2024-03-02 999999999999.99", "FK 2024-03-03 0.06"}
            << "2024-01-01:0 2024-03-01:999999999999.06 2024-03-02:1999999999999.05 2024-03-03:1999999999998.99"
            << "1999999999998.99";
    }

    // Plays the steps in order, then checks the final state in three places that must agree: the
    // running balances, the party's stored outstanding amount and latestBalance.
    void balances()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, ledger);
        QFETCH(QString, outstanding);
        Fixture f;
        // Follows the latest added row; "mod" and "del" leave it alone. A "mod 0" therefore means
        // the opening row of the party last added to, or the customer's if nothing was added yet.
        PartyKind party = PartyKind::Customer;
        // Ids in the order of adding, so step number n is ids[n - 1]. Deleting a row does not
        // shorten the list, which keeps the numbers of later steps valid.
        QVector<qint64> ids;
        for (const QString &step : steps) {
            const QStringList w = step.split(' ');
            if (w[0] == "mod" || w[0] == "del") {
                const int n = w[1].toInt();
                // The opening row is found by its text and ledger type, not by party number. That
                // works while Fixture has one such row per type; a second party of the same type
                // could make it pick the wrong one.
                const qint64 id = n == 0 ? f.value("SELECT id FROM jxc_ysyfk WHERE k_djtxt = '期初金额' AND k_type = ?",
                                                   {partyTraits(party).ledgerType})
                                               .toLongLong()
                                         : ids.at(n - 1);
                if (w[0] == "del") {
                    deleteRegistration(f.db(), id);
                } else {
                    // The kind is read from the stored row because the step does not give it. The
                    // opening row must carry one of the four codes as well, or kindOf ends the
                    // program.
                    const RegistrationKind kind = kindOf(f.value("SELECT k_djlx FROM jxc_ysyfk WHERE id = ?", {id}));
                    modifyRegistration(f.db(), kind, id,
                                       {QString(), QDate::fromString(w[2], Qt::ISODate), Decimal::fromString(w[3]),
                                        QString()},
                                       QStringLiteral("李四"));
                }
                // Without this, "mod" or "del" would reach kindOf below as if it were a kind's
                // code.
                continue;
            }
            const RegistrationKind kind = kindOf(w[0]);
            party = registrationTraits(kind).party;
            const QString djh = addRegistration(
                f.db(), kind,
                {f.partyOf(kind), QDate::fromString(w[1], Qt::ISODate), Decimal::fromString(w[2]), QString()},
                QStringLiteral("admin"), kToday);
            // addRegistration returns the document number, while changing and deleting take the
            // row id, so the id is looked up here.
            ids << f.value("SELECT id FROM jxc_ysyfk WHERE gl_djh = ?", {djh}).toLongLong();
        }
        const QString sn = party == PartyKind::Customer ? f.customer : f.supplier;
        QCOMPARE(f.ledger(party, sn), ledger);
        QCOMPARE(f.outstanding(party, sn), outstanding);
        // The result is optional and is dereferenced unchecked: every data row leaves at least the
        // opening row, so there is a balance to read.
        QCOMPARE(latestBalance(f.db(), party, sn)->toString(), outstanding);
    }

    void rowsOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("row"); // type|kind|text|payment|raised|lowered|flag
        QTest::addColumn<QString>("paymentAfterChange");
        QTest::addColumn<QString>("zero");
        // Kinds that raise the balance put 120.5 in k_yfje with flag 1; kinds that lower it put
        // the amount in k_sfje with flag -1. The amount itself stays positive in both.
        QTest::newRow("应收款登记") << int(RegistrationKind::Receivable) << "kh|YS|增加应收款|应收款|120.5|0|1"
                                    << "现金" << "应收款不能为0！";
        QTest::newRow("收款登记") << int(RegistrationKind::Receipt) << "kh|SK|收款||0|120.5|-1" << ""
                                  << "收款不能为0！";
        QTest::newRow("应付款登记") << int(RegistrationKind::Payable) << "ghs|YF|增加应付款|应付款|120.5|0|1"
                                    << "现金" << "应付款不能为0！";
        QTest::newRow("付款登记") << int(RegistrationKind::Payment) << "ghs|FK|付款||0|120.5|-1" << ""
                                  << "付款不能为0！";
    }

    void rowsOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, row);
        QFETCH(QString, zero);
        Fixture f;
        const auto k = RegistrationKind(kind);
        // An empty text means accepted. Only the zero amount is refused here, with each kind's own
        // wording; -0.01 passes.
        QCOMPARE(registrationRefusal(k, Decimal()), zero);
        QCOMPARE(registrationRefusal(k, Decimal::fromString("-0.01")), QString());

        // The registration date (May 6) and today's date (May 8) differ so that the checks can
        // tell them apart. The blanks around the note must be gone when it is read back.
        const QString djh = addRegistration(
            f.db(), k, {f.partyOf(k), QDate(2024, 5, 6), Decimal::fromString("120.5"), QStringLiteral("  月结  ")},
            QStringLiteral("admin"), QDate(2024, 5, 8));
        // Numbered by today's date, whatever the registration's date.
        QCOMPARE(djh, registrationTraits(k).djlx + "240508010001");
        // In SQL, joining anything with NULL gives NULL, so a single NULL column would blank the
        // whole text. The comparison thus also proves that an unused payment method is stored as
        // an empty string.
        const QString columns = "k_type || '|' || k_djlx || '|' || k_djtxt || '|' || k_fkfs || '|' || k_yfje || '|' || "
                                "k_sfje || '|' || k_flag";
        QCOMPARE(f.value("SELECT " + columns + " FROM jxc_ysyfk WHERE gl_djh = ?", {djh}), row);
        QCOMPARE(f.value("SELECT k_rq || '|' || k_note || '|' || a_name || '|' || k_qcje FROM jxc_ysyfk "
                         "WHERE gl_djh = ?",
                         {djh}),
                 QStringLiteral("2024-05-06|月结|admin|0"));

        // A change keeps party and number; receipts and payments lose their payment method.
        f.db().exec("UPDATE jxc_ysyfk SET k_fkfs = '现金' WHERE gl_djh = ?", {djh});
        const qint64 id = f.value("SELECT id FROM jxc_ysyfk WHERE gl_djh = ?", {djh}).toLongLong();
        // The party number passed here belongs to nobody in the fixture and must be ignored: the
        // row keeps its party, while date, amount and user name are replaced.
        modifyRegistration(f.db(), k, id, {QStringLiteral("999999"), QDate(2024, 5, 7), Decimal(80), QString()},
                           QStringLiteral("李四"));
        QFETCH(QString, paymentAfterChange);
        QCOMPARE(f.value("SELECT gl_djh || '|' || k_ghskh || '|' || k_fkfs || '|' || a_name || '|' || k_rq FROM "
                         "jxc_ysyfk WHERE id = ?",
                         {id}),
                 QStringList({djh, f.partyOf(k), paymentAfterChange, "李四", "2024-05-07"}).join('|'));
        // The amount reads back as 80 for all four kinds, although raising and lowering kinds
        // store it in different columns.
        RegistrationRow r;
        QVERIFY(readRegistration(f.db(), k, id, &r));
        QCOMPARE(r.amount, Decimal(80));
        QCOMPARE(r.partySn, f.partyOf(k));
    }

    // A failing balance recomputation leaves the ledger as it was.
    void eachChangeIsOneTransaction_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << "add";
        QTest::newRow("modify") << "modify";
        QTest::newRow("delete") << "delete";
    }

    // Makes the write of the outstanding amount fail in the middle of an add, a change or a
    // delete, and expects the ledger and that amount to be exactly as before.
    void eachChangeIsOneTransaction()
    {
        QFETCH(QString, change);
        Fixture f;
        const QString djh = addRegistration(f.db(), RegistrationKind::Receivable,
                                            {f.customer, QDate(2024, 2, 1), Decimal(300), QString()},
                                            QStringLiteral("admin"), kToday);
        const qint64 id = f.value("SELECT id FROM jxc_ysyfk WHERE gl_djh = ?", {djh}).toLongLong();
        // Covers every ledger row, not just the customer's, plus the customer's outstanding
        // amount. It queries anew at each call, so calling it before and after the failure
        // compares two states of the database.
        const auto snapshot = [&] {
            return f.value("SELECT group_concat(id || gl_djh || k_rq || k_yfje || k_ljje, ';') FROM jxc_ysyfk")
                + f.outstanding(PartyKind::Customer, f.customer);
        };
        const QString before = snapshot();
        // Created only after the first registration, which has to write kh_lwje itself.
        // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so rows
        // written earlier in the change disappear only if the registration code rolls back.
        f.db().exec("CREATE TRIGGER refuse BEFORE UPDATE OF kh_lwje ON jxc_khxx BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
        try {
            // Dated before the existing row of February 1, so a completed add would also have
            // changed that row's balance from 300 to 200.
            if (change == "add")
                addRegistration(f.db(), RegistrationKind::Receipt,
                                {f.customer, QDate(2024, 1, 15), Decimal(100), QString()}, QStringLiteral("admin"),
                                kToday);
            else if (change == "modify")
                modifyRegistration(f.db(), RegistrationKind::Receivable, id,
                                   {QString(), QDate(2024, 3, 1), Decimal(50), QString()}, QStringLiteral("admin"));
            else
                deleteRegistration(f.db(), id);
            QFAIL("the change went through");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains("磁盘已满"));
        }
        QCOMPARE(snapshot(), before);
        // A transaction left open would show here even when the rows look unchanged.
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // The party lists of the dialogs and panels: forbidden parties are not offered.
    // Nothing dated in a settled year (2024 here, and so every year before it) is
    // added, moved into or out of it, or deleted; the next year is open.
    void settledYearsAreClosed_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("refusedDate"); // empty: allowed
        QTest::newRow("add in the settled year") << "add 2024-12-31" << "2024-12-31";
        QTest::newRow("add in an earlier year") << "add 2023-05-01" << "2023-05-01";
        QTest::newRow("add in the next year") << "add 2025-01-01" << "";
        // In a "mod" step the first date finds the row and the second is its new date. The refusal
        // names whichever of the two lies in the settled year: here the old one, in the next row
        // the new one.
        QTest::newRow("change a row of the settled year") << "mod 2024-06-01 2025-02-01" << "2024-06-01";
        QTest::newRow("move a row into the settled year") << "mod 2025-03-01 2024-12-01" << "2024-12-01";
        QTest::newRow("change a row of the next year") << "mod 2025-03-01 2025-04-01" << "";
        QTest::newRow("delete a row of the settled year") << "del 2024-06-01" << "2024-06-01";
        QTest::newRow("delete a row of the next year") << "del 2025-03-01" << "";
    }
    void settledYearsAreClosed()
    {
        QFETCH(QString, step);
        QFETCH(QString, refusedDate);
        Fixture f;
        const auto add = [&](const QString &date) {
            return addRegistration(f.db(), RegistrationKind::Receivable,
                                   {f.customer, QDate::fromString(date, Qt::ISODate), Decimal(100), QString()}, "admin",
                                   kToday);
        };
        // Both rows must exist before the settlement is recorded below, since adding the one of
        // 2024 would be refused afterwards.
        add("2024-06-01");
        add("2025-03-01");
        // One jxc_nj row for 2024 is enough to close that year and, as the 2023 case shows, the
        // years before it.
        f.db().exec("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) "
                    "VALUES ('2025-01-10', '2024', '采购进货单', 0, 0, 0)");
        const QString before = f.ledger(PartyKind::Customer, f.customer);
        const QStringList w = step.split(' ');
        // The date picks the row, which is unambiguous because the opening row and the two added
        // ones all have different dates. An add has no row yet, and id 0 skips the row check
        // below.
        const qint64 id = w[0] == "add" ? 0
                                        : f.value("SELECT id FROM jxc_ysyfk WHERE k_djlx = 'YS' AND k_rq = ?", {w[1]})
                                              .toLongLong();
        // The year comes from the refused date, not from the settlement: 2023-05-01 is refused
        // with 2023 in the text although only 2024 was recorded.
        const QString refusal =
            refusedDate.isEmpty()
                ? QString()
                : QStringLiteral("%1年已经做过年终结算，不能再审核、取消审核或登记日期为%2的单据！")
                      .arg(refusedDate.left(4), refusedDate);
        // This check sees only the date the row has now. Moving a row from 2025-03-01 to
        // 2024-12-01 therefore gets no refusal here, and is refused only when modifyRegistration
        // is given the new date.
        if (id)
            QCOMPARE(registrationRowRefusal(f.db(), id), w[0] == "del" || w[1] == refusedDate ? refusal : QString());
        try {
            if (w[0] == "add")
                add(w[1]);
            else if (w[0] == "mod")
                modifyRegistration(f.db(), RegistrationKind::Receivable, id,
                                   {f.customer, QDate::fromString(w[2], Qt::ISODate), Decimal(70), QString()}, "admin");
            else
                deleteRegistration(f.db(), id);
            // Reached only when nothing was thrown, so the step must be one that is allowed, and
            // the ledger must really have changed.
            QVERIFY2(refusal.isEmpty(), "a settled year took a registration");
            QVERIFY(f.ledger(PartyKind::Customer, f.customer) != before);
        } catch (const DbError &e) {
            // An allowed step that throws fails here too, because its expected text is empty.
            QCOMPARE(e.message(), refusal);
            QCOMPARE(f.ledger(PartyKind::Customer, f.customer), before);
        }
    }

    void pickableParties()
    {
        Fixture f;
        setPartyForbid(f.db(), PartyKind::Customer, f.customer, true);
        const ResultSet rs = f.db().query(pickablePartiesSql(PartyKind::Customer));
        // With the fixture's customer forbidden, the built-in party is the only one left to offer.
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, "kh_sn"), kBuiltinPartySn);
        QCOMPARE(partyFilterFields(PartyKind::Supplier), (QStringList{"ghs_name", "ghs_jm", "ghs_sn"}));
        QCOMPARE(partyName(f.db(), PartyKind::Supplier, f.supplier), QStringLiteral("宏达五金"));
        // An unknown party has no balance at all, which is distinct from a balance of 0.
        QVERIFY(!latestBalance(f.db(), PartyKind::Customer, "999999").has_value());
    }

    // A party's opening row is no business while it carries nothing; once given an
    // amount, the party stays until its balance is back to 0.
    void partyWithAnOpeningAmount_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("opening row without an amount") << "" << "";
        QTest::newRow("opening amount owed") << "500" << "该客户已发生过业务，不能删除！";
        QTest::newRow("opening amount owed to the customer") << "-20" << "该客户已发生过业务，不能删除！";
    }

    void partyWithAnOpeningAmount()
    {
        QFETCH(QString, opening);
        QFETCH(QString, refusal);
        Fixture f;
        if (!opening.isEmpty()) {
            // No registration has been added, so the customer's only ledger row is its opening
            // row.
            const qint64 id = f.value("SELECT id FROM jxc_ysyfk WHERE k_ghskh = ? AND k_type = 'kh'", {f.customer})
                                  .toLongLong();
            modifyRegistration(f.db(), RegistrationKind::Receivable, id,
                               {QString(), kToday, Decimal::fromString(opening), QString()}, QStringLiteral("admin"));
        }
        // With no opening amount the refusal is empty and the customer may be deleted. Both 500
        // and -20 block it, so the sign of the amount does not matter.
        QCOMPARE(partyDeleteRefusal(f.db(), PartyKind::Customer, f.customer), refusal);
    }
};

// Supplies main(), which creates the application object and runs the private slots. The moc file
// has to be included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TstRegistrationLogic)
#include "tst_registration.moc"
