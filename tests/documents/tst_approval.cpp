// The document pattern's approval over every member: settlement and account
// rows of the members with a party, the discount that outlives an
// un-approval, refusals of documents whose party or goods is gone or whose
// year is settled, and the approval right of each member at logic level.
#include "app/documentMembers.h"
#include "core/Comm.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/invariants.h"
#include "tests/support/booksWriter.h"
#include "tests/support/documentFixture.h"

#include <QtTest>

#include <memory>

using namespace jxc;
using namespace jxc::test;

namespace {

// The day each saved document carries. Most approvals below run with the later date 2024-03-20, so
// a figure dated 2024-03-05 can only have come from the document itself.
const QDate kDay(2024, 3, 5);

// Finds a member by its caption, which lets the data rows name members in readable text. A caption
// that matches none ends the process through qFatal, so the return after it only completes the
// function.
DocKind kindOf(const QString &caption)
{
    for (const DocKindInfo *k : docKinds())
        if (k->caption == caption)
            return k->kind;
    qFatal("no member %s", qPrintable(caption));
    return DocKind::Cgjh;
}

} // namespace

// Approves and un-approves documents on a small set of books and reads the outcome straight from
// the tables. Several columns are joined into one text, so one comparison covers a whole row. The
// refusal tests take a snapshot of the tables before the call and compare it afterwards, which
// shows that a refusal left no partial write. Each slot ending in _data supplies the rows for the
// slot of the same name, and init() and cleanup() run around each row.
class TstApproval : public QObject {
    Q_OBJECT

    std::unique_ptr<DocumentFixture> f;
    // Built on the database of f, so it is declared after f and is released before it.
    std::unique_ptr<BooksWriter> books;

    // Usable only between init() and cleanup(), since f is empty outside them.
    Database &db() { return f->db(); }

    // Lines G1 6 x 10 and G2 2 x 20 (due 100) saved for the default party
    // (supplier, customer or department 100001) of `kind`.
    QString saveHundred(DocKind kind, int mode, const QString &paid, const QString &xsjgts)
    {
        // The lines come to 6 x 10 + 2 x 20 = 100. Under mode 0 the amount paid goes in with the
        // save, so paying 90 balances the document there. Under mode 1 no amount is passed, and a
        // part payment is set afterwards.
        const QString n = books->save(kind, kDay, {"G1 6 10", "G2 2 20"}, QStringLiteral("100001"),
                                      mode == 0 ? std::optional<Decimal>(Decimal::fromString(paid)) : std::nullopt,
                                      xsjgts);
        if (mode != 0 && paid != QLatin1String("100")) {
            // Mode 1 with a part paid: the amount paid as the entry tab leaves it.
            const DocKindInfo &k = docKind(kind);
            // The sign matches how the member stores its amounts: for a return, 90 paid is written
            // as -90. The update is keyed by the document number, so other documents keep their
            // figures.
            db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE gl_djh = ?").arg(k.headerTable, k.hPaid),
                      {(Decimal::fromString(paid) * Decimal(k.amountSign)).toVariant(), n});
        }
        // A refused save comes back as a text starting with '!' instead of a number, and is handed
        // on unchanged for the caller to check.
        return n;
    }

    // Reads the settlement columns as one text in the order due, paid, discount, mode. A member
    // without a discount column yields three fields, as in "-100 -90 1", against four in "90 90 10
    // 0". In SQL a NULL in one of the columns would make the whole text NULL.
    QString header(DocKind kind, const QString &number)
    {
        const DocKindInfo &k = docKind(kind);
        QStringList columns{k.hDue, k.hPaid};
        if (!k.hDiscount.isEmpty())
            columns << k.hDiscount;
        columns << k.hSettlement;
        return f->text(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ?")
                           .arg(columns.join(QStringLiteral(" || ' ' || ")), k.headerTable),
                       {number});
    }

    // The balance column is named after the account type, which is also what the account row
    // stores in k_type. This works only for members with a party table, and looks at party 100001
    // alone.
    QString balance(DocKind kind)
    {
        const DocKindInfo &k = docKind(kind);
        return f->text(QStringLiteral("SELECT %1_lwje FROM %2 WHERE %3 = '100001'")
                           .arg(k.accountType, k.partyTable, k.partySnColumn));
    }

private Q_SLOTS:
    // Runs once, before the first test saves or approves anything.
    void initTestCase() { registerDocumentLogic(); }

    void init()
    {
        // A new fixture for each data row, so document numbers, stock and balances never carry
        // over. That is why several queries below can do without a WHERE on the document.
        f = std::make_unique<DocumentFixture>();
        books = std::make_unique<BooksWriter>(f->db());
        // Both goods start with 100 in stock, the figure that the stock expectations count from.
        f->addGoods("G1", 100, 5);
        f->addGoods("G2", 100, 5);
    }

    void cleanup()
    {
        // The writer goes first, because it was made from the database that f owns.
        books.reset();
        f.reset();
    }

    // Settlement and account row of every member with a party: batch approval
    // with the stored amounts, and the approval dialog of the members that
    // have one; un-approval takes the row and the balance back.
    void settlementAndAccountRow_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("savedMode");
        QTest::addColumn<QString>("savedPaid");
        QTest::addColumn<QString>("xsjgts");
        QTest::addColumn<QString>("dialog");        // "paid mode", or empty for the batch approval
        // Mode 0 writes the shortfall off: 90 paid of 100 gives due 90, paid 90, discount 10. Mode
        // 1 leaves the due at 100 and the discount at 0.
        QTest::addColumn<QString>("header");        // due paid [discount] mode after approval
        // The third figure is what stays open on the account: 100 due less 90 paid leaves 10 under
        // mode 1, and 0 under mode 0 because the due itself was lowered.
        QTest::addColumn<QString>("account");       // k_yfje k_sfje k_ljje
        // With xsjgts "1" the discount becomes a line of its own, -10 for 90 paid of 100. With "0"
        // it is spread over the goods lines, so the sum here is 0 although the header shows a
        // discount.
        QTest::addColumn<QString>("discountLines"); // sum of the discount-goods lines
        QTest::addColumn<QString>("text");          // k_djtxt
        // Purchases and sales share the same expected figures, as both store positive amounts.
        // Only the text of the account row differs by member, and it gains a suffix when the
        // approval came through the dialog.
        for (const char *member : {"采购入库", "商品销售"}) {
            const QString m = QString::fromUtf8(member);
            const QString batch = m == QStringLiteral("采购入库") ? QStringLiteral("采购进货单") : QStringLiteral("商品销售单");
            const QString dialog = batch + QStringLiteral("审核");
            // Returns a pointer because a plain auto return would try to copy the test data
            // object. The rows below dereference it to stream their values in.
            const auto row = [&](const char *name) { return &QTest::newRow(qPrintable(m + QLatin1Char(' ') + name)); };
            *row("mode 0 saved with 90 of 100, batch")
                << m << 0 << "90" << "1" << "" << "90 90 10 0" << "90 90 0" << "-10" << batch;
            *row("mode 1 saved with 90 of 100, batch")
                << m << 1 << "90" << "1" << "" << "100 90 0 1" << "100 90 10" << "0" << batch;
            *row("dialog, mode 0, paid changed to 95")
                << m << 1 << "100" << "1" << "95 0" << "95 95 5 0" << "95 95 0" << "-5" << dialog;
            *row("dialog on a document balanced at its save")
                << m << 0 << "90" << "1" << "90 0" << "90 90 10 0" << "90 90 0" << "-10" << dialog;
            *row("dialog lowers the paid amount of a balanced document")
                << m << 0 << "90" << "1" << "85 0" << "85 85 15 0" << "85 85 0" << "-15" << dialog;
            *row("dialog, mode 1") << m << 0 << "100" << "1" << "80 1" << "100 80 0 1" << "100 80 20" << "0" << dialog;
            *row("dialog, mode 0, spread") << m << 1 << "100" << "0" << "96 0" << "96 96 4 0" << "96 96 0" << "0" << dialog;
        }
        // Returns keep their amounts negative and the remainder on the account (mode 1).
        QTest::newRow("采购退货 paid as due") << "采购退货" << 1 << "100" << "1" << "" << "-100 -100 1"
                                         << "-100 -100 0" << "0" << "采购退货单";
        // The remainder is also negative: -100 less -90 leaves -10 on the account. The expected
        // header has three fields, since returns have no discount column.
        QTest::newRow("采购退货 paid 90 of 100") << "采购退货" << 1 << "90" << "1" << "" << "-100 -90 1"
                                             << "-100 -90 -10" << "0" << "采购退货单";
        QTest::newRow("顾客退货 paid as due") << "顾客退货" << 1 << "100" << "1" << "" << "-100 -100 1"
                                         << "-100 -100 0" << "0" << "顾客退货单";
        // The same figures as for the supplier return, but read from the customer's balance.
        QTest::newRow("顾客退货 refunded 90 of 100") << "顾客退货" << 1 << "90" << "1" << "" << "-100 -90 1"
                                                << "-100 -90 -10" << "0" << "顾客退货单";
    }

    void settlementAndAccountRow()
    {
        QFETCH(QString, member);
        QFETCH(int, savedMode);
        QFETCH(QString, savedPaid);
        QFETCH(QString, xsjgts);
        QFETCH(QString, dialog);
        QFETCH(QString, header);
        QFETCH(QString, account);
        QFETCH(QString, discountLines);
        QFETCH(QString, text);
        const DocKind kind = kindOf(member);
        const DocKindInfo &k = docKind(kind);
        const QString n = saveHundred(kind, savedMode, savedPaid, xsjgts);
        // A refused save would otherwise pass its '!' text on as a document number and fail later
        // with a misleading message.
        QVERIFY2(!n.startsWith('!'), qPrintable(n));
        // The spreading choice is given again at approval, because a dialog that changes the paid
        // amount makes the approval work out the discount anew.
        ApproveOptions o = books->options(QDate(2024, 3, 20), xsjgts);
        if (!dialog.isEmpty()) {
            // The dialog text holds the amount paid and the mode, so "95 0" means 95 paid under
            // mode 0. The note has blanks around it on purpose: the checks below expect it
            // trimmed.
            const QStringList d = dialog.split(' ');
            o.dialog = ApprovalDialogValues{Decimal::fromString(d[0]), d[1].toInt(), QStringLiteral(" 改过的备注 ")};
        }
        const ActionResult r = approveDocument(db(), kind, n, o);
        QVERIFY2(r.done, qPrintable(r.refusal));
        // The fetched value named header hides the method, hence the explicit this.
        QCOMPARE(this->header(kind, n), header);
        QCOMPARE(f->text("SELECT k_yfje || ' ' || k_sfje || ' ' || k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {n}), account);
        // The expected date is the document's own 2024-03-05, not the approval date of 2024-03-20,
        // so the account row belongs to the day of the document.
        QCOMPARE(f->text("SELECT k_ghskh || ' ' || k_type || ' ' || k_djlx || ' ' || k_djtxt || ' ' || k_rq || ' ' || a_name"
                         " FROM jxc_ysyfk WHERE gl_djh = ?",
                         {n}),
                 QStringList({"100001", k.accountType, k.accountRowKind, text, "2024-03-05", "admin"}).join(' '));
        // Goods number 00000000 marks the discount line. Without such a line the sum is NULL,
        // which coalesce turns into the expected 0.
        QCOMPARE(f->text(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2 WHERE g_sn = '00000000'")
                             .arg(k.lAmount, k.lineTable)),
                 discountLines);
        // This is the party's only account row, so its balance must equal the open amount, the
        // third field of the account text.
        QCOMPARE(balance(kind), account.section(' ', 2, 2));
        if (!dialog.isEmpty()) {
            // A note typed in the dialog must reach both the document and its account row.
            QCOMPARE(f->text(QStringLiteral("SELECT %1 FROM %2").arg(k.hNote, k.headerTable)), QStringLiteral("改过的备注"));
            QCOMPARE(f->text("SELECT k_note FROM jxc_ysyfk"), QStringLiteral("改过的备注"));
        }
        // The lines add up to what was paid whenever mode 0 balanced them.
        if (k.features.settlement && header.endsWith(QLatin1String(" 0")))
            QCOMPARE(f->text(QStringLiteral("SELECT sum(%1) FROM %2").arg(k.lAmount, k.lineTable)),
                     header.section(' ', 1, 1));
        // Every line has its movement row, the discount-goods line too, with the document's note.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {n}),
                 f->text(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ?").arg(k.lineTable), {n}));
        // Exactly one distinct note means the movement rows agree. count(DISTINCT) skips NULL, so
        // rows that all lacked a note would give 0 and fail.
        QCOMPARE(f->text("SELECT count(DISTINCT gl_note) FROM jxc_goodslist WHERE gl_djh = ?", {n}), QStringLiteral("1"));

        // Un-approval has to remove the account row itself. A second row with the opposite amounts
        // would also bring the balance to 0, but would fail the count.
        QVERIFY(unapproveDocument(db(), kind, n, o).done);
        QCOMPARE(f->text("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {n}), QStringLiteral("0"));
        QCOMPARE(balance(kind), QStringLiteral("0"));
    }

    // A document approved under settlement mode 0 keeps its discount when it
    // is un-approved and approved again, by the batch or through the dialog
    // with the amount paid it shows; the account row is the same again.
    void reapprovalKeepsDiscount_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("dialog");
        for (const char *member : {"采购入库", "商品销售"})
            for (const bool dialog : {false, true})
                QTest::newRow(qPrintable(QString::fromUtf8(member) + (dialog ? " dialog" : " batch")))
                    << QString::fromUtf8(member) << dialog;
    }

    void reapprovalKeepsDiscount()
    {
        QFETCH(QString, member);
        QFETCH(bool, dialog);
        const DocKind kind = kindOf(member);
        // Mode 0 with 99 paid of 100 is balanced at the save, so the document already holds a due
        // of 99 and a discount of 1 before its first approval.
        const QString n = saveHundred(kind, 0, QStringLiteral("99"), QStringLiteral("1"));
        ApproveOptions o = books->options(QDate(2024, 3, 20));
        QVERIFY(approveDocument(db(), kind, n, o).done);
        QCOMPARE(header(kind, n), QStringLiteral("99 99 1 0"));
        QVERIFY(unapproveDocument(db(), kind, n, o).done);
        // The dialog repeats the 99 that is now both due and paid. A discount worked out from
        // those two alone would be 0, so this checks that the earlier 1 is kept.
        if (dialog)
            o.dialog = ApprovalDialogValues{Decimal(99), 0, QString()};
        QVERIFY(approveDocument(db(), kind, n, o).done);
        QCOMPARE(header(kind, n), QStringLiteral("99 99 1 0"));
        QCOMPARE(f->text("SELECT k_yfje || ' ' || k_sfje || ' ' || k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {n}),
                 QStringLiteral("99 99 0"));
        const DocKindInfo &k = docKind(kind);
        // One line of -1 shows that the second approval neither dropped the discount line nor
        // added another, which would read "2 -2".
        QCOMPARE(f->text(QStringLiteral("SELECT count(*) || ' ' || sum(%1) FROM %2 WHERE g_sn = '00000000'")
                             .arg(k.lAmount, k.lineTable)),
                 QStringLiteral("1 -1"));
    }

    // Approving and un-approving write each goods row once, its figures, counter,
    // last price and supplier together; a goods on two lines counts twice and
    // keeps the later line's price.
    void eachGoodsRowWrittenOnce_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("approved");   // G1's counter, last price, supplier, stock; G2's counter
        QTest::addColumn<QString>("unapproved");
        // G1 is on two lines, so its counter is 2, its last price is the later 12, and its stock
        // is 100 + 6 + 1 = 107. Un-approval takes back the counter and the stock but leaves the
        // last price and the supplier.
        QTest::newRow("purchase") << "采购入库" << "2 12 100001 107 1" << "0 12 100001 100 0";
        // The sale takes 6 + 1 from stock, giving 93, and its prices of 10 and 12 do not reach the
        // last price, which stays 0.
        QTest::newRow("sale") << "商品销售" << "2 0 100001 93 1" << "0 0 100001 100 0";
    }

    void eachGoodsRowWrittenOnce()
    {
        QFETCH(QString, member);
        QFETCH(QString, approved);
        QFETCH(QString, unapproved);
        const DocKind kind = kindOf(member);
        // Purchases and sales count in different columns. The two-way choice is enough because the
        // data rows hold only these two members.
        const QString counter = kind == DocKind::Cgjh ? QStringLiteral("g_cgpl") : QStringLiteral("g_xspl");
        const QString n = books->save(kind, kDay, {"G1 6 10", "G2 1 20", "G1 1 12"}, QStringLiteral("100001"),
                                      std::nullopt, QStringLiteral("0"));
        // Created after the save, so only the writes of approval and un-approval are recorded.
        // Temporary objects belong to this connection and leave the stored schema alone.
        db().exec("CREATE TEMP TABLE written (g_sn TEXT)");
        // The trigger fires once for each updated row, even if the values stay the same, so a
        // needless second write is caught too.
        db().exec("CREATE TEMP TRIGGER count_writes AFTER UPDATE ON jxc_goods"
                  " BEGIN INSERT INTO written VALUES (new.g_sn); END");
        // Gives G1's counter, last price, supplier and stock, then G2's counter. An empty supplier
        // shows as '-', so its place in the text is never blank.
        const auto state = [&] {
            return f->text(QStringLiteral("SELECT coalesce(%1, 0) || ' ' || g_scjj || ' ' || coalesce(nullif(ghs_sn, ''), '-')"
                                          " || ' ' || g_kc FROM jxc_goods WHERE g_sn = 'G1'")
                               .arg(counter))
                + QLatin1Char(' ')
                + f->text(QStringLiteral("SELECT coalesce(%1, 0) FROM jxc_goods WHERE g_sn = 'G2'").arg(counter));
        };
        // Lists each goods with its number of writes. One update per document line would give
        // G1:2, since G1 is on two lines.
        const QString writes = QStringLiteral("SELECT group_concat(g_sn || ':' || c) FROM"
                                              " (SELECT g_sn, count(*) AS c FROM written GROUP BY g_sn ORDER BY g_sn)");
        const ApproveOptions o = books->options(kDay);
        QVERIFY(approveDocument(db(), kind, n, o).done);
        QCOMPARE(state(), approved);
        QCOMPARE(f->text(writes), QStringLiteral("G1:1,G2:1"));
        // Empties the tally so that un-approval is counted from zero.
        db().exec("DELETE FROM written");
        QVERIFY(unapproveDocument(db(), kind, n, o).done);
        QCOMPARE(state(), unapproved);
        QCOMPARE(f->text(writes), QStringLiteral("G1:1,G2:1"));
        db().exec("DROP TRIGGER count_writes");
    }

    // Approval refuses a document whose party or goods no longer exists, and
    // writes nothing.
    void refusesWhatWasDeleted_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("deleted"); // "party" or "goods"
        QTest::addColumn<QString>("refusal"); // %1: the number
        QTest::newRow("采购入库 supplier") << "采购入库" << "party" << "单据‘%1’的供货商‘100001’已不存在，不能审核！";
        QTest::newRow("采购退货 supplier") << "采购退货" << "party" << "单据‘%1’的供货商‘100001’已不存在，不能审核！";
        QTest::newRow("商品销售 customer") << "商品销售" << "party" << "单据‘%1’的客户‘100001’已不存在，不能审核！";
        QTest::newRow("顾客退货 customer") << "顾客退货" << "party" << "单据‘%1’的客户‘100001’已不存在，不能审核！";
        // Every member has goods lines, but only the four above are tested for a missing party.
        // The goods removed is G2, on the second line, so nothing may remain written for G1 when
        // the refusal comes.
        for (const DocKindInfo *k : docKinds())
            QTest::newRow(qPrintable(k->caption + QStringLiteral(" goods")))
                << k->caption << "goods" << "单据‘%1’中的商品‘G2’已不存在，不能审核！";
    }

    void refusesWhatWasDeleted()
    {
        QFETCH(QString, member);
        QFETCH(QString, deleted);
        QFETCH(QString, refusal);
        const DocKind kind = kindOf(member);
        const DocKindInfo &k = docKind(kind);
        // Kcpd is saved without a party or an amount paid, so it cannot go through saveHundred().
        const QString n = kind == DocKind::Kcpd ? books->save(kind, kDay, {"G1 6 100", "G2 2 100"})
                                                : saveHundred(kind, 1, QStringLiteral("100"), QStringLiteral("1"));
        QVERIFY2(!n.startsWith('!'), qPrintable(n));
        // The row is deleted directly in its table after the save, which leaves a pending document
        // pointing at something that is gone.
        if (deleted == QLatin1String("party"))
            db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = '100001'").arg(k.partyTable, k.partySnColumn));
        else
            db().exec("DELETE FROM jxc_goods WHERE g_sn = 'G2'");
        // Taken after the deletion, so a difference can only come from the approval. The log table
        // is included: a refused approval must not leave an entry there either.
        const QString before = f->snapshot({k.headerTable, k.lineTable, "jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_log"});
        const ActionResult r = approveDocument(db(), kind, n, books->options(QDate(2024, 3, 20)));
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal.arg(n));
        QCOMPARE(f->snapshot({k.headerTable, k.lineTable, "jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_log"}), before);
    }

    // Nothing dated in a settled year is approved or un-approved, by any
    // member; the refusal names the year, and a later year is open.
    void settledYear_data()
    {
        QTest::addColumn<QString>("member");
        for (const DocKindInfo *k : docKinds())
            QTest::newRow(qPrintable(k->caption)) << k->caption;
    }

    void settledYear()
    {
        QFETCH(QString, member);
        const DocKind kind = kindOf(member);
        const DocKindInfo &k = docKind(kind);
        // Returns the number, or '!' and the refusal when the save is turned down. The last use
        // below relies on that second form.
        const auto save = [&](const QString &goods) {
            return kind == DocKind::Kcpd ? books->save(kind, kDay, {goods + " 6 100"})
                                         : books->save(kind, kDay, {goods + " 6 10"});
        };
        // One document to un-approve and one to approve, on different goods. Both must exist
        // before the year is settled, because afterwards a save with this date is refused.
        const QString approved = save(QStringLiteral("G1"));
        const QString pending = save(QStringLiteral("G2"));
        QVERIFY(approveDocument(db(), kind, approved, books->options(QDate(2024, 3, 20))).done);
        // Marks 2024 as settled.
        db().exec("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je)"
                  " VALUES ('2025-01-05', '2024', '年终结算', 0, 0, 0)");
        const QStringList tables{k.headerTable, k.lineTable, "jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_log"};
        const QString before = f->snapshot(tables);
        // The expected text comes from the shared check itself. Testing that it names the year
        // makes sure the comparisons below are not made against an empty text.
        const QString refusal = settledYearRefusal(db(), QStringLiteral("2024-03-05"));
        QVERIFY(refusal.contains(QStringLiteral("2024年")));
        // The approval date lies in 2025, which is open, so the refusal must follow from the
        // document's own date.
        ActionResult r = approveDocument(db(), kind, pending, books->options(QDate(2025, 2, 1)));
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal);
        r = unapproveDocument(db(), kind, approved, books->options(QDate(2025, 2, 1)));
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal);
        // Nor is a document dated in the settled year saved.
        QCOMPARE(save(QStringLiteral("G1")), QLatin1Char('!') + refusal);
        QCOMPARE(f->snapshot(tables), before);
        // Moving the settlement back to 2023 puts the document in a later year, and the same
        // un-approval that was just refused now succeeds.
        db().exec("UPDATE jxc_nj SET nj_year = '2023'");
        QVERIFY(unapproveDocument(db(), kind, approved, books->options(QDate(2025, 2, 1))).done);
    }

    // A batch goes on past a document whose figures overflow: that one is refused on its own,
    // named, with nothing of it written; the other is approved and the books stay sound.
    void batchGoesOnPastAnOverflow()
    {
        // The quantity is accepted at the save and overflows only at approval. It stands first in
        // the batch, so the valid document is reached only if the batch continues after the
        // failure.
        const QString huge = books->save(DocKind::Kcpd, kDay, {"G1 9000000000000 100"});
        const QString valid = books->save(DocKind::Kcpd, kDay, {"G2 90 100"});
        const BatchResult batch =
            approveDocuments(db(), DocKind::Kcpd, {huge, valid}, books->options(QDate(2024, 3, 20)));
        QCOMPARE(batch.done, QStringList{valid});
        QCOMPARE(batch.failed.size(), 1);
        QCOMPARE(batch.failed.first().first, huge);
        // A failed entry pairs the number with its reason, and the message puts the number in
        // front.
        QVERIFY2(batch.message().startsWith(QStringLiteral("单据‘%1’：数值超出范围").arg(huge)), qPrintable(batch.message()));
        // Status 0 is still pending and 1 is approved, so only the valid document changed state.
        QCOMPARE(f->text("SELECT group_concat(gl_djh || ' ' || pd_status, ',') FROM jxc_kcpd ORDER BY gl_djh"),
                 QStringList({huge + " 0", valid + " 1"}).join(','));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {huge}), QStringLiteral("0"));
        // An empty list means no invariant was found broken.
        QCOMPARE(checkInvariants(db()), QStringList());
    }

    // Each member's approval right, wherever approval is asked for: one
    // document, a batch, and un-approval; an operator of a role with every
    // other right is refused and nothing changes.
    void approvalRight_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("refusal");
        for (const DocKindInfo *k : docKinds())
            QTest::newRow(qPrintable(k->caption)) << k->caption << QStringLiteral("您没有权限进行%1审核！").arg(k->caption);
    }

    void approvalRight()
    {
        QFETCH(QString, member);
        QFETCH(QString, refusal);
        const DocKind kind = kindOf(member);
        const DocKindInfo &k = docKind(kind);
        // Every right of every group except this member's approval right.
        QString rights(20, QLatin1Char('1'));
        // Rights are numbered from 1 while the text is indexed from 0, so right 5 would be the
        // character at index 4.
        rights[k.approveRight - 1] = QLatin1Char('0');
        const QString all(20, QLatin1Char('1'));
        // The text with the missing right goes only into the column of the member's own group; the
        // other groups get full rights, apart from rcgl, which is left empty. A refusal can
        // therefore only come from the approval right.
        db().exec("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz)"
                  " VALUES ('100009', '录入员', ?, ?, ?, ?, ?, '', ?)",
                  {k.rightsGroup == "cggl" ? rights : all, k.rightsGroup == "xsgl" ? rights : all,
                   k.rightsGroup == "kcgl" ? rights : all, all, all, all});
        ApproveOptions clerk = books->options(QDate(2024, 3, 20));
        clerk.roleSn = QStringLiteral("100009");
        // The check returns the refusal text, or an empty text when the role may approve.
        QCOMPARE(approvalRightRefusal(db(), kind, clerk.roleSn), refusal);
        QCOMPARE(approvalRightRefusal(db(), kind, kAdminRole), QString());

        // Both states are needed: a pending document for the approval calls and an approved one
        // for un-approval. The second is approved with the ordinary options, not the clerk's.
        const QString pending = kind == DocKind::Kcpd ? books->save(kind, kDay, {"G1 6 100"})
                                                      : saveHundred(kind, 1, QStringLiteral("100"), QStringLiteral("1"));
        const QString approved = kind == DocKind::Kcpd ? books->save(kind, kDay, {"G2 3 100"})
                                                       : saveHundred(kind, 1, QStringLiteral("100"), QStringLiteral("1"));
        QVERIFY(approveDocument(db(), kind, approved, books->options(QDate(2024, 3, 20))).done);
        const QStringList tables{k.headerTable, k.lineTable, "jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_log"};
        const QString before = f->snapshot(tables);

        ActionResult r = approveDocument(db(), kind, pending, clerk);
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal);
        // Approval with dialog values must be refused in the same way as approval without them.
        clerk.dialog = ApprovalDialogValues{Decimal(100), 1, QString()};
        QCOMPARE(approveDocument(db(), kind, pending, clerk).refusal, refusal);
        // Cleared so that the batch runs without dialog values.
        clerk.dialog.reset();
        // The batch mixes a pending and an already approved document, and both must fail for the
        // missing right, not for their state.
        const BatchResult batch = approveDocuments(db(), kind, {pending, approved}, clerk);
        QVERIFY(batch.done.isEmpty());
        QCOMPARE(batch.failed.size(), 2);
        // Two documents failed, yet the message is the refusal once, without numbers or
        // repetition.
        QCOMPARE(batch.message(), refusal);
        r = unapproveDocument(db(), kind, approved, clerk);
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(unapproveDocuments(db(), kind, {approved}, clerk).message(), refusal);
        QCOMPARE(f->snapshot(tables), before);
    }

    // A pending document's lines are changed, added to and deleted, and the document
    // deleted, only by an operator with the member's approval right, whatever window asks.
    void pendingEditsNeedTheApprovalRight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        for (DocKind kind : {DocKind::Cgjh, DocKind::Spxs, DocKind::Bmly})
            for (const char *action : {"modify line", "delete line", "add picks", "delete document"})
                QTest::newRow(qPrintable(docKind(kind).caption + QLatin1Char(' ') + QLatin1String(action)))
                    << int(kind) << QString::fromLatin1(action);
    }
    void pendingEditsNeedTheApprovalRight()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        const DocKind k = DocKind(kind);
        const DocKindInfo &info = docKind(k);
        // An entry-only role: every right but this member's approval.
        QString rights(20, QLatin1Char('1'));
        rights[info.approveRight - 1] = QLatin1Char('0');
        const QString all(20, QLatin1Char('1'));
        db().exec("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz)"
                  " VALUES ('100009', '录入员', ?, ?, ?, ?, ?, '', ?)",
                  {info.rightsGroup == "cggl" ? rights : all, info.rightsGroup == "xsgl" ? rights : all,
                   info.rightsGroup == "kcgl" ? rights : all, all, all, all});
        const QString entryOnly = QStringLiteral("100009");
        const QString number = saveHundred(k, 1, QStringLiteral("100"), QStringLiteral("1"));
        // The lowest id picks one existing line of this document for the modify and delete
        // actions.
        const qint64 line =
            db().scalar(QStringLiteral("SELECT min(id) FROM %1 WHERE gl_djh = ?").arg(info.lineTable), {number}).toLongLong();
        const QString picks = QStringLiteral("~picks-1");
        // Puts one G1 at 43 on a scratch list for the "add picks" action. An empty return text
        // means it was accepted.
        QCOMPARE(addScratch(db(), picks, QStringLiteral("录入员"), QStringLiteral("G1"), {Decimal(1), Decimal(43), Decimal(43), {}, {}}),
                 QString());
        const QStringList tables{info.headerTable, info.lineTable, "jxc_tempspxf", "jxc_log"};
        const QString before = f->snapshot(tables);
        // Runs the action named by the row under the given role. The modified line keeps its
        // figures consistent: 10 x 43 = 430.
        const auto run = [&](const QString &roleSn) {
            if (action == QLatin1String("modify line"))
                modifyPendingLine(db(), k, number, line, {Decimal(10), Decimal(43), Decimal(430), {}, {}}, roleSn);
            else if (action == QLatin1String("delete line"))
                deletePendingLine(db(), k, number, line, roleSn);
            else if (action == QLatin1String("add picks"))
                copyScratchToPending(db(), k, number, picks, roleSn);
            else
                deletePendingDocument(db(), k, number, roleSn);
        };
        // These edits report a refusal by throwing, unlike approval, which returns it. If nothing
        // is thrown the text stays empty and the comparison below fails.
        QString error;
        try {
            run(entryOnly);
        } catch (const DbError &e) {
            error = e.message();
        }
        QCOMPARE(error, QStringLiteral("您没有权限进行%1审核！").arg(info.caption));
        QCOMPARE(f->snapshot(tables), before);
        // With the right the same call goes through.
        run(kAdminRole);
        // The same call with the same arguments must change something, which proves that the role
        // alone caused the refusal above.
        QVERIFY(f->snapshot(tables) != before);
    }

    // A document without lines is refused at approval with a clear text, alone and in a
    // batch, and nothing is written.
    void approvalRefusesADocumentWithoutLines_data()
    {
        QTest::addColumn<int>("kind");
        for (const DocKindInfo *k : docKinds())
            QTest::newRow(qPrintable(k->caption)) << int(k->kind);
    }
    void approvalRefusesADocumentWithoutLines()
    {
        QFETCH(int, kind);
        const DocKind k = DocKind(kind);
        const DocKindInfo &info = docKind(k);
        const QString number = k == DocKind::Kcpd ? books->save(k, kDay, {"G1 6 100"})
                                                  : saveHundred(k, 1, QStringLiteral("100"), QStringLiteral("1"));
        // Removing the lines directly leaves a header with nothing under it.
        db().exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ?").arg(info.lineTable), {number});
        // The line table is left out, as it has just been emptied for this document.
        const QStringList tables{info.headerTable, "jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_log"};
        const QString before = f->snapshot(tables);
        const QString refusal = QStringLiteral("单据‘%1’中没有商品，不能审核！").arg(number);
        const ActionResult r = approveDocument(db(), k, number, books->options(QDate(2024, 3, 20)));
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, refusal);
        // For a single document refused this way the batch message equals the refusal itself,
        // which already names the number.
        QCOMPARE(approveDocuments(db(), k, {number}, books->options(QDate(2024, 3, 20))).message(), refusal);
        QCOMPARE(f->snapshot(tables), before);
    }
};

// Runs the tests on a core application, so no display is needed. The generated meta-object code is
// included after it because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TstApproval)
#include "tst_approval.moc"
