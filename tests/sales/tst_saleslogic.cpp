// Sales and customer returns through the document pattern: price levels and
// customer prices, sales lines and gifts, the kit issue, approval figures
// (movement rows with profit, stock, counters, receivables, remembered
// prices), settlement modes with the payment difference balanced once,
// un-approval, returns, failures half-way and a back-dated sale.
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "app/documentMembers.h"
#include "sales/salesLogic.h"
#include "tests/sales/salesFixture.h"

#include <QtTest>

#include <memory>

using namespace jxc;
using test::DocumentFixture;
using test::SalesFixture;

// Drives sale and return logic from line entry through saving, approval and un-approval, on a
// fixture database rebuilt for each test row. Most tests follow one path: add goods with stock and
// cost, enter lines, save, approve, then read the tables back as space-joined text and compare
// whole rows. The document logic is registered once before the first test, and the fixture in f
// exists only between init and cleanup. Tests that expect a refusal or an error take a snapshot of
// the tables first and require the same snapshot afterwards.
class TstSalesLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesFixture> f;

    // Dereferences f, so it may be used only after init has built the fixture and before cleanup
    // resets it; initTestCase runs too early for it.
    Database &db() { return f->db(); }
    static QDate day(int d) { return DocumentFixture::day(d); }

    // Approves with the fixture's standard options and no dialog values, so the settlement saved
    // with the document stands. Tests that change the settlement at approval copy the options and
    // call approveDocument themselves.
    ActionResult approve(const QString &number, DocKind kind = DocKind::Spxs)
    {
        return approveDocument(db(), kind, number, f->options());
    }
    ActionResult unapprove(const QString &number, DocKind kind = DocKind::Spxs)
    {
        return unapproveDocument(db(), kind, number, f->options());
    }

    // Takes the row with the highest id, so it must be read before another logged action adds a
    // row of its own.
    QString lastLog() { return f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"); }

    // Covers the headers and lines of sales and returns, goods, movements, receivables, customers,
    // remembered prices and the log. Equal snapshots therefore also prove that a refused or failed
    // action left no log entry. A table newly written by approval has to be added here, or the
    // checks for unchanged state will not see it.
    QString allState()
    {
        return f->snapshot({"jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp", "jxc_goods", "jxc_goodslist",
                            "jxc_ysyfk", "jxc_khxx", "jxc_khbj", "jxc_log"});
    }

    // Keeps the order of the query's rows, so comparing the result with a list checks the sorting
    // of the offer as well as its content.
    QStringList goodsOffered(const SqlQuery &q)
    {
        const ResultSet rs = db().query(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << rs.text(i, "g_sn");
        return out;
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test. It touches no database, so it can come before
    // the first init.
    void initTestCase()
    {
        registerDocumentLogic();
    }

    // Runs before each data row as well as before each plain test, so no row sees goods, customers
    // or documents left by another.
    void init()
    {
        f = std::make_unique<SalesFixture>();
        f->addCustomer("200001", "华联超市", "1001");
    }

    void cleanup() { f.reset(); }

    // ------------------------------------------------------------- prices

    void priceLevels_data()
    {
        // The goods get the prices 10 to 15 for g_sj to g_sj5, so the expected number shows which
        // column was read: level 1003 gives 13. An empty or unknown level falls back to g_sj,
        // which is 10.
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("price");
        QTest::newRow("level 1000: g_sj") << "1000" << "10";
        QTest::newRow("level 1003: g_sj3") << "1003" << "13";
        QTest::newRow("level 1005: g_sj5") << "1005" << "15";
        QTest::newRow("no level: as 1000") << "" << "10";
        QTest::newRow("unknown level 1006") << "1006" << "10";
        // A column name stored as a level is never read as a column.
        QTest::newRow("column name as level") << "g_jj" << "10";
    }

    void priceLevels()
    {
        QFETCH(QString, level);
        QFETCH(QString, price);
        // The stock is 0, which lets the barcode entry below prove that it does not ask for stock.
        // The numbers 3 and 99 match no expected price, so reading a wrong column would show.
        f->addGoods("G1", 0, 3, 99);
        f->setPrices("G1", "10 11 12 13 14 15");
        f->addCustomer("200002", "散客", level);
        QCOMPARE(levelPrice(db(), "G1", "200002").toString(), price);
        QCOMPARE(proposedSalePrice(db(), "G1", "200002", true).toString(), price);

        // A customer price wins for new lines, never for a change of a line.
        f->setCustomerPrice("200002", "G1", Decimal::fromString("9.5"));
        // The last argument tells a new line from a changed one: true lets the customer price 9.5
        // win over the level price, false goes back to the level price.
        QCOMPARE(proposedSalePrice(db(), "G1", "200002", true).toString(), QStringLiteral("9.5"));
        QCOMPARE(proposedSalePrice(db(), "G1", "200002", false).toString(), price);

        // Barcode lines take the new-line price; goods without stock are taken too.
        const QString number = newEntryKey(db());
        // The blanks around the barcode are deliberate: the goods must be found all the same.
        // Lines are entered under an entry key, not under a document number, as no sale has been
        // saved yet.
        const BarcodeResult r = barcodeEntry(db(), DocKind::Spxs, number, " G1 ", f->clerk, "200002");
        QCOMPARE(r.refusal, QString());
        QCOMPARE(f->rows("SELECT ls_dj, ls_sl, ls_zje FROM jxc_lsxssp"), QStringList{"9.5 1 9.5"});
        // It sells at full price and is no gift: rate 1, an empty mark.
        QCOMPARE(f->rows("SELECT ls_dzl || '/' || t_zp FROM jxc_lsxssp"), QStringList{"1/"});
        // An amount from a price of more decimals is rounded to the fen.
        f->setCustomerPrice("200002", "G2", Decimal::fromString("2.345"));
        // G2 gets no level prices, so the 2.345 in its line can come only from the customer price
        // set just before.
        f->addGoods("G2", 10, 1);
        QCOMPARE(barcodeEntry(db(), DocKind::Spxs, number, "G2", f->clerk, "200002").refusal, QString());
        // The price keeps its three decimals while the amount is rounded half up: 2.345 x 1 is
        // stored as 2.35.
        QCOMPARE(f->rows("SELECT ls_dj, ls_zje FROM jxc_lsxssp WHERE g_sn = 'G2'"), QStringList{"2.345 2.35"});
    }

    void lineValues()
    {
        // The amount is price x rate x quantity, 100 x 0.9 x 2 = 180, and ls_zhje is the net price
        // of one piece, 100 x 0.9 = 90.
        const LineValues v = saleLineValues(100, Decimal::fromString("0.9"), 2, "  备注 ");
        QCOMPARE(v.amount.toString(), QStringLiteral("180"));
        // Computed at the amount decimals: 16.606 x 3 = 49.818 and 55.353 x 0.9 = 49.8177 store 49.82.
        QCOMPARE(saleLineValues(Decimal::fromString("16.606"), 1, 3, QString(), false, 2).amount.toString(),
                 QStringLiteral("49.82"));
        // Rounding applies to the amount alone: the net price keeps 49.8177 while the amount
        // becomes 49.82. Rounding the net price first would carry its error into larger
        // quantities.
        const LineValues rated = saleLineValues(Decimal::fromString("55.353"), Decimal::fromString("0.9"), 1, QString(),
                                                false, 2);
        QCOMPARE(rated.amount.toString(), QStringLiteral("49.82"));
        QCOMPARE(Decimal::fromVariant(rated.extra.value("ls_zhje")).toString(), QStringLiteral("49.8177"));
        QCOMPARE(Decimal::fromVariant(v.extra.value("ls_zhje")).toString(), QStringLiteral("90"));
        QCOMPARE(v.extra.value("t_zp").toString(), QString());
        // With true as the last argument the extra values use the column names of the picker's
        // scratch table, so the rate is found under ts_dzl instead of ls_dzl. A gift has price and
        // amount 0 but keeps the rate 1.
        const LineValues gift = giftLineValues(3, QString(), true);
        QCOMPARE(gift.price.toString() + " " + gift.amount.toString(), QStringLiteral("0 0"));
        QCOMPARE(Decimal::fromVariant(gift.extra.value("ts_dzl")).toString(), QStringLiteral("1"));
        QCOMPARE(gift.extra.value("t_zp").toString(), kGiftMark);
    }

    void lineRefusals_data()
    {
        // An empty refusal means the line is accepted. The row with both values 0 fixes the order
        // of the checks: the rate is reported before the quantity.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("rate 0") << "0" << "1" << "打折率错误，重新输入！";
        QTest::newRow("rate and quantity 0: the rate first") << "0" << "0" << "打折率错误，重新输入！";
        QTest::newRow("quantity 0") << "1" << "0" << "数量不能为0或负数，重新输入！";
        QTest::newRow("negative quantity") << "0.8" << "-2" << "数量不能为0或负数，重新输入！";
        QTest::newRow("fine") << "0.8" << "2" << "";
    }

    void lineRefusals()
    {
        QFETCH(QString, rate);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        QCOMPARE(saleLineRefusal(Decimal::fromString(rate), Decimal::fromString(quantity)), refusal);
    }

    void pickRefusal_data()
    {
        // Less than one whole piece counts as no stock, so 0.5 is refused like 0. Once zero stock
        // is allowed, the amount in stock no longer matters and even -2 passes.
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("allowZero");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("stock 0") << "0" << false << "库存为零不能销售！";
        QTest::newRow("stock 0.5 counts as 0") << "0.5" << false << "库存为零不能销售！";
        QTest::newRow("stock 5") << "5" << false << "";
        QTest::newRow("stock 0, zero stock allowed") << "0" << true << "";
        QTest::newRow("negative stock, allowed") << "-2" << true << "";
    }

    void pickRefusal()
    {
        QFETCH(QString, stock);
        QFETCH(bool, allowZero);
        QFETCH(QString, refusal);
        f->addGoods("G1", Decimal::fromString(stock), 4);
        // The namespace has to be written out: this test slot has the same name and would
        // otherwise hide the function under test.
        QCOMPARE(jxc::pickRefusal(db(), DocKind::Spxs, f->clerk, "G1", allowZero), refusal);
        // Rows that were accepted go on to pick the goods once and ask again. The second refusal
        // names the duplicate even where zero or negative stock is allowed, so the setting does
        // not switch off that check.
        if (refusal.isEmpty()) {
            QCOMPARE(addScratch(db(), f->clerk, f->clerk, "G1", saleLineValues(5, 1, 1, QString(), true)), QString());
            QCOMPARE(jxc::pickRefusal(db(), DocKind::Spxs, f->clerk, "G1", allowZero), QStringLiteral("该商品已加入，不能重复加入！"));
        }
    }

    void belowCostQuestion()
    {
        // A price equal to the cost already counts as below it. With a cost of 8, both 8 and 7.99
        // raise the question and 8.01 does not.
        f->addGoods("G1", 5, 8);
        QVERIFY(belowCost(db(), "G1", 8));
        QVERIFY(belowCost(db(), "G1", Decimal::fromString("7.99")));
        QVERIFY(!belowCost(db(), "G1", Decimal::fromString("8.01")));
    }

    // The customer typed over the picker's choice is no customer.
    void saveNeedsTheChosenCustomer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as chosen") << "华联超市" << "";
        QTest::newRow("empty") << "  " << "请选择客户！";
        QTest::newRow("another name typed") << "华联超市二店" << "请选择客户！";
    }

    void saveNeedsTheChosenCustomer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        f->addGoods("G1", 5, 8);
        const QString n = f->enterSale(day(5), {"G1 1 10"});
        // The input carries the valid customer number 200001 in each row and only the typed text
        // is varied, so a refusal can come from the text alone.
        SaveInput in = f->customerSave(DocKind::Spxs, n, day(5), "200001");
        in.partyText = typed;
        QCOMPARE(saveDocument(db(), DocKind::Spxs, in).refusal, refusal);
        // A refused save must not leave a header behind, so the count of sales is checked together
        // with the message.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_lsxsd"), refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // ----------------------------------------------------------- approval

    void approvalRows()
    {
        // The costs 5, 4 and 2 give the profits expected below: 18 - 2 x 5 = 8 for G1, 3 - 4 = -1
        // for G2 sold, 0 - 2 x 4 = -8 for G2 given away and 0 - 2 = -2 for G3.
        f->addGoods("G1", 10, 5);
        f->addGoods("G2", 3, 4);
        f->addGoods("G3", 5, 2);
        db().exec("UPDATE jxc_goods SET g_iszp = 1 WHERE g_sn = 'G3'");
        // The preset 9 equals the net price 10 x 0.9 of the line below. Approval must replace it
        // with 10, which shows that the price before the rate is remembered.
        f->setCustomerPrice("200001", "G1", 9);
        const QString n = f->enterSale(day(5), {"G1 2 10 0.9", "G2 1 3", "G2 2 gift", "G3 1 gift"});
        f->saveFor(DocKind::Spxs, n, day(5), "200001");
        QCOMPARE(f->text("SELECT ls_yfje || ' ' || ls_sfje FROM jxc_lsxsd"), QStringLiteral("21 21"));
        QVERIFY(approve(n).done);

        // Each sales line gets its own movement row in line order, and gl_kc is the stock after
        // that row: G2 falls from 3 to 2 by the sale and to 0 by the gift. Gifts are told apart by
        // the suffix to the name.
        QCOMPARE(f->rows("SELECT gl_flag, g_name, gl_sl, gl_zje, gl_lr, gl_kc, ghs_name, gl_checker FROM jxc_goodslist"
                         " WHERE gl_djh = ? ORDER BY id",
                         {n}),
                 (QStringList{"xs 商品G1 2 18 8 8 华联超市 checker", "xs 商品G2 1 3 -1 2 华联超市 checker",
                              "xs 商品G2(赠品) 2 0 -8 0 华联超市 checker", "xs 商品G3(赠品) 1 0 -2 4 华联超市 checker"}));
        QCOMPARE(f->goods("G1"), QStringLiteral("8 5 40"));
        // The average cost 4 survives a stock of 0, although the stock value is then 0.
        QCOMPARE(f->goods("G2"), QStringLiteral("0 4 0"));
        QCOMPARE(f->goods("G3"), QStringLiteral("4 2 8"));
        // g_xspl counts lines, not pieces: G1 sold twice in one line gives 1, while G2 with a sold
        // line and a gift line gives 2.
        QCOMPARE(f->rows("SELECT g_xspl FROM jxc_goods WHERE g_sn IN ('G1', 'G2', 'G3') ORDER BY g_sn"),
                 (QStringList{"1", "2", "1"}));
        // Remembered prices: the sold price, never a gift's 0.
        QCOMPARE(f->rows("SELECT g_sn, kb_dj, kb_note, kb_date FROM jxc_khbj WHERE kh_sn = '200001' ORDER BY g_sn"),
                 (QStringList{"G1 10 最近交易价 2024-03-20", "G2 3 最近交易价 2024-03-20"}));
        // The receivable row carries the date of the sale, day 5, whereas the remembered prices
        // and the check date carry the day of approval. Due 21 less received 21 leaves a running
        // balance of 0.
        QCOMPARE(f->rows("SELECT k_yfje, k_sfje, k_ljje, k_djlx, k_djtxt, k_rq FROM jxc_ysyfk WHERE gl_djh = ?", {n}),
                 QStringList{"21 21 0 XS 商品销售单 2024-03-05"});
        QCOMPARE(f->text("SELECT ls_status || ls_checker || ls_chkrq FROM jxc_lsxsd"), QStringLiteral("1checker2024-03-20"));
        // The number in the log counts lines, so G2 is counted twice and three goods give 4.
        QCOMPARE(lastLog(), QStringLiteral("审核销售单%1，共4种商品").arg(n));

        // Un-approval: stock, counters and rows back; remembered prices stay.
        QVERIFY(unapprove(n).done);
        QCOMPARE(f->goods("G1") + ";" + f->goods("G2") + ";" + f->goods("G3"), QStringLiteral("10 5 50;3 4 12;5 2 10"));
        QCOMPARE(f->rows("SELECT g_xspl FROM jxc_goods WHERE g_sn IN ('G1', 'G2', 'G3')"), (QStringList{"0", "0", "0"}));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {n}), QStringLiteral("0"));
        QCOMPARE(f->text("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {n}), QStringLiteral("0"));
        // Operator and date go back to empty text, not to NULL: in SQLite one NULL operand would
        // turn the whole joined text into NULL.
        QCOMPARE(f->text("SELECT ls_status || '/' || ls_checker || '/' || ls_chkrq FROM jxc_lsxsd"), QStringLiteral("0//"));
        QCOMPARE(f->rows("SELECT kb_dj FROM jxc_khbj WHERE kh_sn = '200001' ORDER BY g_sn"), (QStringList{"10", "3"}));
        QCOMPARE(lastLog(), QStringLiteral("取消审核商品销售单：%1").arg(n));
    }

    // What only sales have in their settlement (the settlement and account rows
    // of every member are in tests/documents/tst_approval.cpp): gift lines
    // absorb no share of a spread difference, the discount goods' record
    // never moves, and the dialog's own log text.
    void settlementWithGifts()
    {
        f->addGoods("G1", 10, 5);
        f->addGoods("G2", 10, 5);
        // The lines add up to 6 x 10 + 2 x 20 = 100, and the gift adds nothing.
        const QString n = f->enterSale(day(5), {"G1 6 10", "G2 2 20", "G2 1 gift"});
        f->saveFor(DocKind::Spxs, n, day(5), "200001", 1, "100", "0");
        ApproveOptions o = f->options();
        // This setting, together with mode 0 in the dialog below, has the difference between 100
        // due and 96 received spread over the lines instead of booked as a line of its own.
        o.xsjgts = QStringLiteral("0");
        o.dialog = ApprovalDialogValues{Decimal(96), 0, QString()};
        QVERIFY(approveDocument(db(), DocKind::Spxs, n, o).done);
        // The 4 not received is recorded as discount and the amount due drops to 96, so nothing
        // stays open for the customer. The line amounts must add up to the same 96, or header and
        // lines would disagree.
        QCOMPARE(f->text("SELECT ls_yfje || ' ' || ls_sfje || ' ' || ls_yhje || ' ' || ls_jsfs FROM jxc_lsxsd"),
                 QStringLiteral("96 96 4 0"));
        QCOMPARE(f->text("SELECT ls_zje FROM jxc_lsxssp WHERE t_zp <> ''"), QStringLiteral("0"));
        QCOMPARE(f->text("SELECT sum(ls_zje) FROM jxc_lsxssp"), QStringLiteral("96"));
        // Two sold lines and one gift make three movement rows. A fourth row would mean that the
        // discount goods had been booked as well.
        QCOMPARE(f->text("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {n}), QStringLiteral("3"));
        QCOMPARE(lastLog(), QStringLiteral("销售单%1通过审核，共3种商品").arg(n));
        QCOMPARE(f->text("SELECT g_kc || ' ' || g_xspl FROM jxc_goods WHERE g_sn = '00000000'"), QStringLiteral("0 0"));
    }

    // ---------------------------------------------------------------- kits

    void kitIssue_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("lines"); // "goods qty price amount"
        QTest::addColumn<QString>("note");
        // Quantity is components per kit x kits, and the price is the component's g_sj: two kits
        // need 2 x 2 = 4 of A at 5, which is 20, and 3 x 2 = 6 of B at 2, which is 12.
        QTest::newRow("two kits") << "2" << QStringList{"A 4 5 20", "B 6 2 12"} << "套件甲：【数量：2】 配料出库。";
        // The count is typed with a trailing zero to show that the note drops it and reads 2.5.
        QTest::newRow("two and a half kits") << "2.50" << QStringList{"A 5 5 25", "B 7.5 2 15"}
                                             << "套件甲：【数量：2.5】 配料出库。";
        // Amounts at the amount decimals: 3.999 x 2 = 7.998 stores 8.
        QTest::newRow("1.333 kits") << "1.333" << QStringList{"A 2.666 5 13.33", "B 3.999 2 8"}
                                    << "套件甲：【数量：1.333】 配料出库。";
    }

    void kitIssue()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, lines);
        QFETCH(QString, note);
        f->addGoods("A", 10, 3);
        f->addGoods("B", 10, 1);
        f->addGoods("G1", 10, 1);
        f->setPrices("A", "5 6 7 8 9 10");
        f->setPrices("B", "2 3 4 5 6 7");
        f->addKit("K", {"A 2", "B 3"});
        db().exec("UPDATE jxc_goods SET g_name = '套件甲' WHERE g_sn = 'K'");
        // Lines entered before the kit issue go, gift lines and other operators' too.
        const QString n = f->entryOf(f->enterSale(day(5), {"G1 1 10", "G1 1 gift"}));
        // A line of another operator under the same entry key, so the issue has to clear by key
        // and not by operator.
        addLine(db(), DocKind::Spxs, n, "G1", saleLineValues(1, 1, 1, QString()), "other");
        const KitIssueResult r = issueKit(db(), n, "K", Decimal::fromString(count), f->clerk);
        QVERIFY(r.changed);
        QCOMPARE(r.note, note);
        QCOMPARE(f->rows("SELECT g_sn, ls_sl, ls_dj, ls_zje FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id", {n}), lines);
        // The query has no condition and still expects one distinct value. It thus proves that the
        // earlier lines are gone and that the new ones carry rate 1, an empty gift mark and the
        // issuing operator.
        QCOMPARE(f->rows("SELECT DISTINCT ls_dzl || '/' || t_zp || '/' || a_name FROM jxc_lsxssp"), QStringList{"1//admin"});
        // The kit's own stock is never touched.
        QCOMPARE(f->goods("K"), QStringLiteral("0 0 0"));
    }

    void kitWithoutComponentsChangesNothing()
    {
        f->addGoods("G1", 10, 1);
        f->addKit("K", {});
        // The sale holds a line before the attempt: a kit that yields nothing must not clear it as
        // a successful issue would.
        const QString n = f->entryOf(f->enterSale(day(5), {"G1 1 10"}));
        const QString before = allState();
        const KitIssueResult r = issueKit(db(), n, "K", 2, f->clerk);
        QVERIFY(!r.changed);
        QCOMPARE(r.note, QString());
        QCOMPARE(allState(), before);
        // An empty kit number is treated like a kit without components: nothing is changed.
        QVERIFY(!issueKit(db(), n, QString(), 1, f->clerk).changed);
        QCOMPARE(allState(), before);
    }

    void kitStock_data()
    {
        QTest::addColumn<QString>("kitStock");
        QTest::addColumn<bool>("allowZero");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("shortOfStock"); // component A has 3, needs 2 per kit
        QTest::newRow("one kit") << "1" << false << "1" << "" << false;
        // Refusal and shortage are separate answers. Two kits need 4 of A with 3 in stock, yet the
        // pick is not refused; the shortage is reported for the caller to act on.
        QTest::newRow("two kits run A short") << "1" << false << "2" << "" << true;
        QTest::newRow("kit without stock") << "0" << false << "1" << "库存为零不能销售！" << false;
        QTest::newRow("kit without stock, allowed") << "0" << true << "1" << "" << false;
        QTest::newRow("zero kits") << "5" << false << "0" << "数量不能为0或负数，重新输入！" << false;
    }

    void kitStock()
    {
        QFETCH(QString, kitStock);
        QFETCH(bool, allowZero);
        QFETCH(QString, count);
        QFETCH(QString, refusal);
        QFETCH(bool, shortOfStock);
        f->addGoods("A", 3, 1);
        f->addGoods("B", 50, 1);
        f->addKit("K", {"A 2", "B 3"}, Decimal::fromString(kitStock));
        // Another kit with plenty of stock sits first in the list: the check
        // reads the kit chosen.
        f->addKit("K2", {"B 1"}, 100);
        // The higher sales counter puts K2 ahead of K in the list. With 100 in stock, K2 would
        // hide the refusal of K if the check read the first row instead of the chosen kit.
        db().exec("UPDATE jxc_goods SET g_xspl = 9 WHERE g_sn = 'K2'");
        QCOMPARE(goodsOffered(kitListQuery()), (QStringList{"K2", "K"}));
        QCOMPARE(kitPickRefusal(db(), "K", Decimal::fromString(count), allowZero), refusal);
        QCOMPARE(!kitShortages(db(), "K", Decimal::fromString(count)).isEmpty(), shortOfStock);
    }

    // ------------------------------------------------------------ printing

    // The printed sale leaves out lines whose rate is not above 0; a line
    // without a rate sells at its full price and is printed.
    void savedPrintRates_data()
    {
        QTest::addColumn<QString>("rate"); // empty: no rate stored
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("full price") << "1" << QStringList{"商品G1", "商品G2(赠品)"};
        QTest::newRow("discount") << "0.5" << QStringList{"商品G1", "商品G2(赠品)"};
        QTest::newRow("zero") << "0" << QStringList{"商品G2(赠品)"};
        QTest::newRow("negative") << "-0.5" << QStringList{"商品G2(赠品)"};
        QTest::newRow("none") << "" << QStringList{"商品G1", "商品G2(赠品)"};
    }

    void savedPrintRates()
    {
        QFETCH(QString, rate);
        QFETCH(QStringList, printed);
        f->addGoods("G1", 10, 5);
        f->addGoods("G2", 10, 1);
        const QString sale = f->enterSale(day(2), {"G1 2 10", "G2 1 gift"});
        // The rate is written straight into the table because saleLineRefusal would turn down 0.
        // An empty rate is bound as NULL, which the printing query must treat as full price, not
        // as a rate that is not above 0.
        db().exec("UPDATE jxc_lsxssp SET ls_dzl = ? WHERE g_sn = 'G1'",
                  {rate.isEmpty() ? QVariant() : QVariant(rate)});
        f->saveFor(DocKind::Spxs, sale, day(2), "200001");
        const SqlQuery q = savedPrintLinesQuery(DocKind::Spxs, sale);
        const ResultSet rs = db().query(q.sql, q.params);
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.text(r, QStringLiteral("g_name"));
        QCOMPARE(got, printed);
    }

    // ------------------------------------------------------------- returns

    void customerReturn()
    {
        f->addGoods("G1", 10, 30);
        // The customer owes 200 from an earlier sale.
        const QString sale = f->enterSale(day(2), {"G1 4 50"});
        // Mode 1 with nothing received puts the whole 4 x 50 = 200 on the customer's account,
        // which the return then works against.
        f->saveFor(DocKind::Spxs, sale, day(2), "200001", 1, "0");
        QVERIFY(approve(sale).done);
        QCOMPARE(f->balance("200001"), QStringLiteral("200"));

        const QString n = f->enter(DocKind::Xsth, day(5), {"G1 2 50"});
        SaveInput in = f->customerSave(DocKind::Xsth, n, day(5), "200001");
        // The refund is given as a positive amount; saving turns both amounts negative, so the
        // return is stored as -100 due and -30 paid.
        in.paid = 30;
        in.note = "质量问题";
        QCOMPARE(saveDocument(db(), DocKind::Xsth, in).refusal, QString());
        QCOMPARE(f->text("SELECT th_yfje || ' ' || th_sfje || ' ' || th_jsfs FROM jxc_xsthd"), QStringLiteral("-100 -30 1"));
        QVERIFY(approve(n, DocKind::Xsth).done);
        // Quantity, amount and profit are negative on a return: -100 + 2 x 30 = -40 takes back the
        // profit made on the two pieces. The stock rises from 6 to 8.
        QCOMPARE(f->rows("SELECT gl_flag, g_name, gl_sl, gl_zje, gl_lr, gl_sysl, gl_kc, ghs_name, gl_note FROM jxc_goodslist"
                         " WHERE gl_djh = ?",
                         {n}),
                 QStringList{"xt 商品G1 -2 -100 -40 2 8 华联超市 质量问题"});
        // The balance follows from the amounts with their signs: 200 - 100 + 30 = 130.
        QCOMPARE(f->rows("SELECT k_yfje, k_sfje, k_ljje, k_djlx, k_djtxt FROM jxc_ysyfk WHERE gl_djh = ?", {n}),
                 QStringList{"-100 -30 130 XT 顾客退货单"});
        QCOMPARE(f->balance("200001"), QStringLiteral("130"));
        QCOMPARE(f->goods("G1"), QStringLiteral("8 30 240"));
        // A return raises the line counter just as a sale does, from 1 to 2, and its un-approval
        // lowers it again.
        QCOMPARE(f->text("SELECT g_xspl FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("2"));
        QCOMPARE(lastLog(), QStringLiteral("顾客退货单%1通过审核，共1种商品").arg(n));
        // Returns write no customer prices beyond the sale's.
        QCOMPARE(f->rows("SELECT g_sn, kb_dj FROM jxc_khbj"), QStringList{"G1 50"});

        QVERIFY(unapprove(n, DocKind::Xsth).done);
        QCOMPARE(f->balance("200001"), QStringLiteral("200"));
        QCOMPARE(f->goods("G1"), QStringLiteral("6 30 180"));
        QCOMPARE(f->text("SELECT g_xspl FROM jxc_goods WHERE g_sn = 'G1'"), QStringLiteral("1"));
        QCOMPARE(lastLog(), QStringLiteral("取消审核顾客退货单：%1").arg(n));
    }

    void returnQuantityAboveZero()
    {
        f->addGoods("G1", 5, 8);
        // The values are price, quantity and amount, followed by an empty note and no extra
        // columns. The quantity alone decides: -1 and 0 are refused, 1 is accepted.
        QVERIFY(!lineRefusal(DocKind::Xsth, LineValues{8, -1, -8, {}, {}}).isEmpty());
        QVERIFY(!lineRefusal(DocKind::Xsth, LineValues{8, 0, 0, {}, {}}).isEmpty());
        QVERIFY(lineRefusal(DocKind::Xsth, LineValues{8, 1, 8, {}, {}}).isEmpty());
        const QString n = f->enter(DocKind::Xsth, day(5), {"G1 2 8"});
        f->saveFor(DocKind::Xsth, n, day(5), "200001");
        // The quantity is made negative behind the entry check, so the refusal must come from
        // approval itself, which reads the stored lines once more.
        db().exec("UPDATE jxc_xsthsp SET th_sl = -2");
        const QString before = allState();
        const ActionResult r = approve(n, DocKind::Xsth);
        QVERIFY(!r.done);
        QCOMPARE(r.refusal, QStringLiteral("单据‘%1’中有数量不大于0的商品，不能审核！").arg(n));
        QCOMPARE(allState(), before);
    }

    // The return picker offers goods sold (to the customer, with cs_xt on),
    // never the discount goods, disabled goods on its list without a class.
    void returnPicker_data()
    {
        QTest::addColumn<bool>("customerOnly");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("sold to the customer") << true << QStringList{"G1", "G3"};
        QTest::newRow("sold to anyone") << false << QStringList{"G1", "G2", "G3"};
    }

    void returnPicker()
    {
        QFETCH(bool, customerOnly);
        QFETCH(QStringList, offered);
        f->addCustomer("200002", "东方商场");
        // G4 is added but not sold, so it must be missing from both offers.
        for (const QString g : {"G1", "G2", "G3", "G4"})
            f->addGoods(g, 10, 1);
        const QString a = f->enterSale(day(5), {"G1 1 10", "G3 1 10"});
        // Mode 0 with 8 received of 20 due books the difference as a line of the discount goods.
        // That gives the picker something it has to leave out.
        f->saveFor(DocKind::Spxs, a, day(5), "200001", 0, "8"); // with a discount-goods line
        QCOMPARE(f->text("SELECT count(*) FROM jxc_lsxssp WHERE g_sn = '00000000'"), QStringLiteral("1"));
        const QString b = f->enterSale(day(6), {"G2 1 10"});
        f->saveFor(DocKind::Spxs, b, day(6), "200002");
        // G3 is disabled after its sale and must still be offered: goods that were sold can come
        // back even if they are no longer on sale.
        db().exec("UPDATE jxc_goods SET g_jy = 1 WHERE g_sn = 'G3'");
        PickerFilter filter;
        // The customer is set in both rows, so receivedOnly alone decides whether G2, sold to
        // another customer, appears. Both sales are merely saved, which is enough for their goods
        // to be offered.
        filter.onlyPartySn = "200001";
        filter.receivedOnly = customerOnly;
        QCOMPARE(goodsOffered(pickerGoodsQuery(DocKind::Xsth, filter)), offered);
    }

    // --------------------------------------------------- failures, ledger

    // An approval that fails half-way leaves sale, ledgers, goods and prices as they were.
    void failureHalfWay_data()
    {
        // Each trigger aborts a different write of the approval, so the rollback is tested from
        // several depths. The triggers are temporary and belong to the connection, and they are
        // created after saving so that they hit the approval alone.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("customer price write fails")
            << "CREATE TEMP TRIGGER f BEFORE INSERT ON jxc_khbj BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("log write fails at the end")
            << "CREATE TEMP TRIGGER f BEFORE INSERT ON jxc_log BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("customer balance write fails")
            << "CREATE TEMP TRIGGER f BEFORE UPDATE ON jxc_khxx BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("stock recomputation fails")
            << "CREATE TEMP TRIGGER f BEFORE UPDATE OF g_kc ON jxc_goods BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }

    void failureHalfWay()
    {
        QFETCH(QString, trigger);
        f->addGoods("G1", 10, 5);
        f->addGoods("G2", 2, 3);
        const QString n = f->enterSale(day(5), {"G1 2 10", "G2 3 4", "G2 1 gift"});
        // 20 + 12 = 32 is due and 20 received, so 12 goes to the customer's account. Without an
        // open amount the row that blocks the balance update might have nothing to fail on.
        f->saveFor(DocKind::Spxs, n, day(5), "200001", 1, "20");
        db().exec(trigger);
        const QString before = allState();
        ApproveOptions dialog = f->options();
        // The first attempt also changes received amount, mode and note, so the settlement
        // rewritten from the dialog must be rolled back too. The second attempt fails without
        // dialog values.
        dialog.dialog = ApprovalDialogValues{15, 0, "改"};
        QVERIFY_THROWS_EXCEPTION(DbError, approveDocument(db(), DocKind::Spxs, n, dialog));
        QCOMPARE(allState(), before);
        QVERIFY_THROWS_EXCEPTION(DbError, approve(n));
        QCOMPARE(allState(), before);
        db().exec("DROP TRIGGER f");
        // The same sale is approved once the trigger is gone, which shows that the failed attempts
        // left neither an open transaction nor a half-set status.
        QVERIFY(approve(n).done);
    }

    // A sale dated before an approved purchase: running stock, cost and
    // profit are right at every row, and equal the ledger recomputed from scratch.
    void backDatedSale()
    {
        f->addGoods("G1", 10, 5);
        const QString purchase = f->saved(DocKind::Cgjh, day(10), {"G1 10 8"});
        QVERIFY(approve(purchase, DocKind::Cgjh).done);
        // The average cost is weighted by quantity: (10 x 5 + 10 x 8) / 20 = 6.5.
        QCOMPARE(f->goods("G1"), QStringLiteral("20 6.5 130"));

        const QString sale = f->enterSale(day(5), {"G1 4 10"});
        f->saveFor(DocKind::Spxs, sale, day(5), "200001");
        QVERIFY(approve(sale).done);
        const QString rowsSql = "SELECT gl_flag, gl_kdrq, gl_sqsl, gl_sl, gl_kc, gl_pjjj, gl_kczje, gl_lr FROM jxc_goodslist"
                                " WHERE g_sn = 'G1' AND gl_kdrq <> '' ORDER BY gl_kdrq, id";
        // The sale on day 5 sees only the opening 10 at 5: profit 40 - 20 = 20, and 6 pieces worth
        // 30 remain. The later purchase is worked out again from there: (30 + 80) / 16 = 6.875.
        QCOMPARE(f->rows(rowsSql), (QStringList{"xs 2024-03-05 10 4 6 5 30 20", "cj 2024-03-10 6 10 16 6.875 110 0"}));
        QCOMPARE(f->goods("G1"), QStringLiteral("16 6.875 110"));

        // A purchase back-dated before the sale changes the cost the sale carries, and its profit.
        const QString earlier = f->saved(DocKind::Cgjh, day(3), {"G1 10 11"});
        QVERIFY(approve(earlier, DocKind::Cgjh).done);
        // With 10 at 11 bought on day 3 the cost before the sale becomes (50 + 110) / 20 = 8, so
        // the profit falls to 40 - 32 = 8 although the sale itself was not touched.
        QCOMPARE(f->rows(rowsSql), (QStringList{"cj 2024-03-03 10 10 20 8 160 0", "xs 2024-03-05 20 4 16 8 128 8",
                                                "cj 2024-03-10 16 10 26 8 208 0"}));

        const QString incremental = f->snapshot({"jxc_goodslist"}) + f->goods("G1");
        // Wipes the running figures of the dated rows and leaves undated rows alone. The
        // recomputation with an empty start date must rebuild the same values from quantities and
        // amounts, so the incremental path and the full path cannot drift apart unnoticed.
        db().exec("UPDATE jxc_goodslist SET gl_sqsl = 0, gl_sqje = 0, gl_kc = 0, gl_pjjj = 0, gl_kczje = 0, gl_lr = 0"
                  " WHERE gl_kdrq <> ''");
        db().exec("UPDATE jxc_goods SET g_kc = 0, g_pjjj = 0, g_hyj = 0");
        recomputeStockLedger(db(), "G1", QString());
        QCOMPARE(f->snapshot({"jxc_goodslist"}) + f->goods("G1"), incremental);

        // Un-approving the earlier purchase gives the sale its old cost and profit back.
        QVERIFY(unapprove(earlier, DocKind::Cgjh).done);
        QCOMPARE(f->rows(rowsSql), (QStringList{"xs 2024-03-05 10 4 6 5 30 20", "cj 2024-03-10 6 10 16 6.875 110 0"}));
    }
};

// Starts a core application without a GUI, which is enough as no test here creates a window.
QTEST_GUILESS_MAIN(TstSalesLogic)
#include "tst_saleslogic.moc"
