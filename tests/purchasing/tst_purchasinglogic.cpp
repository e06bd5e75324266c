// Purchase receipts and returns through the document pattern: the figures of
// approval and un-approval (stock, average cost, stock value, movement rows,
// supplier balance), the settlement modes, the payment-difference rule run
// once, batches that go on after a refusal, and approvals that fail half-way.
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "app/documentMembers.h"
#include "tests/support/documentFixture.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using namespace jxc;
using test::DocumentFixture;

// The tests save receipts and returns into a fresh fixture database, approve or un-approve them,
// and read the outcome back as short text rows, so that one string comparison covers several
// columns. Where a refusal or an exception is expected, a snapshot of the affected tables taken
// before the call must equal one taken after it, which proves that nothing was left behind.
// Receipts and returns share the same helpers and differ only in the DocKind passed along.
class TstPurchasingLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<DocumentFixture> f;

    // The reference is valid only between init() and cleanup(), because the fixture that owns the
    // database is replaced for each test.
    Database &db() { return f->db(); }

    // The kind defaults to a receipt, so a test of returns must pass DocKind::Cgth explicitly or
    // the number is handled as a receipt's.
    ActionResult approve(const QString &number, DocKind kind = DocKind::Cgjh)
    {
        return approveDocument(db(), kind, number, f->options());
    }
    ActionResult unapprove(const QString &number, DocKind kind = DocKind::Cgjh)
    {
        return unapproveDocument(db(), kind, number, f->options());
    }

    QString balance(const QString &supplier = "100001")
    {
        return f->text("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = ?", {supplier});
    }

    // "flag qty amount sysl party note checker chkrq" of a document's movement rows.
    QStringList movements(const QString &number)
    {
        // Rows come out in the order they were inserted (by id), not in date order, so the
        // expected lists follow the order of the document's lines.
        QStringList out;
        for (const auto &r : db().query("SELECT gl_flag, gl_sl, gl_zje, gl_sysl, ghs_name, gl_note, gl_checker, gl_chkrq"
                                        " FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id",
                                        {number})
                                 .rows) {
            QStringList cells;
            // Numeric cells pass through Decimal so that a value reads the same whether the
            // database hands it back as an integer or a real; expectations can then be written as
            // plain text such as "10 60".
            for (const QVariant &v : r)
                cells << (isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString());
            out << cells.join(' ');
        }
        return out;
    }

    // "k_yfje k_sfje k_ljje k_djlx k_djtxt" of a document's account rows.
    QStringList accountRows(const QString &number)
    {
        QStringList out;
        // The cells are read by position below, so the column order of this SELECT and the indexes
        // 0 to 4 must change together.
        for (const auto &r : db().query("SELECT k_yfje, k_sfje, k_ljje, k_djlx, k_djtxt FROM jxc_ysyfk WHERE gl_djh = ?"
                                        " ORDER BY id",
                                        {number})
                                 .rows)
            out << QStringList{Decimal::fromVariant(r.at(0)).toString(), Decimal::fromVariant(r.at(1)).toString(),
                               Decimal::fromVariant(r.at(2)).toString(), r.at(3).toString(), r.at(4).toString()}
                       .join(' ');
        return out;
    }

    // Covers the header and line tables of both document kinds, the goods, both ledgers, the
    // suppliers and the log. Since the log is included, a refused approval that wrote even a log
    // line would fail the comparison.
    QString allState()
    {
        return f->snapshot({"jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp", "jxc_goods", "jxc_goodslist", "jxc_ysyfk",
                            "jxc_ghsxx", "jxc_log"});
    }

private Q_SLOTS:
    // Runs once before the first test, so the registration is in place before any document is
    // saved or approved.
    void initTestCase() { registerDocumentLogic(); }

    // Qt Test calls this before every test function and again for every data row, so no figures
    // carry over. Several queries below rely on that and read a header table without a WHERE
    // clause, expecting the single document of the test.
    void init()
    {
        f = std::make_unique<DocumentFixture>();
        f->addSupplier("100002", "东方电器");
    }

    // Runs after a failed test too, so the old database is released before the next init() builds
    // another.
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------- receipts

    // Stock, average cost and stock value after approving one receipt.
    void receiptCost_data()
    {
        QTest::addColumn<QString>("opening"); // "stock cost"
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("after");   // "g_kc g_pjjj g_hyj"
        // The plain weighted average: 10 x 5 + 10 x 6 = 110, divided by 20 units gives 5.5.
        QTest::newRow("onto stock 10 at 5.00") << "10 5" << QStringList{"G1 10 6"} << "20 5.5 110";
        QTest::newRow("onto zero stock") << "0 0" << QStringList{"G1 5 2.469"} << "5 2.469 12.345";
        // Averaging over negative stock would give (-15 + 12) / -2 = 1.5, a price nobody paid. The
        // cost becomes the line's 4 instead, and the value follows as -2 x 4 = -8.
        QTest::newRow("onto negative stock: the line's price") << "-5 3" << QStringList{"G1 3 4"} << "-2 4 -8";
        // The stock crosses zero here: averaging would give (-50 + 24) / 2 = -13, a negative cost.
        // The opening stock decides, so the line's price of 2 is taken although the resulting
        // stock is positive.
        QTest::newRow("stock -10 at 5.00 receiving 12 for 24") << "-10 5" << QStringList{"G1 12 2"} << "2 2 4";
        // Two lines of one goods: the second line averages with the first.
        QTest::newRow("two lines of one goods") << "2 150" << QStringList{"G1 1 200", "G1 1 200"} << "4 175 700";
    }

    void receiptCost()
    {
        QFETCH(QString, opening);
        QFETCH(QStringList, lines);
        QFETCH(QString, after);
        const QStringList o = opening.split(' ');
        f->addGoods("G1", Decimal::fromString(o[0]), Decimal::fromString(o[1]));
        const QString n = f->saved(DocKind::Cgjh, DocumentFixture::day(5), lines, "100002");
        QVERIFY(approve(n).done);
        QCOMPARE(f->goods("G1"), after);
        // The counter rises by one per line, not per document: the case with two lines of G1
        // expects 2 from a single receipt.
        QCOMPARE(f->text("SELECT g_cgpl FROM jxc_goods WHERE g_sn = 'G1'"), QString::number(lines.size()));
        // The third word of a line is its price, so the latest purchase price must be that of the
        // last line, not the average cost.
        QCOMPARE(f->text("SELECT g_scjj FROM jxc_goods WHERE g_sn = 'G1'"), lines.last().section(' ', 2, 2));
        QCOMPARE(f->text("SELECT ghs_sn FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("100002"));
        // The last movement row carries what the goods record holds.
        const QString last = f->text("SELECT gl_kc || ' ' || gl_pjjj || ' ' || gl_kczje FROM jxc_goodslist"
                                     " WHERE g_sn = 'G1' ORDER BY gl_kdrq DESC, id DESC LIMIT 1");
        QCOMPARE(f->goods("G1").split(' ').first(), last.split(' ').first());
    }

    void receiptRows()
    {
        f->addGoods("G1", 10, 5);
        f->addGoods("G2");
        // Entering only creates the lines; the header is written by saveDocument below, which lets
        // the test set settlement, payment and note first.
        const QString n = f->enter(DocKind::Cgjh, DocumentFixture::day(5), {"G1 10 6", "G2 4 10"});
        SaveInput in = f->saveInput(DocKind::Cgjh, n, DocumentFixture::day(5), "100002");
        in.settlement = 1;
        // The lines come to 10 x 6 + 4 x 10 = 100, so paying 70 under settlement 1 leaves 30 open.
        // That 30 must appear both in the account row and in the supplier's balance, which started
        // at 0.
        in.paid = 70;
        in.note = "首批";
        QCOMPARE(saveDocument(db(), DocKind::Cgjh, in).refusal, QString());
        QVERIFY(approve(n).done);
        QCOMPARE(f->text("SELECT j_status || j_checker || j_chkrq FROM jxc_jhd"), QStringLiteral("1checker2024-03-20"));
        QCOMPARE(movements(n), (QStringList{"cj 10 60 10 东方电器 首批 checker 2024-03-20",
                                            "cj 4 40 4 东方电器 首批 checker 2024-03-20"}));
        QCOMPARE(accountRows(n), QStringList{"100 70 30 CJ 采购进货单"});
        QCOMPARE(balance("100002"), QStringLiteral("30"));
        QCOMPARE(f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("进货单%1通过审核，共2种商品").arg(n));

        // Un-approval: rows gone, header pending, balance and stock back, cost recomputed.
        QVERIFY(unapprove(n).done);
        QCOMPARE(movements(n), QStringList());
        QCOMPARE(accountRows(n), QStringList());
        QCOMPARE(balance("100002"), QStringLiteral("0"));
        QCOMPARE(f->text("SELECT j_status || '/' || j_checker || '/' || j_chkrq FROM jxc_jhd"), QStringLiteral("0//"));
        QCOMPARE(f->goods("G1"), QStringLiteral("10 5 50"));
        // Un-approval takes back the purchase counter but not the latest price or supplier: those
        // stay at 6 and 100002, unlike stock and cost, which return to their opening figures.
        QCOMPARE(f->text("SELECT g_cgpl || ' ' || g_scjj || ' ' || ghs_sn FROM jxc_goods WHERE g_sn = 'G1'"),
                 QStringLiteral("0 6 100002"));
        QCOMPARE(f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("取消审核采购入库单：%1").arg(n));
    }

    // Un-approval leaves the cost the ledger gives without the receipt.
    void unapprovalCost()
    {
        f->addGoods("G1", 5, 4); // opening 5 units worth 20
        const QString n = f->saved(DocKind::Cgjh, DocumentFixture::day(5), {"G1 5 7"});
        QVERIFY(approve(n).done);
        // The receipt adds 35 to the opening 20, and 55 / 10 gives 5.5. Removing it must return to
        // 20 / 5 = 4, not keep 5.5 on the remaining units.
        QCOMPARE(f->goods("G1"), QStringLiteral("10 5.5 55"));
        QVERIFY(unapprove(n).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("5 4 20"));
        // The opening row must survive un-approval exactly once, since the recomputed cost has
        // nothing else to start from.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE g_sn = 'G1' AND gl_flag = 'qc'"), QStringLiteral("1"));
    }

    // The discount-goods line moves no stock and never changes its goods record.
    void discountLine()
    {
        f->addGoods("G1");
        const QString before = f->snapshot({"jxc_goods"});
        const QString n = f->enter(DocKind::Cgjh, DocumentFixture::day(5), {"G1 10 10"});
        SaveInput in = f->saveInput(DocKind::Cgjh, n, DocumentFixture::day(5));
        // With settlement 0 the unpaid part is not owed. The lines come to 100 and 95 is paid, so
        // the missing 5 becomes an extra line of goods 00000000 worth -5; under settlement 1 it
        // would go to the supplier's balance, as in receiptRows().
        in.settlement = 0;
        in.paid = 95;
        QCOMPARE(saveDocument(db(), DocKind::Cgjh, in).refusal, QString());
        QVERIFY(approve(n).done);
        QCOMPARE(movements(n).size(), 2);
        QCOMPARE(f->text("SELECT gl_zje FROM jxc_goodslist WHERE g_sn = '00000000'"), QStringLiteral("-5"));
        // Two movement rows exist, but the log counts one kind of goods, because the discount line
        // is left out of the count.
        QCOMPARE(f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("进货单%1通过审核，共1种商品").arg(n));
        QVERIFY(unapprove(n).done);
        const QString discountRow = "00000000";
        // Only the discount goods' row is compared: G1 may legitimately differ after approval and
        // un-approval, for instance in its latest purchase price.
        QCOMPARE(f->snapshot({"jxc_goods"}).split('\n').filter(discountRow), before.split('\n').filter(discountRow));
    }

    // --------------------------------------------------------------- returns

    void returns_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balanceAfter");
        QTest::addColumn<QString>("account");
        // Due and paid are both stored negative for a return. Starting from 100 owed, the balance
        // becomes 100 - 60 + 60 = 100, so a return refunded in full leaves the debt as it was.
        QTest::newRow("paid as due") << "60" << "100" << "-60 -60 100 CT 采购退货单";
        // Only 50 of the 60 is refunded, so the rest reduces the debt: 100 - 60 + 50 = 90. The
        // third figure of the account row is this running balance, not the difference of 10.
        QTest::newRow("paid 50 of 60") << "50" << "90" << "-60 -50 90 CT 采购退货单";
    }

    void returns()
    {
        QFETCH(QString, paid);
        QFETCH(QString, balanceAfter);
        QFETCH(QString, account);
        f->addGoods("G1", 3, 20);
        // The supplier is owed 100 from an earlier receipt.
        const QString receipt = f->enter(DocKind::Cgjh, DocumentFixture::day(2), {"G1 5 20"});
        SaveInput owing = f->saveInput(DocKind::Cgjh, receipt, DocumentFixture::day(2), "100002");
        // Paying nothing puts the whole 5 x 20 = 100 on the supplier's balance, which gives the
        // return something to reduce.
        owing.paid = 0;
        QCOMPARE(saveDocument(db(), DocKind::Cgjh, owing).refusal, QString());
        QVERIFY(approve(receipt).done);
        QCOMPARE(balance("100002"), QStringLiteral("100"));

        // The return price of 30 differs from the cost of 20 on purpose; with equal prices the
        // test could not tell whether the return had changed the average cost.
        const QString n = f->enter(DocKind::Cgth, DocumentFixture::day(5), {"G1 2 30"});
        SaveInput in = f->saveInput(DocKind::Cgth, n, DocumentFixture::day(5), "100002");
        in.paid = Decimal::fromString(paid);
        in.note = "破损";
        QCOMPARE(saveDocument(db(), DocKind::Cgth, in).refusal, QString());
        QCOMPARE(f->text("SELECT th_yfje || ' ' || th_sfje || ' ' || th_jsfs FROM jxc_thd"),
                 QStringLiteral("-60 -%1 1").arg(paid));
        QVERIFY(approve(n, DocKind::Cgth).done);
        // The movement's quantity and amount are negative, while the fourth figure, gl_sysl, stays
        // positive at 2.
        QCOMPARE(movements(n), QStringList{"ct -2 -60 2 东方电器 破损 checker 2024-03-20"});
        QCOMPARE(accountRows(n), QStringList{account});
        QCOMPARE(f->text("SELECT k_note FROM jxc_ysyfk WHERE gl_djh = ?", {n}), QStringLiteral("破损"));
        QCOMPARE(f->text("SELECT th_note FROM jxc_thd"), QStringLiteral("破损"));
        QCOMPARE(balance("100002"), balanceAfter);
        // A return lowers the stock and keeps the cost.
        QCOMPARE(f->goods("G1"), QStringLiteral("6 20 120"));
        // One from the receipt and one from the return: approving a return also raises this
        // counter.
        QCOMPARE(f->text("SELECT g_cgpl FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("2"));
        QCOMPARE(f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("采购退货单%1通过审核，共1种商品").arg(n));

        QVERIFY(unapprove(n, DocKind::Cgth).done);
        QCOMPARE(movements(n), QStringList());
        QCOMPARE(balance("100002"), QStringLiteral("100"));
        QCOMPARE(f->goods("G1"), QStringLiteral("8 20 160"));
        QCOMPARE(f->text("SELECT th_status FROM jxc_thd"), QStringLiteral("0"));
    }

    // Returning more than is in stock is allowed. 1 - 3 leaves -2 units, still valued at the old
    // cost of 8, hence -16.
    void returnDrivesStockNegative()
    {
        f->addGoods("G1", 1, 8);
        const QString n = f->saved(DocKind::Cgth, DocumentFixture::day(5), {"G1 3 8"});
        QVERIFY(approve(n, DocKind::Cgth).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("-2 8 -16"));
    }

    void returnLineQuantityAboveZero()
    {
        f->addGoods("G1", 5, 8);
        const QString n = f->saved(DocKind::Cgth, DocumentFixture::day(5), {"G1 2 8"});
        // The quantity is zeroed directly in the table after saving, so the refusal has to come
        // from approval's own check of the stored lines.
        db().exec("UPDATE jxc_thsp SET th_sl = 0");
        const QString before = allState();
        const ActionResult r = approve(n, DocKind::Cgth);
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, QStringLiteral("单据‘%1’中有数量不大于0的商品，不能审核！").arg(n));
        QCOMPARE(allState(), before);
    }

    // ------------------------------------------------ guards, members, batches

    void refusals_data()
    {
        // The setup is a list of words tested by refusals(): "approved" approves the document
        // first, the "pd-" words add a stock-taking, and an empty text leaves the document
        // pending.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("unapproving");
        QTest::addColumn<QString>("refusal"); // %1: the document's number
        QTest::newRow("pending stock-taking after the date")
            << "pd-pending" << false << "还有未审核的库存盘点单，请先审核库存盘点单，\n\n在库存盘点单未审核之前不能审核任何单据！";
        QTest::newRow("approved stock-taking after the date")
            << "pd-approved" << false << "在单据‘%1’之后已做过盘点，\n\n在盘点日期之前不能审核任何单据！";
        QTest::newRow("already approved") << "approved" << false << "单据‘%1’已审核！";
        QTest::newRow("not approved") << "" << true << "单据‘%1’尚未审核！";
        QTest::newRow("stock-taking approved after it")
            << "approved pd-row" << true << "在此单据‘%1’之后已做过库存盘点单，\n\n在库存盘点单之前的单据不能取消审核！";
    }

    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(bool, unapproving);
        QFETCH(QString, refusal);
        f->addGoods("G1", 5, 8);
        const QString n = f->saved(DocKind::Cgjh, DocumentFixture::day(5), {"G1 2 8"});
        // "pd-approved" also contains "approved" but describes the stock-taking, so the prefix
        // check keeps the receipt pending in that case.
        if (setup.contains("approved") && !setup.startsWith("pd"))
            QVERIFY(approve(n).done);
        // The two directions are guarded by different tables: approval is refused on a
        // stock-taking header in jxc_kcpd, un-approval on a "pd" movement row in jxc_goodslist,
        // inserted below.
        if (setup == "pd-pending" || setup == "pd-approved")
            db().exec("INSERT INTO jxc_kcpd (gl_djh, pd_rq, pd_status) VALUES ('PD240306010001', '2024-03-06', ?)",
                      {setup == "pd-approved" ? 1 : 0});
        if (setup.contains("pd-row"))
            db().exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje)"
                      " VALUES ('pd', 'PD240306010001', '2024-03-06', 'G1', 0, 0)");
        const QString before = allState();
        const ActionResult r = unapproving ? unapprove(n) : approve(n);
        QVERIFY(!r.done);
        // One message carries no number, and QString::arg prints a warning when there is no
        // placeholder to fill, so arg is applied only where "%1" occurs.
        QCOMPARE(r.refusal, refusal.contains("%1") ? refusal.arg(n) : refusal);
        QCOMPARE(allState(), before);
    }

    // A return's row in the receipt window is refused with a clear message.
    void otherMembersNumber()
    {
        f->addGoods("G1", 5, 8);
        const QString back = f->saved(DocKind::Cgth, DocumentFixture::day(5), {"G1 1 8"});
        QVERIFY(approve(back, DocKind::Cgth).done);
        const QString before = allState();
        const ActionResult r = unapprove(back, DocKind::Cgjh);
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, QStringLiteral("单据‘%1’是采购退货单据，请在采购退货窗口中取消审核！").arg(back));
        QCOMPARE(allState(), before);
        // Succeeding under the right kind shows that the refused attempt left the return approved.
        QVERIFY(unapprove(back, DocKind::Cgth).done);
    }

    // An approval that fails half-way leaves document, ledgers and goods as they were.
    void failureHalfWay_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("movement row write fails") << "movement";
        QTest::newRow("log write fails at the end") << "log";
        QTest::newRow("supplier balance write fails") << "balance";
    }

    void failureHalfWay()
    {
        QFETCH(QString, fault);
        f->addGoods("G1", 10, 5);
        f->addGoods("G2", 2, 3);
        // This receipt is dated after the one that will fail, so approving the latter also affects
        // a later movement. The snapshot therefore covers a change to existing rows as well as
        // newly added ones.
        const QString earlier = f->saved(DocKind::Cgjh, DocumentFixture::day(8), {"G1 4 6"}, "100002");
        QVERIFY(approve(earlier).done);
        const QString n = f->saved(DocKind::Cgjh, DocumentFixture::day(5), {"G1 10 6", "G2 3 4"}, "100002");
        // The triggers are created only after the setup is approved, or they would break it. In
        // SQLite, RAISE(ABORT) undoes just the failing statement, so earlier writes of the same
        // approval disappear only if the approval rolls back its own transaction.
        if (fault == "movement")
            db().exec("CREATE TEMP TRIGGER f BEFORE INSERT ON jxc_goodslist BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        else if (fault == "log")
            db().exec("CREATE TEMP TRIGGER f BEFORE INSERT ON jxc_log BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        else
            db().exec("CREATE TEMP TRIGGER f BEFORE UPDATE ON jxc_ghsxx BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        const QString before = allState();
        QVERIFY_THROWS_EXCEPTION(DbError, approve(n));
        QCOMPARE(allState(), before);

        // In a batch the failure is reported and the next document goes through.
        db().exec("DROP TRIGGER f");
        const QString next = f->saved(DocKind::Cgjh, DocumentFixture::day(9), {"G1 1 6"});
        // With the trigger dropped, the document that failed before is approved normally, which
        // shows that the failed attempt left it pending and usable.
        const BatchResult batch = approveDocuments(db(), DocKind::Cgjh, {n, next}, f->options());
        QCOMPARE(batch.done, (QStringList{n, next}));
    }

    void batchGoesOnAfterARefusal()
    {
        f->addGoods("G1", 10, 5);
        // With the stock-taking dated 6 March, a and c fall before it and b after it. Placing b
        // between them shows that the batch continues after a refusal and still reports a later
        // one.
        const QString a = f->saved(DocKind::Cgjh, DocumentFixture::day(3), {"G1 1 5"});
        const QString b = f->saved(DocKind::Cgjh, DocumentFixture::day(7), {"G1 1 7"});
        const QString c = f->saved(DocKind::Cgjh, DocumentFixture::day(4), {"G1 1 6"});
        db().exec("INSERT INTO jxc_kcpd (gl_djh, pd_rq, pd_status) VALUES ('PD240306010001', '2024-03-06', 1)");
        const BatchResult r = approveDocuments(db(), DocKind::Cgjh, {a, b, c}, f->options());
        QCOMPARE(r.done, QStringList{b});
        QCOMPARE(r.failed.size(), 2);
        // The refusals are joined by a blank line in the order the documents were passed in,
        // without the successful one.
        QCOMPARE(r.message(), QStringLiteral("在单据‘%1’之后已做过盘点，\n\n在盘点日期之前不能审核任何单据！\n\n"
                                             "在单据‘%2’之后已做过盘点，\n\n在盘点日期之前不能审核任何单据！")
                                  .arg(a, c));
        const BatchResult back = unapproveDocuments(db(), DocKind::Cgjh, {a, b}, f->options());
        QCOMPARE(back.done, QStringList{b});
        QCOMPARE(back.failed.first().second, QStringLiteral("单据‘%1’尚未审核！").arg(a));
    }

    // ------------------------------------------------- order independence

    // Approving and un-approving back-dated receipts and returns in any order
    // leaves the ledger and the goods as recomputing them from scratch does.
    void anyApprovalOrder_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make the order random but repeatable, so a failing row can be run again by
        // its name.
        for (quint32 seed : {7u, 11u, 19u, 23u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void anyApprovalOrder()
    {
        QFETCH(quint32, seed);
        f->addGoods("G1", 10, 8);
        f->addGoods("G2", 0, 0);
        struct Doc {
            DocKind kind;
            int day;
            QStringList lines;
        };
        // The days are deliberately out of order, so documents get approved behind later ones. The
        // return of 4 G2 on day 2 precedes every receipt of G2 and takes it from 0 to -4, which
        // brings the negative-stock rule into play.
        const QList<Doc> plan{
            {DocKind::Cgjh, 9, {"G1 10 10", "G2 5 4"}},
            {DocKind::Cgjh, 3, {"G1 4 12", "G1 2 9"}},
            {DocKind::Cgth, 6, {"G1 6 11"}},
            {DocKind::Cgjh, 6, {"G2 3 5"}},
            {DocKind::Cgth, 2, {"G2 4 4"}},
            {DocKind::Cgjh, 12, {"G1 1 30", "G2 1 1"}},
        };
        QList<QPair<DocKind, QString>> docs;
        for (const Doc &d : plan)
            docs << qMakePair(d.kind, f->saved(d.kind, DocumentFixture::day(d.day), d.lines));
        QRandomGenerator rng(seed);
        for (int step = 0; step < 30; ++step) {
            // The upper bound is exclusive, so the index stays inside the list. A document may be
            // drawn repeatedly, and each draw flips its state.
            const auto &[kind, number] = docs.at(int(rng.bounded(quint32(docs.size()))));
            DocHeader header;
            // The status is read from the database at each step instead of being tracked here, so
            // the choice between approving and un-approving follows what was really stored.
            QVERIFY(readHeader(db(), kind, number, &header));
            const bool approved = header.status == 1;
            const ActionResult r = approved ? unapprove(number, kind) : approve(number, kind);
            QVERIFY2(r.done, qPrintable(r.refusal));
        }
        const auto state = [this] { return f->snapshot({"jxc_goodslist"}) + f->goods("G1") + ";" + f->goods("G2"); };
        const QString incremental = state();
        // Clearing the running figures first makes the check meaningful: a recomputation that did
        // nothing would otherwise compare equal. Rows with an empty date keep theirs, as the
        // recomputation needs a starting point.
        db().exec("UPDATE jxc_goodslist SET gl_sqsl = 0, gl_sqje = 0, gl_kc = 0, gl_pjjj = 0, gl_kczje = 0"
                  " WHERE gl_kdrq <> ''");
        db().exec("UPDATE jxc_goods SET g_kc = 0, g_pjjj = 0, g_hyj = 0");
        for (const QString g : {"G1", "G2"})
            recomputeStockLedger(db(), g, QString());
        QCOMPARE(state(), incremental);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display or a platform
// plugin.
QTEST_GUILESS_MAIN(TstPurchasingLogic)
#include "tst_purchasinglogic.moc"
