// Stock documents through the document pattern: production receipts (the
// receipt cost rule, negative stock), defective rework, department
// requisitions with their stock test and the kit requisition, department
// returns, stock-takings (book quantity read from the ledger at approval,
// refusals, oldest-first batches), and approvals that fail half-way.
#include "core/entryKeys.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "app/documentMembers.h"
#include "stock/stockLogic.h"
#include "tests/stock/stockFixture.h"

#include <QtTest>

#include <algorithm>

#include <memory>

using namespace jxc;
using test::DocumentFixture;

// Each test drives documents through saving, approval and un-approval with helpers from the base
// class, then compares the goods record, the ledger rows and the log as space-joined text. In that
// text a goods reads "stock cost value", and a movement reads "flag quantity value department".
// Tests with a _data twin run once for each of its rows.
class TstStockLogic : public stocktest::StockTest {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. The document logic is registered here and not per test because
    // the registration does not depend on the fixture.
    void initTestCase() { registerDocumentLogic(); }
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // another's documents. Queries below without a WHERE on the document number rely on this,
    // since they expect a single document in the table.
    void init() { f = std::make_unique<DocumentFixture>(); }
    void cleanup() { f.reset(); }

    // ------------------------------------------------ production receipts

    void productionCost_data()
    {
        // The rows separate the two cost rules. On stock of 0 or more the cost is the weighted
        // average: 3 at 2 plus 1 at 3 is 9 / 4 = 2.25. On negative stock the line's own cost
        // replaces the old one, even when the receipt brings the stock above zero.
        QTest::addColumn<QString>("opening"); // "stock cost"
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("after");   // "g_kc g_pjjj g_hyj"
        QTest::newRow("10 for 50.00 onto stock 0") << "0 0" << QStringList{"G1 10 5"} << "10 5 50";
        QTest::newRow("4 onto stock -10: the line's cost") << "-10 5" << QStringList{"G1 4 3"} << "-6 3 -18";
        QTest::newRow("1 for 3.00 onto 3 at 2.00") << "3 2" << QStringList{"G1 1 3"} << "4 2.25 9";
        // Averaging would give (-50 + 24) / 2 = -13 here, a negative cost. The line's cost of 2 is
        // taken instead, so the value is 2 x 2 = 4.
        QTest::newRow("12 for 24.00 onto -10 at 5.00") << "-10 5" << QStringList{"G1 12 2"} << "2 2 4";
        // The lines are booked one after the other, each averaging onto the result of the one
        // before: 300 + 200 + 200 = 700 over 4 pieces is 175.
        QTest::newRow("two lines of one goods") << "2 150" << QStringList{"G1 1 200", "G1 1 200"} << "4 175 700";
    }

    void productionCost()
    {
        QFETCH(QString, opening);
        QFETCH(QStringList, lines);
        QFETCH(QString, after);
        // The opening text is split at the blank into stock and cost, which allows a negative
        // stock to be set up directly.
        f->addGoods("G1", Decimal::fromString(opening.section(' ', 0, 0)), Decimal::fromString(opening.section(' ', 1, 1)));
        const QString n = saveDept(DocKind::Scrk, 5, lines, "100002");
        QVERIFY(approve(DocKind::Scrk, n).done);
        QCOMPARE(f->goods("G1"), after);
        // g_cgpl rises by one for each line, not for each document, and g_scjj keeps the unit cost
        // of the last line. The two-line row therefore expects "2 200" although the average cost
        // is 175.
        QCOMPARE(f->text("SELECT g_cgpl || ' ' || g_scjj FROM jxc_goods WHERE g_sn = 'G1'"),
                 QStringLiteral("%1 %2").arg(lines.size()).arg(lines.last().section(' ', 2, 2)));
        QCOMPARE(movements(n).first().section(' ', 0, 0), QStringLiteral("sc"));
        // Everything from the fourth field on is the department's name, which the movement carries
        // for the code 100002 given at saving.
        QCOMPARE(movements(n).first().section(' ', 3), QStringLiteral("设备部"));
        // The number of goods in the log text is the number of lines, so two lines of the same
        // goods count as 2.
        QCOMPARE(lastLog(), QStringLiteral("生产入库单%1通过审核，共%2种商品").arg(n).arg(lines.size()));
        verifyLedger("G1");
    }

    // The receipt first moves the goods from 3 at 2.00 to 4 at 2.25. Taking the approval back must
    // restore the cost as well as the quantity, and that cannot be had by subtracting one piece at
    // the current cost.
    void productionUnapproval()
    {
        f->addGoods("G1", 3, 2);
        const QString n = saveDept(DocKind::Scrk, 5, {"G1 1 3"});
        QVERIFY(approve(DocKind::Scrk, n).done);
        QVERIFY(unapprove(DocKind::Scrk, n).done);
        QCOMPARE(movements(n), QStringList());
        // The checker and the check date must be empty text, not NULL: in SQL a NULL operand makes
        // the whole || expression NULL, and "0//" would not come out.
        QCOMPARE(f->text("SELECT sc_status || '/' || sc_checker || '/' || sc_chkrq FROM jxc_scrkd"), QStringLiteral("0//"));
        // Stock and cost from the ledger without the receipt; counters stay.
        QCOMPARE(f->goods("G1"), QStringLiteral("3 2 6"));
        QCOMPARE(f->text("SELECT g_cgpl || ' ' || g_scjj FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("1 3"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核生产入库单：") + n);
        verifyLedger("G1");
    }

    // A typed document total is stored as the amount; rework stores it negated.
    void productionTotals()
    {
        f->addGoods("G1");
        const QString n = f->enter(DocKind::Scrk, day(5), {"G1 2 5"});
        // The save input is filled by hand because the test needs a typed total. The entry key
        // ties the document to the lines entered above, and their sum of 10 differs from the typed
        // 12, so the check shows which of the two is stored.
        SaveInput in;
        in.number = n;
        in.entry = f->entryOf(n);
        in.date = day(5);
        in.partySn = "100001";
        in.partyText = "生产部";
        in.czyName = f->clerk;
        in.total = Decimal(12);
        QCOMPARE(saveDocument(db(), DocKind::Scrk, in).refusal, QString());
        QCOMPARE(f->text("SELECT sc_yfje || ' ' || sc_sfje || ' ' || sc_flag FROM jxc_scrkd"), QStringLiteral("12 12 1"));
        const QString st = saveDept(DocKind::Sctk, 5, {"G1 1 4"});
        // Receipts and rework share the table jxc_scrkd, told apart by sc_flag 1 and -1. From here
        // on it holds two documents, so the query has to name the number.
        QCOMPARE(f->text("SELECT sc_yfje || ' ' || sc_sfje || ' ' || sc_flag FROM jxc_scrkd WHERE gl_djh = ?", {st}),
                 QStringLiteral("-4 -4 -1"));
    }

    // ------------------------------------------------------ defective rework

    void rework()
    {
        f->addGoods("G1", 2, 4);
        const QString n = saveDept(DocKind::Sctk, 5, {"G1 5 4"});
        QVERIFY(n.startsWith("ST"));
        QVERIFY(approve(DocKind::Sctk, n).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("-3 4 -12"));
        // An st row carries its quantity and value negative, in the direction the stock moves. The
        // ly rows of a requisition work the other way round.
        QCOMPARE(movements(n), QStringList{"st -5 -20 生产部"});
        QCOMPARE(f->text("SELECT g_jgpl FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("1"));
        QCOMPARE(lastLog(), QStringLiteral("次品返工单%1通过审核，共1种商品").arg(n));
        verifyLedger("G1");
        QVERIFY(unapprove(DocKind::Sctk, n).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("2 4 8"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核次品返工单：") + n);
    }

    // ------------------------------------------------- department requisitions

    void requisitionStockTest_data()
    {
        // The test is on the sum per goods against the stock, and a quantity equal to the stock
        // passes. An empty refusal stands for an approval that goes through.
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("refusal");
        const QString shortText = QStringLiteral("商品：G1--商品G1\n\n领用数量大于库存数量，不能领用！");
        QTest::newRow("5 of stock 3") << "3" << QStringList{"G1 5 2"} << shortText;
        // Each line alone would fit into the stock of 3; only the sum of 4 exceeds it. A check
        // made line by line would let this document through.
        QTest::newRow("two lines of 2 of stock 3") << "3" << QStringList{"G1 2 2", "G1 2 2"} << shortText;
        QTest::newRow("3 of stock 3") << "3" << QStringList{"G1 3 2"} << "";
        // A fractional stock must be compared exactly, with no rounding to whole pieces on either
        // side.
        QTest::newRow("stock 4.5 covers 4.5") << "4.5" << QStringList{"G1 4.5 2"} << "";
    }

    void requisitionStockTest()
    {
        QFETCH(QString, stock);
        QFETCH(QStringList, lines);
        QFETCH(QString, refusal);
        f->addGoods("G1", Decimal::fromString(stock), 2);
        const QString n = saveDept(DocKind::Bmly, 5, lines);
        // Taken after the save, so that the comparison below covers the approval alone.
        const QString before = allState();
        const ActionResult r = approve(DocKind::Bmly, n);
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(r.done, refusal.isEmpty());
        // A refused approval must leave the stock, the ledger and the document's status as they
        // were. After a successful one the state differs by design, so the comparison is skipped.
        if (!r.done)
            QCOMPARE(allState(), before);
    }

    // Takes 3 from a stock of 10, returns 4, then undoes both in reverse order. The cost stays 5
    // throughout, so each value is simply the stock times 5.
    void requisitionAndReturn()
    {
        f->addGoods("G1", 10, 5);
        const QString ly = saveDept(DocKind::Bmly, 5, {"G1 3 5"}, "100003");
        QVERIFY(approve(DocKind::Bmly, ly).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("7 5 35"));
        // A requisition's row is positive although it lowers the stock, and the return's row below
        // is negative although it raises it. Code that adds up gl_sl must take the flag into
        // account.
        QCOMPARE(movements(ly), QStringList{"ly 3 15 工程部"});
        QCOMPARE(lastLog(), QStringLiteral("部门领用单%1通过审核，共1种商品").arg(ly));

        // More is returned than was issued, 4 against 3, and this is accepted: a return is not
        // measured against earlier requisitions.
        const QString lt = saveDept(DocKind::Bmth, 6, {"G1 4 5"}, "100003");
        // The amount of a return is already negated when it is saved, before any approval.
        QCOMPARE(f->text("SELECT ly_zje FROM jxc_bmlyd WHERE gl_djh = ?", {lt}), QStringLiteral("-20"));
        QVERIFY(approve(DocKind::Bmth, lt).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("11 5 55"));
        QCOMPARE(movements(lt), QStringList{"lt -4 -20 工程部"});
        QCOMPARE(lastLog(), QStringLiteral("部门退回单%1通过审核，共1种商品").arg(lt));
        verifyLedger("G1");

        QVERIFY(unapprove(DocKind::Bmth, lt).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("7 5 35"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核部门退回单：") + lt);
        QVERIFY(unapprove(DocKind::Bmly, ly).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("10 5 50"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核部门领用单：") + ly);
        verifyLedger("G1");
    }

    // The line dialog of the department documents: its own zero text, and the
    // stock the dialog shows as the limit of a requisition only.
    void departmentLineChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("limit"); // empty: no limit given
        QTest::addColumn<QString>("refusal");
        // The kinds travel through the data table as int and are cast back in the test, so the
        // enum needs no meta-type declaration.
        const int ly = int(DocKind::Bmly), lt = int(DocKind::Bmth);
        QTest::newRow("requisition above stock") << ly << "4" << "3" << "领用数量不能大于库存数量，重新输入！";
        QTest::newRow("requisition at stock") << ly << "3" << "3" << "";
        QTest::newRow("requisition zero") << ly << "0" << "3" << "数量不能为0，重新输入！";
        // Without a limit even 40 passes, so a caller that leaves out the stock gets only the zero
        // check from the dialog. The stock test at approval is a separate one.
        QTest::newRow("requisition without a limit") << ly << "40" << "" << "";
        QTest::newRow("return above stock") << lt << "4" << "3" << "";
        QTest::newRow("return zero") << lt << "0" << "3" << "数量不能为0，重新输入！";
    }

    void departmentLineChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, quantity);
        QFETCH(QString, limit);
        QFETCH(QString, refusal);
        LineValues v;
        v.quantity = Decimal::fromString(quantity);
        // No limit and a limit of 0 are different things: with a limit of 0 any positive
        // requisition would be refused. The empty text therefore becomes nullopt.
        const std::optional<Decimal> stock = limit.isEmpty() ? std::nullopt : std::optional(Decimal::fromString(limit));
        QCOMPARE(lineRefusal(DocKind(kind), v, stock), refusal);
    }

    // Deleting an entry line of the stock documents deletes every line of that
    // goods on the document (a kit may name a part twice); a purchase deletes
    // only the line. Other goods and other documents keep theirs.
    void entryLineDeleteTakesGoods_data()
    {
        // The first document holds G1 2, G2 1 and G1 3, and its first line is deleted. The stock
        // documents lose G1 3 as well, while the purchase keeps it. G1 4 belongs to the other
        // document and stays in every case.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("left"); // "number-index goods quantity" after the delete
        QTest::newRow("production receipt") << int(DocKind::Scrk) << QStringList{"0 G2 1", "1 G1 4"};
        QTest::newRow("defective rework") << int(DocKind::Sctk) << QStringList{"0 G2 1", "1 G1 4"};
        QTest::newRow("department requisition") << int(DocKind::Bmly) << QStringList{"0 G2 1", "1 G1 4"};
        QTest::newRow("department return") << int(DocKind::Bmth) << QStringList{"0 G2 1", "1 G1 4"};
        QTest::newRow("stock-taking") << int(DocKind::Kcpd) << QStringList{"0 G2 1", "1 G1 4"};
        QTest::newRow("purchase receipt") << int(DocKind::Cgjh) << QStringList{"0 G2 1", "0 G1 3", "1 G1 4"};
    }

    void entryLineDeleteTakesGoods()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, left);
        f->addGoods("G1", 10, 2);
        f->addGoods("G2", 10, 2);
        // Two windows' entries.
        const QStringList numbers{f->enterInto(DocKind(kind), newEntryKey(db()), {"G1 2 1", "G2 1 1", "G1 3 1"}),
                                  f->enterInto(DocKind(kind), newEntryKey(db()), {"G1 4 1"})};
        // Each kind has its own line table and quantity column, so the SQL below is built from the
        // kind's description.
        const DocKindInfo &k = docKind(DocKind(kind));
        // The smallest id is the line entered first, G1 2. deleteLine receives only this id and
        // has to find the goods from it.
        const qint64 first = f->text(QStringLiteral("SELECT min(id) FROM %1 WHERE gl_djh = ?").arg(k.lineTable),
                                     {numbers.at(0)})
                                 .toLongLong();
        deleteLine(db(), DocKind(kind), numbers.at(0), first);
        QStringList rows;
        for (const auto &r : db().query(QStringLiteral("SELECT gl_djh, g_sn, %1 FROM %2 ORDER BY id")
                                            .arg(k.lQuantity, k.lineTable))
                 .rows)
            rows << QStringLiteral("%1 %2 %3").arg(numbers.indexOf(r.at(0).toString())).arg(r.at(1).toString(),
                                                                                          r.at(2).toString());
        QCOMPARE(rows, left);
    }

    // The department box of the pending and query tabs hands over the chosen
    // department's code: it matches that department only, not every code that
    // contains it; "-1" (所有部门) matches all.
    void departmentCodeKey_data()
    {
        // The code 1000011 contains 100001, so a substring match on 生产部 would also list 生产一部. The
        // last row gives a prefix of both codes and must find nothing.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("departments"); // of the documents listed, newest first
        // Department documents wait oldest first.
        QTest::newRow("所有部门") << "-1" << QStringList{"100001", "1000011"};
        QTest::newRow("no key") << "" << QStringList{"100001", "1000011"};
        QTest::newRow("生产部 only, not 生产一部") << "100001" << QStringList{"100001"};
        QTest::newRow("生产一部") << "1000011" << QStringList{"1000011"};
        QTest::newRow("a part of a code") << "10000" << QStringList{};
    }

    void departmentCodeKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, departments);
        db().exec("INSERT INTO jxc_dept (de_sn, de_name) VALUES ('1000011', '生产一部')");
        f->addGoods("G1", 10, 2);
        // Receipts and requisitions live in different tables, so both are tried. In the second
        // pass the approved receipts of the first are still there, which also shows that each
        // query keeps to its own kind.
        for (const DocKind kind : {DocKind::Scrk, DocKind::Bmly}) {
            // The first document is dated a day before the second, which fixes the order in every
            // list below.
            const QString a = saveDept(kind, 5, {"G1 1 2"}, "100001");
            const QString b = saveDept(kind, 6, {"G1 1 2"}, "1000011");
            QCOMPARE(column(pendingListQuery(kind, key, ""), "de_sn"), departments);
            QVERIFY(approve(kind, a).done);
            QVERIFY(approve(kind, b).done);
            // Approved documents are listed newest first.
            QStringList newestFirst = departments;
            // The expected list is written for the pending tab, oldest first, and is turned round
            // for the lists of approved documents.
            std::reverse(newestFirst.begin(), newestFirst.end());
            QCOMPARE(column(approvedDocumentsQuery(kind, day(1), day(20), key), "de_sn"), newestFirst);
            QCOMPARE(column(detailQuery(kind, day(1), day(20), key), "ghs_sn"),
                     QStringList(departments.crbegin(), departments.crend()));
            // Both documents hold one piece of G1. Were the summary grouped by goods alone, a
            // single row with 2 would come back.
            QCOMPARE(column(goodsSummaryQuery(kind, day(1), day(20), key), "sl"),
                     QStringList(departments.size(), QStringLiteral("1")) /* one row per department */);
            // The movements of one goods run oldest first, unlike the document and detail lists,
            // so the expected list is used unreversed.
            QCOMPARE(column(goodsMovementsQuery(kind, "G1", day(1), day(20), key), "ghs_sn"),
                     departments);
        }
    }

    // ------------------------------------------------------- kit requisition

    void kitRequisitionLines()
    {
        f->addGoods("A", 50, 2);
        f->addGoods("B", 50, Decimal::fromString("1.5"));
        f->addGoods("C", 50, 1);
        f->addGoods("K");
        db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K', 'A', 2, 'admin'), ('K', 'GONE', 1, 'admin'),"
                  " ('K', 'B', 1, 'admin')");
        // n is the entry key here, not the document number. The line entered for C, and the one
        // inserted next under another operator's name, must both be gone afterwards.
        const QString n = f->entryOf(f->enter(DocKind::Bmly, day(5), {"C 1 1"}));
        db().exec("INSERT INTO jxc_bmlysp (gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag, a_name) VALUES (?, 'C', 1, 1, 1, 1, 'other')",
                  {n});
        // Three kits at 2 pieces of A each make a line of 6 at cost 2, which is 12. For B it is 3
        // x 1 at 1.5, which is 4.5.
        const QString note = kitRequisition(db(), n, "K", 3, f->clerk);
        QCOMPARE(note, QStringLiteral("商品K：【数量：3】  配料领用出库。"));
        QStringList lines;
        for (const auto &r : db().query("SELECT g_sn, ly_sl, ly_dj, ly_zje, ly_flag, a_name FROM jxc_bmlysp"
                                        " WHERE gl_djh = ? ORDER BY id",
                                        {n})
                                 .rows) {
            QStringList cells;
            // Numeric cells go through Decimal so that the comparison uses its text form and not
            // the one the database driver happens to give.
            for (const QVariant &v : r)
                cells << (isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString());
            lines << cells.join(' ');
        }
        QCOMPARE(lines, (QStringList{"A 6 2 12 1 admin", "B 3 1.5 4.5 1 admin"}));
    }

    void kitShortage_data()
    {
        // The kit names A on two rows with B between them. The need is summed over both rows, 3 +
        // 3 = 6 for three kits, and compared with the stock once; taken singly, each row would fit
        // into the 5.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("shortages"); // "goods stock need"
        QTest::newRow("3 kits: A's two rows need 6 of 5") << "3" << QStringList{"A 5 6"};
        QTest::newRow("2 kits: covered") << "2" << QStringList{};
        // A is reported once with its full need of 12, in the place of its first row, followed by
        // B.
        QTest::newRow("6 kits: both short, in kit order") << "6" << QStringList{"A 5 12", "B 4 6"};
    }

    void kitShortage()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, shortages);
        f->addGoods("A", 5, 1);
        f->addGoods("B", 4, 1);
        f->addGoods("K");
        db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K', 'A', 1, 'admin'), ('K', 'B', 1, 'admin'),"
                  " ('K', 'A', 1, 'admin')");
        QStringList got;
        for (const KitShortage &s : kitShortages(db(), "K", Decimal::fromString(count)))
            got << s.goodsSn + ' ' + s.stock.toString() + ' ' + s.need.toString();
        QCOMPARE(got, shortages);
    }

    // ------------------------------------------------------------ stock-taking

    // Book quantity from the ledger at approval: a sale entered between the
    // picking and the approval is not lost.
    void stockTaking_data()
    {
        QTest::addColumn<QString>("saleBefore");  // quantity of a back-dated sale, "0" for none
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("row");         // the "pd" row's quantity
        QTest::addColumn<QString>("stock");       // after approval
        QTest::addColumn<QString>("unapproved");  // after un-approval
        // The sale brings the ledger to 7, so a count of 8 books +1. With the 10 seen at picking
        // it would book -2 and leave 5 in stock, losing the sale. Un-approval returns to 7, not to
        // 10.
        QTest::newRow("book 10, back-dated sale 3, count 8") << "3" << "8" << "1" << "8" << "7";
        // A count without a difference still writes its pd row, with quantity 0.
        QTest::newRow("count equal to the book") << "0" << "10" << "0" << "10" << "10";
        QTest::newRow("count below the book") << "0" << "4" << "-6" << "4" << "10";
    }

    void stockTaking()
    {
        QFETCH(QString, saleBefore);
        QFETCH(QString, counted);
        QFETCH(QString, row);
        QFETCH(QString, stock);
        QFETCH(QString, unapproved);
        f->addGoods("G1", 10, 2);
        // Picked at book 10; the sale is approved before the stock-taking is saved.
        const QString number = provisionalNumber(db(), DocKind::Kcpd, day(10));
        // The line is added before the sale and the document saved after it, which saveTaking
        // could not do in one call. This gap is what the test is about.
        const QString entry = newEntryKey(db());
        LineValues v;
        v.quantity = Decimal::fromString(counted);
        // kc_sl is the book quantity seen at picking. It is stored with the line and goes stale as
        // soon as another document is approved.
        v.extra.insert("kc_sl", 10);
        addLine(db(), DocKind::Kcpd, entry, "G1", v, f->clerk);
        if (saleBefore != "0")
            sale("G1", saleBefore, 8);
        SaveInput in;
        in.number = number;
        in.entry = entry;
        in.date = day(10);
        in.czyName = f->clerk;
        QCOMPARE(saveDocument(db(), DocKind::Kcpd, in).refusal, QString());
        // Saving does not refresh the book quantity: the 10 of the picking is kept, even in the
        // row where the ledger already stands at 7. Only the approval corrects it.
        QCOMPARE(f->text("SELECT pd_sl || ' ' || kc_sl FROM jxc_kcpd"), counted + " 10");

        QVERIFY(approve(DocKind::Kcpd, number).done);
        QCOMPARE(f->text("SELECT gl_sl || ' ' || gl_sysl || ' ' || ghs_name || ' ' || gl_note FROM jxc_goodslist"
                         " WHERE gl_flag = 'pd'"),
                 row + ' ' + row + " 库存盘点 库存盘点");
        // The difference is valued at the goods' cost of 2, so the row of +1 carries a value of 2.
        QCOMPARE(f->text("SELECT gl_zje FROM jxc_goodslist WHERE gl_flag = 'pd'"), (Decimal::fromString(row) * 2).toString());
        QCOMPARE(f->goods("G1").section(' ', 0, 0), stock);
        QCOMPARE(f->goods("G1").section(' ', 1, 1), QStringLiteral("2")); // the cost stays
        // The document shows the book quantity the difference was taken from.
        const QString book = (Decimal(10) - Decimal::fromString(saleBefore)).toString();
        QCOMPARE(f->text("SELECT kc_sl FROM jxc_kcpdsp"), book);
        QCOMPARE(f->text("SELECT kc_sl FROM jxc_kcpd"), book);
        QCOMPARE(lastLog(), QStringLiteral("库存盘点单通过%1审核，共1个商品").arg(number));
        verifyLedger("G1");

        QVERIFY(unapprove(DocKind::Kcpd, number).done);
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'pd'"), QStringLiteral("0"));
        // Removing the pd row makes the stock follow from the remaining movements again, including
        // the sale that was approved in between.
        QCOMPARE(f->goods("G1").section(' ', 0, 0), unapproved);
        QCOMPARE(f->text("SELECT pd_status || '/' || pd_checker || '/' || pd_chkrq FROM jxc_kcpd"), QStringLiteral("0//"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核库存盘点单：") + number);
        verifyLedger("G1");
    }

    // The stock-taking's lists: the pending and approved documents carry the
    // counted and book totals and their difference; the lines the difference,
    // the goods' cost and the difference's value at that cost.
    void stockTakingLists()
    {
        f->addGoods("G1", 10, 2);
        f->addGoods("G2", 4, Decimal::fromString("3.5"));
        // Each line reads goods, counted quantity, book quantity. The totals are 7 + 5 = 12
        // counted and 10 + 4 = 14 on the books, a difference of -2.
        const QString n = saveTaking(10, {"G1 7 10", "G2 5 4"});
        QCOMPARE(column(pendingListQuery(DocKind::Kcpd, "", ""), "pd_sl"), QStringList{"12"});
        QCOMPARE(column(pendingListQuery(DocKind::Kcpd, "", ""), "zmsl"), QStringList{"14"});
        QCOMPARE(column(pendingListQuery(DocKind::Kcpd, "", ""), "cysl"), QStringList{"-2"});
        // The lines newest first.
        const SqlQuery lines = documentLinesQuery(DocKind::Kcpd, n);
        QCOMPARE(column(lines, "cysl"), (QStringList{"1", "-3"}));
        QCOMPARE(column(lines, "g_pjjj"), (QStringList{"3.5", "2"}));
        // G2 is one over at 3.5, and G1 is three short at 2, giving -6. The sign of the value
        // follows the difference.
        QCOMPARE(column(lines, "ykje"), (QStringList{"3.5", "-6"}));
        QVERIFY(approve(DocKind::Kcpd, n).done);
        const SqlQuery docs = approvedDocumentsQuery(DocKind::Kcpd, day(1), day(20), "");
        QCOMPARE(column(docs, "djh"), QStringList{n});
        // After approval the ledger still gives the same book quantities, so the totals match
        // those of the pending list.
        QCOMPARE(column(docs, "pd_sl") + column(docs, "kc_sl") + column(docs, "cysl"),
                 (QStringList{"12", "14", "-2"}));
    }

    // A requisition approved after the goods were picked: the entry and pending
    // tabs show the book, difference and value approval books now, and the
    // approved document keeps what its approval booked.
    void stockTakingShowsWhatApprovalBooks()
    {
        f->addGoods("G1", 10, Decimal::fromString("2.25"));
        const QString n = saveTaking(10, {"G1 12 10"});
        // The requisition has to carry the stock-taking's own date. An earlier one would be
        // refused while the stock-taking is pending, and a later one would make its approval fail.
        const QString ly = saveDept(DocKind::Bmly, 10, {"G1 1 2.25"});
        QVERIFY(approve(DocKind::Bmly, ly).done);
        // Joins book quantity, difference, cost and value into one text. A document with several
        // lines would show up as comma-separated values and fail the comparison.
        const auto shown = [this](const SqlQuery &q) {
            return QStringList{column(q, "zmsl").join(','), column(q, "cysl").join(','), column(q, "g_pjjj").join(','),
                               column(q, "ykje").join(',')}
                .join(' ');
        };
        // The picked book of 10 is replaced by the ledger's 9, so the count of 12 is 3 over, worth
        // 3 x 2.25 = 6.75.
        QCOMPARE(shown(entryLinesQuery(DocKind::Kcpd, n)), QStringLiteral("9 3 2.25 6.75"));
        QCOMPARE(shown(documentLinesQuery(DocKind::Kcpd, n)), QStringLiteral("9 3 2.25 6.75"));
        QCOMPARE(column(pendingListQuery(DocKind::Kcpd, "", ""), "zmsl") + column(pendingListQuery(DocKind::Kcpd, "", ""), "cysl"),
                 (QStringList{"9", "3"}));
        // The print shows the same book quantity beside the difference (its kc_sl held the
        // 10 of the moment the goods were picked), from the entry tab and the saved document.
        const auto printed = [this](const SqlQuery &q) {
            // The result set is a copy that can be changed, because preparePrintData rewrites its
            // rows in place before they are read.
            ResultSet lines = db().query(q.sql, q.params);
            QVariantMap variables;
            preparePrintData(DocKind::Kcpd, lines, variables, true);
            return lines.text(0, "pd_sl") + ' ' + lines.text(0, "kc_sl") + ' ' + lines.text(0, "cysl");
        };
        QCOMPARE(printed(savedPrintLinesQuery(DocKind::Kcpd, n)), QStringLiteral("12 9 3"));
        QCOMPARE(printed(entryPrintLinesQuery(DocKind::Kcpd, n)), QStringLiteral("12 9 3"));

        QVERIFY(approve(DocKind::Kcpd, n).done);
        QCOMPARE(printed(savedPrintLinesQuery(DocKind::Kcpd, n)), QStringLiteral("12 9 3"));
        QCOMPARE(movements(n), QStringList{"pd 3 6.75 库存盘点"});
        QCOMPARE(f->goods("G1"), QStringLiteral("12 2.25 27"));
        // A cost set by hand afterwards does not change what was booked.
        db().exec("UPDATE jxc_goods SET g_pjjj = 9 WHERE g_sn = 'G1'");
        // Recalculated at the new cost of 9 the value would read 27. After approval the figures
        // must come from what was booked, before it from the current goods record.
        QCOMPARE(shown(documentLinesQuery(DocKind::Kcpd, n)), QStringLiteral("9 3 2.25 6.75"));
        const SqlQuery docs = approvedDocumentsQuery(DocKind::Kcpd, day(1), day(20), "");
        QCOMPARE(column(docs, "zmsl") + column(docs, "cysl"), (QStringList{"9", "3"}));
    }

    // Printed for an operator without the cost right, a stock-taking carries its quantities
    // but no cost and no value of the difference, pending or approved, whatever the template.
    void stockTakingPrintDataWithoutCostRight()
    {
        f->addGoods("G1", 10, Decimal::fromString("2.25"));
        const QString n = saveTaking(10, {"G1 12 10"});
        const auto printed = [this](const SqlQuery &q) {
            ResultSet lines = db().query(q.sql, q.params);
            QVariantMap variables;
            // The last argument is the cost right. With false the cost and the value come out
            // blank, while the three quantities, from which no cost can be worked out, stay.
            preparePrintData(DocKind::Kcpd, lines, variables, false);
            QStringList cells;
            for (const char *column : {"pd_sl", "kc_sl", "cysl", "g_pjjj", "ykje"})
                cells << QString::fromLatin1(column) + '=' + lines.text(0, QString::fromLatin1(column));
            return cells.join(' ');
        };
        const QString expected = QStringLiteral("pd_sl=12 kc_sl=10 cysl=2 g_pjjj= ykje=");
        QCOMPARE(printed(entryPrintLinesQuery(DocKind::Kcpd, n)), expected);
        QCOMPARE(printed(savedPrintLinesQuery(DocKind::Kcpd, n)), expected);
        QVERIFY(approve(DocKind::Kcpd, n).done);
        // Approval switches the source of the figures to the booked ones, so the blanking has to
        // be checked on that path too.
        QCOMPARE(printed(savedPrintLinesQuery(DocKind::Kcpd, n)), expected);
    }

    // Counted to nothing: the whole stock value goes, however the cost rounds.
    void stockTakingToNothingTakesTheWholeValue()
    {
        f->addGoods("G1", 3, Decimal::fromString("3.333333"));
        // Three pieces at 3.333333 make 9.999999, not 10. The goods record and its ledger row are
        // both set to 10, so they agree with each other but not with quantity times cost.
        db().exec("UPDATE jxc_goods SET g_hyj = 10 WHERE g_sn = 'G1'");
        db().exec("UPDATE jxc_goodslist SET gl_zje = 10, gl_kczje = 10 WHERE g_sn = 'G1'");
        const QString n = saveTaking(10, {"G1 0 3"});
        QCOMPARE(column(documentLinesQuery(DocKind::Kcpd, n), "ykje"), QStringList{"-10"});
        QVERIFY(approve(DocKind::Kcpd, n).done);
        // The row takes out the full 10. Three times the rounded cost would leave 0.000001 of
        // value on a stock of 0.
        QCOMPARE(movements(n), QStringList{"pd -3 -10 库存盘点"});
        // The cost survives a stock of zero, so it is not derived from value divided by quantity
        // at that point.
        QCOMPARE(f->goods("G1"), QStringLiteral("0 3.333333 0"));
        verifyLedger("G1");
    }

    // A goods counted on two lines: the last count stands.
    void stockTakingTwoLinesOfOneGoods()
    {
        f->addGoods("G1", 10, 2);
        const QString n = saveTaking(10, {"G1 7 10", "G1 9 10"});
        QVERIFY(approve(DocKind::Kcpd, n).done);
        // The second line is measured against the 7 left by the first, not against the picked 10:
        // 9 - 7 = 2. Measured against 10 it would book -1 and end at 6 instead of 9.
        QCOMPARE(movements(n), (QStringList{"pd -3 -6 库存盘点", "pd 2 4 库存盘点"}));
        QCOMPARE(f->goods("G1"), QStringLiteral("9 2 18"));
    }

    void stockTakingSaveDates_data()
    {
        QTest::addColumn<QString>("existing"); // "taking" or "movement"
        QTest::addColumn<int>("existingDay");
        QTest::addColumn<int>("newDay");
        QTest::addColumn<QString>("refusal");
        // Equal dates are allowed in both cases; only a stock-taking dated before an existing one,
        // or before a movement, is refused. The date in the text is that of the new document.
        QTest::newRow("same day as a stock-taking") << "taking" << 10 << 10 << "";
        QTest::newRow("a day before a stock-taking") << "taking" << 10 << 9 << "在【2024-03-09】日期之后已有盘点单，不能再次盘点！";
        QTest::newRow("same day as the latest movement") << "movement" << 10 << 10 << "";
        QTest::newRow("a day before a movement") << "movement" << 10 << 9 << "在【2024-03-09】日期之后已发生业务，不能盘点！";
    }

    void stockTakingSaveDates()
    {
        QFETCH(QString, existing);
        QFETCH(int, existingDay);
        QFETCH(int, newDay);
        QFETCH(QString, refusal);
        f->addGoods("G1", 10, 2);
        // The existing stock-taking is only saved, not approved, and blocks earlier dates all the
        // same. saveTaking returns the document's number, or the refusal behind a leading '!'.
        if (existing == "taking")
            QVERIFY(!saveTaking(existingDay, {"G1 10 10"}).startsWith('!'));
        else
            sale("G1", "1", existingDay);
        // Covers the documents and the log: a refused save must add neither a stock-taking nor a
        // log entry.
        const QString before = f->snapshot({"jxc_kcpd", "jxc_log"});
        const QString got = saveTaking(newDay, {"G1 5 9"});
        QCOMPARE(got.startsWith('!') ? got.mid(1) : QString(), refusal);
        if (!refusal.isEmpty())
            QCOMPARE(f->snapshot({"jxc_kcpd", "jxc_log"}), before);
    }

    void stockTakingRefusals()
    {
        f->addGoods("G1", 10, 2);
        const QString n = saveTaking(10, {"G1 8 10"});
        // A movement after the date (entered behind the lock) refuses approval.
        sale("G1", "1", 11);
        const QString before = allState();
        QCOMPARE(approve(DocKind::Kcpd, n).refusal,
                 QStringLiteral("在【2024-03-10】日期之后已发生业务，不能盘点，该盘点单 %1 已作废！").arg(n));
        // Nothing is written, although the refusal's text calls the document void (已作废). The same
        // document is approved below once the later movement is gone.
        QCOMPARE(allState(), before);
        // sale() numbers its movement by the day, XS11 here. The row is removed directly in SQL,
        // so the ledger has to be recomputed afterwards, or the stock would still count the sale.
        db().exec("DELETE FROM jxc_goodslist WHERE gl_djh = 'XS11'");
        recomputeStockLedger(db(), "G1", QString());
        QVERIFY(approve(DocKind::Kcpd, n).done);

        // Un-approval: refused after a later movement ...
        sale("G1", "1", 12);
        QCOMPARE(unapprove(DocKind::Kcpd, n).refusal,
                 QStringLiteral("在【2024-03-10】日期之后已发生业务，该盘点单 %1 不能撤销！").arg(n));
        db().exec("DELETE FROM jxc_goodslist WHERE gl_djh = 'XS12'");
        recomputeStockLedger(db(), "G1", QString());
        // ... and while a stock-taking of the same day approved after it stands.
        const QString second = saveTaking(10, {"G1 6 8"});
        QVERIFY(approve(DocKind::Kcpd, second).done);
        QVERIFY(unapprove(DocKind::Kcpd, n).refusal.startsWith(QStringLiteral("在此单据‘%1’之后已做过库存盘点单").arg(n)));
        // Last approved, first undone: once the second is taken back, the refusal just seen for
        // the first no longer applies.
        QVERIFY(unapprove(DocKind::Kcpd, second).done);
        QVERIFY(unapprove(DocKind::Kcpd, n).done);
        QCOMPARE(f->goods("G1"), QStringLiteral("10 2 20"));
        // Other documents dated before a stock-taking stay refused by the guard.
        const QString ly = saveDept(DocKind::Bmly, 9, {"G1 1 2"});
        QVERIFY(approve(DocKind::Bmly, ly).refusal.startsWith(QStringLiteral("还有未审核的库存盘点单")));
    }

    // "审核数据" lists the newest first; the batch approves the oldest first, so
    // neither is refused.
    void stockTakingBatchOldestFirst()
    {
        f->addGoods("G1", 10, 2);
        const QString older = saveTaking(10, {"G1 7 10"});
        const QString newer = saveTaking(12, {"G1 9 10"});
        // The numbers are handed over newest first, as the list shows them. Approved in that
        // order, the newer one's movement would lie after the older one's date and the older one
        // would be refused.
        const BatchResult r = approveDocuments(db(), DocKind::Kcpd, {newer, older}, f->options());
        QCOMPARE(r.done, (QStringList{older, newer}));
        QCOMPARE(r.message(), QString());
        QCOMPARE(movements(older), QStringList{"pd -3 -6 库存盘点"});
        // The newer document was picked at book 10 too, but books +2 because the older one has
        // brought the stock to 7 by then.
        QCOMPARE(movements(newer), QStringList{"pd 2 4 库存盘点"});
        QCOMPARE(f->goods("G1"), QStringLiteral("9 2 18"));
        verifyLedger("G1");
    }

    // ------------------------------------------------ failures half-way

    void failsHalfWay_data()
    {
        // Approval and un-approval are both covered, since each changes several tables and must do
        // so completely or not at all.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("unapproving");
        QTest::newRow("production approval") << int(DocKind::Scrk) << false;
        QTest::newRow("requisition approval") << int(DocKind::Bmly) << false;
        QTest::newRow("stock-taking approval") << int(DocKind::Kcpd) << false;
        QTest::newRow("stock-taking un-approval") << int(DocKind::Kcpd) << true;
        QTest::newRow("return un-approval") << int(DocKind::Bmth) << true;
    }

    // The second goods' record refuses every change: what was written for the
    // first goods rolls back with it.
    void failsHalfWay()
    {
        QFETCH(int, kind);
        QFETCH(bool, unapproving);
        f->addGoods("G1", 10, 2);
        f->addGoods("G2", 10, 2);
        const DocKind k = DocKind(kind);
        // A stock-taking line needs a counted and a book quantity where the others need a unit
        // cost, hence the two helpers. Two goods are required, so that one can be written before
        // the other fails.
        const QString n = k == DocKind::Kcpd ? saveTaking(10, {"G1 8 10", "G2 8 10"})
                                             : saveDept(k, 10, {"G1 1 2", "G2 1 2"});
        // Must come before the trigger is created, because this approval itself updates the record
        // of G2.
        if (unapproving)
            QVERIFY(approve(k, n).done);
        // In SQLite, ABORT undoes only the failing statement and leaves the transaction open.
        // Undoing the rows already written for G1 is therefore up to the approval code, and that
        // is what is tested.
        db().exec("CREATE TRIGGER refuse_g2 BEFORE UPDATE ON jxc_goods WHEN new.g_sn = 'G2'"
                  " BEGIN SELECT RAISE(ABORT, 'G2 is locked'); END");
        const QString before = allState();
        // A database failure comes out as an exception, not as a refusal in the result, so callers
        // have to handle both.
        QVERIFY_THROWS_EXCEPTION(DbError, unapproving ? unapprove(k, n) : approve(k, n));
        QCOMPARE(allState(), before);
        db().exec("DROP TRIGGER refuse_g2");
        // The same call succeeds once the obstacle is gone, so the failure left behind neither a
        // changed status nor an open transaction in the way.
        QVERIFY((unapproving ? unapprove(k, n) : approve(k, n)).done);
    }
};

// Runs without a GUI application, so the tests need no display. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstStockLogic)
#include "tst_stocklogic.moc"
