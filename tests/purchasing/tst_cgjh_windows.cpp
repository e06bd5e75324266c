// The purchase receipt window driven offscreen the way a clerk uses it, opened
// from the main window by an operator's rights: the supplier from the picker
// panel, goods through the goods picker and the line dialog, save, approval
// through the approval dialog, the query tab's three views, preview, export
// and un-approval; after each step the stock, average cost, stock value,
// movement ledger and supplier balance.
#include "core/report/reportPreview.h"
#include "core/files/xlsReader.h"
#include "documents/partyPanel.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"
#include "tests/documents/documentProgram.h"
#include "tests/purchasing/purchaseSteps.h"
#include "tests/support/windowTests.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

using namespace jxc;
using namespace jxc::purchasetest;
using test::click;
using test::column;
using test::type;
using test::whenModal;

// Drives the receipt window through its own widgets and checks the outcome both on screen and in
// the database. Each test builds its own DocumentProgram, adds the operator, supplier and goods it
// needs, logs in, and works inside the lambda that p.open calls with the window. A modal dialog
// holds up the click that opens it, so the handler (whenModal) or the message box answer
// (p.box.answer) has to be set up before that click. The checks that follow the click then see the
// finished result. Documents move from the entry page to the pending page and, once approved, to
// the query page.
class TstCgjhWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot by its name, once, before the first test function.
    void initTestCase() { test::startWindowTests(); }

    // When the goods picker or the print preview closes, the keyboard is back in
    // the document window at once: F5 saves without a click into the window.
    void keysWorkAfterPickerAndPreview()
    {
        test::DocumentProgram p;
        p.addOperator(QStringLiteral("王采购"), "100002", test::kAllRights, test::kAllRights);
        p.addSupplier(QStringLiteral("华东五金批发部"));
        // The last two arguments are the opening stock and its cost: 10 pieces at 5, worth 50.
        const QString tea = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5");
        p.loginAs(QStringLiteral("王采购"));
        // Counter 1 gives 10000 + 1 = 10001, padded to six digits: CJ, the date as yyMMdd, then
        // 010001. It is the first receipt number in this test's fresh program.
        const QString cj1 = number(QStringLiteral("CJ"), 1);
        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            type(w->tParty, QStringLiteral("华东"));
            click(w->pnlParty->btnOK);
            // Armed before btnAddOld is clicked, because that click returns only when the picker
            // has closed. pickGoods arms a second handler inside this one for the line dialog.
            whenModal([&] {
                auto *picker = test::modal<TF_Cgjh_Add>();
                QVERIFY(picker);
                pickGoods(picker, tea, "6", "10");
                click(picker->btnOK);
            });
            click(w->btnAddOld);
            // Window activation arrives through the event loop after the dialog has closed, so the
            // check retries instead of comparing once.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
            p.box.answer(MsgBox::Yes);
            // The key goes to whichever widget holds the focus, not to w. Sending it to w would
            // pass even if the focus had been left elsewhere.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            QCOMPARE(p.value("SELECT count(*) FROM jxc_jhd WHERE gl_djh=?", {cj1}), QStringLiteral("1"));

            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            const QStringList texts = previewTexts(p.dir, "cgjh_preview_keys.png", [&] { click(w->btn_ChaKan); });
            QVERIFY(!texts.isEmpty());
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
            w->cxPage->setCurrentIndex(DocumentWindow::EntryPage);
            // Earlier messages, such as the save question, are already in the list, so the check
            // below compares against this count and expects exactly one more.
            const size_t shown = p.box.shown().size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); // an empty document is refused with a message
            QCOMPARE(p.box.shown().size(), shown + 1);
        });
    }

    // A due too long for the amount paid's typing limit (16 characters) is
    // filled in whole and saved as the due, not as a typed amount cut to the
    // limit: after approval the supplier owes nothing. The grids show the
    // amount and its total whole.
    void largeDueIsFilledAndSavedWhole()
    {
        test::DocumentProgram p;
        p.addOperator(QStringLiteral("王采购"), "100002", test::kAllRights, test::kAllRights);
        const QString s1 = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString crane = p.addGoods(QStringLiteral("200001"), QStringLiteral("门式起重机"), 0, "0");
        // The price is written straight to the goods record, so the large amount reaches the
        // window without being typed into any field.
        p.db().exec("UPDATE jxc_goods SET g_jj = 1122458010381.06 WHERE g_sn = ?", {crane});
        p.loginAs(QStringLiteral("王采购"));
        const QString cj1 = number(QStringLiteral("CJ"), 1);
        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            type(w->tParty, QStringLiteral("华东"));
            click(w->pnlParty->btnOK);
            w->tSptm->setText(crane);
            // Return in this field adds the goods as a line directly, with no picker or line
            // dialog. The due below equals the price g_jj, so the line's quantity is one.
            QTest::keyClick(w->tSptm, Qt::Key_Return);
            QCOMPARE(w->cxGridView->rowCount(), 1);
            QCOMPARE(w->tsfje->text(), QStringLiteral("1122458010381.06"));
            // The helper reports text that does not fit its column; an empty result means nothing
            // in the amount column is cut.
            QCOMPARE(test::cutInColumn(w->cxGridView, QStringLiteral("jh_zje")), QString());
            test::keepScreenshot(w, "cgjh_large_due.png", p.dir);
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            // Both amounts are joined into one string so that a single comparison covers the due
            // (j_yfje) and the paid amount (j_sfje). They must be equal to the last cent.
            QCOMPARE(p.value("SELECT j_yfje||'|'||j_sfje FROM jxc_jhd WHERE gl_djh=?", {cj1}),
                     QStringLiteral("1122458010381.06|1122458010381.06"));

            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            for (const char *field : {"j_yfje", "j_sfje"})
                QCOMPARE(test::cutInColumn(w->cxGrid2View, QString::fromLatin1(field)), QString());
            QCOMPARE(test::cutInColumn(w->cxGrid3View, QStringLiteral("jh_zje")), QString());
            p.box.answer(MsgBox::Yes);
            // This button approves after one confirmation, without the approval dialog, so the
            // paid amount stays as it was saved.
            click(w->btn_Check);
            QCOMPARE(p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh=?", {cj1}), QStringLiteral("1"));
            // Due minus paid is what approval adds to the supplier's balance; here the two are
            // equal, so it stays at zero.
            QCOMPARE(p.balance(s1), QStringLiteral("0"));
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            for (const char *field : {"yfje", "sfje"})
                QCOMPARE(test::cutInColumn(w->cxGrid1View, QString::fromLatin1(field)), QString());
        });
    }

    // The summary and detail prints show quantities (and the stock) with the
    // quantity decimals of the settings, as the grids do.
    void listPrintsTakeTheQuantityDecimals()
    {
        test::DocumentProgram p;
        // Set before the login, since the check after loginAs expects the login state to carry the
        // two decimals.
        p.db().exec("UPDATE jxc_xtcs SET cs_cbjs = 2");
        p.addOperator(QStringLiteral("王采购"), "100002", test::kAllRights, test::kAllRights);
        const QString s1 = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString tea = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5");
        // The line is 4 pieces at 6, amount 24. Saved and approved without the window, it raises
        // the stock from 10 to 14.
        const QString cj = p.savePending(DocKind::Cgjh, s1, {{tea, LineValues{Decimal(6), Decimal(4), Decimal(24), QString(), {}}}},
                                         QStringLiteral("王采购"));
        QVERIFY(p.approve(DocKind::Cgjh, cj, QStringLiteral("王采购")));
        p.loginAs(QStringLiteral("王采购"));
        QCOMPARE(loginState().slDecimals, 2);
        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            click(w->rHzb);
            const QStringList summary = previewTexts(p.dir, "cgjh_summary_print.png", [&] { click(w->btn_Prin3); });
            // 4.00 is the quantity received and 14.00 the stock after it.
            for (const QString &t : {QStringLiteral("4.00"), QStringLiteral("14.00")})
                QVERIFY2(summary.contains(t), qPrintable(t + " not in " + summary.join('|')));
            // The list is searched for a whole text equal to 4, so 4.00 and 14.00 do not match. A
            // hit would mean a quantity printed without its decimals.
            QVERIFY2(!summary.contains(QStringLiteral("4")), qPrintable(summary.join('|')));
            click(w->rMxb);
            // The same print button follows the view chosen by the radio buttons, so rMxb has to
            // be clicked first.
            const QStringList detail = previewTexts(p.dir, "cgjh_detail_print.png", [&] { click(w->btn_Prin3); });
            QVERIFY2(detail.contains(QStringLiteral("4.00")), qPrintable(detail.join('|')));
        });
    }

    // Follows one receipt through its whole life, each step building on the one before, so the
    // order of the blocks matters. The tea is 10 at 6 = 60; the lamp is 4 at 2.5 = 10, later 5 at
    // 2.5 = 12.5. The due is therefore 72.5, of which 70 is paid, leaving 2.5 owed until
    // un-approval takes everything back.
    void receiptFromEntryToUnapproval()
    {
        test::DocumentProgram p;
        p.addOperator(QStringLiteral("王采购"), "100002", test::kAllRights, test::kAllRights);
        const QString s1 = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString tea = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5");
        const QString lamp = p.addGoods(QStringLiteral("200002"), QStringLiteral("护眼台灯"), 0, "0");
        p.loginAs(QStringLiteral("王采购"));
        const QString cj1 = number(QStringLiteral("CJ"), 1);

        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("采购入库"));
            // The number is shown as soon as the window opens, before anything is saved.
            QCOMPARE(w->jsn->text(), cj1);
            QVERIFY(w->cxPage->isTabVisible(DocumentWindow::PendingPage));

            // The supplier: typed, then taken from the picker panel.
            type(w->tParty, QStringLiteral("华东"));
            QVERIFY(w->pnlParty->isVisible());
            QCOMPARE(column(w->pnlParty->grid, QStringLiteral("ghs_sn")), QStringList{s1});
            click(w->pnlParty->btnOK);
            QVERIFY(!w->pnlParty->isVisible());
            QCOMPARE(w->tParty->text(), QStringLiteral("华东五金批发部"));
            QCOMPARE(w->partySn(), s1);

            // Two goods through the picker.
            whenModal([&] {
                auto *picker = test::modal<TF_Cgjh_Add>();
                QVERIFY(picker);
                QCOMPARE(picker->windowTitle(), QStringLiteral("增加商品(采购进货)"));
                pickGoods(picker, tea, "6", "10");
                // The lamp's dialog is handled here instead of through pickGoods, so that its
                // title, goods name and computed amount can be checked before it is confirmed.
                whenModal([&] {
                    auto *d = test::modal<TF_Cgjh_Sele>();
                    QVERIFY(d);
                    QCOMPARE(d->windowTitle(), QStringLiteral("商品信息(采购进货)"));
                    QCOMPARE(d->g_name->text(), QStringLiteral("护眼台灯"));
                    d->tgpjjj->setText("2.5");
                    d->tsl->setText("4");
                    // The amount follows the typed price and quantity at once: 2.5 x 4 = 10,
                    // before OK is clicked.
                    QCOMPARE(d->tzje->text(), QStringLiteral("10"));
                    test::keepScreenshot(d, "cgjh_line_dialog.png", p.dir);
                    click(d->btnOK);
                });
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), lamp));
                // Opens the line dialog for the row located above and returns once the handler has
                // confirmed it. The next click has no handler armed, because a refused goods opens
                // no dialog.
                click(picker->btnSele);
                // The same goods twice is refused.
                click(picker->btnSele);
                QCOMPARE(p.box.informations().last(), QStringLiteral("该商品已加入，不能重复加入！"));
                // Still the tea and the lamp: the refused second lamp has added no row.
                QCOMPARE(picker->gridScratch->rowCount(), 2);
                test::keepScreenshot(picker, "cgjh_picker.png", p.dir);
                click(picker->btnOK);
            });
            // All the picker and line dialog steps armed above run inside this one click.
            click(w->btnAddOld);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList({tea, lamp}));
            // 60 for the tea plus 10 for the lamp, filled in as the amount paid.
            QCOMPARE(w->tsfje->text(), QStringLiteral("70.00"));
            QVERIFY(w->btnModi->isVisible());

            // Change the lamp's line: 5 at 2.50.
            QVERIFY(w->cxGridView->locate(QStringLiteral("g_sn"), lamp));
            // An empty price makes fillLine leave the price field alone, so only the quantity
            // changes and the amount becomes 5 x 2.5 = 12.5.
            whenModal([] { fillLine(QString(), "5"); });
            click(w->btnModi);
            QCOMPARE(p.value("SELECT jh_sl||'|'||jh_zje FROM jxc_jhsp WHERE g_sn=?", {lamp}), QStringLiteral("5|12.5"));
            // The paid amount follows the changed line: 60 + 12.5.
            QCOMPARE(w->tsfje->text(), QStringLiteral("72.50"));
            w->tnote->setText(QStringLiteral("月初补货"));
            test::keepScreenshot(w, "cgjh_entry.png", p.dir);

            // Save: the document waits for approval; the entry starts afresh.
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            QCOMPARE(p.value("SELECT ghs_sn||'|'||j_jhrq||'|'||j_yfje||'|'||j_sfje||'|'||j_status||'|'||j_note"
                             " FROM jxc_jhd WHERE gl_djh=?",
                             {cj1}),
                     s1 + "|" + today() + "|72.5|72.5|0|月初补货");
            // Saving moves the window on to the next number, which ends in 010002.
            QCOMPARE(w->jsn->text(), number(QStringLiteral("CJ"), 2));
            QCOMPARE(w->cxGridView->rowCount(), 0);
            // Saving alone moves no goods and no money. The stock text reads quantity, average
            // cost and value, and stays at the opening figures until approval.
            QCOMPARE(p.stock(tea), QStringLiteral("10|5|50"));
            QCOMPARE(p.stock(lamp), QStringLiteral("0|0|0"));
            // A ledger row holds the kind, the document number, the quantity and amount moved,
            // then the quantity, average cost and value after it. The opening row has no document
            // number, hence the two spaces.
            QCOMPARE(p.ledger(tea), QStringList{"qc  10 50 10 5 50"});
            QCOMPARE(p.balance(s1), QStringLiteral("0"));

            // Pending tab: the document and its lines.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{cj1});
            QCOMPARE(w->lblShParty->text(), QStringLiteral("华东五金批发部"));
            QCOMPARE(w->cxGrid3View->rowCount(), 2);
            test::keepScreenshot(w, "cgjh_pending.png", p.dir);

            // Approval through the dialog: 70.00 paid, the rest to the supplier's account.
            whenModal([&] {
                auto *d = test::modal<TF_Cgjh_Check>();
                QVERIFY(d);
                QCOMPARE(d->lblDjh->text(), cj1);
                QCOMPARE(d->lblParty->text(), QStringLiteral("华东五金批发部"));
                QCOMPARE(d->lblOperator->text(), QStringLiteral("王采购"));
                // Replaces the 72.5 filled in at entry, so that approval leaves a difference on
                // the supplier's account.
                d->tsfje->setText("70");
                d->comJsfs->setCurrentIndex(1);
                test::keepScreenshot(d, "cgjh_check.png", p.dir);
                click(d->btnOK);
            });
            // Opens the approval dialog, so the handler above must already be armed.
            w->miCheck->trigger();
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            // Approval records the status, the approver and the new paid amount; the due itself
            // stays at 72.5.
            QCOMPARE(p.value("SELECT j_status||'|'||j_checker||'|'||j_yfje||'|'||j_sfje FROM jxc_jhd WHERE gl_djh=?", {cj1}),
                     QStringLiteral("1|王采购|72.5|70"));
            // The new average cost is the total value over the total quantity: (50 + 60) / (10 +
            // 10) = 5.5.
            QCOMPARE(p.stock(tea), QStringLiteral("20|5.5|110"));
            // With no earlier stock the average is simply the receipt's own price: 12.5 / 5 = 2.5.
            QCOMPARE(p.stock(lamp), QStringLiteral("5|2.5|12.5"));
            QCOMPARE(p.ledger(tea), QStringList({"qc  10 50 10 5 50", "cj " + cj1 + " 10 60 20 5.5 110"}));
            QCOMPARE(p.ledger(lamp), QStringList({"qc  0 0 0 0 0", "cj " + cj1 + " 5 12.5 5 2.5 12.5"}));
            // 72.5 due less 70 paid.
            QCOMPARE(p.balance(s1), QStringLiteral("2.5"));

            // Query tab, three views.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{cj1});
            QCOMPARE(w->cxGrid11View->rowCount(), 2);
            QCOMPARE(w->lblDjDetail->text(), cj1 + QStringLiteral(" 华东五金批发部"));
            test::keepScreenshot(w, "cgjh_query_documents.png", p.dir);
            click(w->rHzb);
            // The summary has one row per goods, and the grid checked below it lists the documents
            // behind the selected goods.
            QCOMPARE(column(w->cxGrid21View, QStringLiteral("g_sn")), QStringList({tea, lamp}));
            QCOMPARE(column(w->cxGrid21View, QStringLiteral("sl")), QStringList({"10", "5"}));
            QCOMPARE(column(w->cxGrid22View, QStringLiteral("gl_djh")), QStringList{cj1});
            test::keepScreenshot(w, "cgjh_query_summary.png", p.dir);
            click(w->rMxb);
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("g_sn")), QStringList({tea, lamp}));
            test::keepScreenshot(w, "cgjh_query_detail.png", p.dir);

            // Preview of the approved document with prices.
            click(w->rDjb);
            const QStringList texts = previewTexts(p.dir, "cgjh_preview.png", [&] { click(w->btn_Chakan3); });
            // Each text must match a whole printed item, so a label and its value are expected
            // together as one text.
            for (const QString &t : {QStringLiteral("采购入库单"), QStringLiteral("单号：") + cj1,
                                     QStringLiteral("供货商名称：华东五金批发部"), QStringLiteral("不锈钢水杯"),
                                     QStringLiteral("护眼台灯"), QStringLiteral("备注：月初补货")})
                QVERIFY2(texts.contains(t), qPrintable(t));
            // The amount in words is the due of 72.5, not the 70 paid.
            QVERIFY(texts.contains(QStringLiteral("应付金额：") + getRmbDx("72.5")));

            // Export of the document list, read back.
            const QString xls = test::artifactFile(p.dir, "cgjh_documents.xls");
            {
                // The block ends saveTo's life right after the export, so the chosen path applies
                // to this click alone.
                test::SaveTo saveTo(xls);
                click(w->btn_Export3);
            }
            const XlsSheet sheet = XlsWorkbook::open(xls).sheet(0);
            // The heading row is not counted among the rows; the cells below are found by their
            // column captions.
            QCOMPARE(sheet.rows.size(), 1);
            QCOMPARE(sheet.rows.at(0).at(sheet.column(QStringLiteral("单据号"))), cj1);
            QCOMPARE(sheet.rows.at(0).at(sheet.column(QStringLiteral("供货商名称"))), QStringLiteral("华东五金批发部"));

            // Un-approval from the document list's menu.
            p.box.answer(MsgBox::Yes);
            // Acts on the document selected in the list, which is the receipt approved above.
            w->miUnChk->trigger();
            QCOMPARE(p.box.questions().last(), QStringLiteral("您确定要取消审核当前选中的单据吗！"));
            // The un-approved document leaves the query list and has status 0 again, as it had
            // after saving.
            QCOMPARE(w->cxGrid1View->rowCount(), 0);
            QCOMPARE(p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh=?", {cj1}), QStringLiteral("0"));
            QCOMPARE(p.stock(tea), QStringLiteral("10|5|50"));
            QCOMPARE(p.stock(lamp), QStringLiteral("0|0|0"));
            // The receipt's ledger row is gone, not offset by a second row, and stock, cost and
            // balance are back at their figures from before approval.
            QCOMPARE(p.ledger(tea), QStringList{"qc  10 50 10 5 50"});
            QCOMPARE(p.balance(s1), QStringLiteral("0"));
            // Covers the whole run: no step above may have raised an error message.
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstCgjhWindows)
#include "tst_cgjh_windows.moc"
