// The purchase return window driven offscreen the way a clerk uses it, opened
// from the main window by an operator's rights: goods received from the
// supplier returned through the picker and the line dialog, approved, listed
// in the query tab's views and previewed; after it the stock, average cost,
// stock value, movement ledger and supplier balance.
#include "core/report/reportPreview.h"
#include "documents/partyPanel.h"
#include "purchasing/cgth.h"
#include "tests/documents/documentProgram.h"
#include "tests/purchasing/purchaseSteps.h"
#include "tests/support/windowTests.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace jxc;
using namespace jxc::purchasetest;
using test::click;
using test::column;
using test::type;
using test::whenModal;

class TstCgthWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void returnOfReceivedGoods()
    {
        test::DocumentProgram p;
        p.addOperator(QStringLiteral("王采购"), "100002", test::kAllRights, test::kAllRights);
        const QString s1 = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString tea = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5");
        p.loginAs(QStringLiteral("王采购"));
        // A receipt of 10 at 6.00 from the supplier, approved: stock 20 at 5.50.
        const QString cj = p.savePending(DocKind::Cgjh, s1, {{tea, {Decimal(6), Decimal(10), Decimal(60), {}, {}}}},
                                         QStringLiteral("王采购"), Decimal(0));
        QVERIFY(p.approve(DocKind::Cgjh, cj, QStringLiteral("王采购")));
        QCOMPARE(p.stock(tea), QStringLiteral("20|5.5|110"));
        QCOMPARE(p.balance(s1), QStringLiteral("60"));
        const QString ct1 = number(QStringLiteral("CT"), 1);

        p.open<TF_Cgth>(QStringLiteral("btn_Menu1_Btn2"), [&](TF_Cgth *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("采购退货"));
            QCOMPARE(w->jsn->text(), ct1);
            // The amount due reads "0" without its sign until the return has lines.
            QCOMPARE(w->tyfje->text(), QStringLiteral("0"));
            type(w->tParty, QStringLiteral("华东"));
            click(w->pnlParty->btnOK);
            QVERIFY(!w->pnlParty->btnAdd);

            whenModal([&] {
                auto *picker = test::modal<TF_Cgth_Add>();
                QVERIFY(picker);
                // Only goods received from the supplier are offered.
                QCOMPARE(column(picker->gridGoods, QStringLiteral("g_sn")), QStringList{tea});
                whenModal([&] {
                    auto *d = test::modal<TF_Cgth_Sele>();
                    QVERIFY(d);
                    QVERIFY(!d->tzje->isVisible());
                    d->tgpjjj->setText("6");
                    d->tsl->setText("0");
                    click(d->btnOK);
                    QCOMPARE(p.box.informations().last(), QStringLiteral("数量不能为0！"));
                    d->tsl->setText("2");
                    test::keepScreenshot(d, "cgth_line_dialog.png", p.dir);
                    click(d->btnOK);
                });
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), tea));
                click(picker->btnSele);
                test::keepScreenshot(picker, "cgth_picker.png", p.dir);
                click(picker->btnOK);
            });
            click(w->btnAddOld);
            QCOMPARE(w->cxGridView->rowCount(), 1);
            // The supplier cannot change while the return has lines.
            QVERIFY(!w->tParty->isEnabled());
            QCOMPARE(w->tsfje->text(), QStringLiteral("12.00"));
            QCOMPARE(w->tyfje->text(), QStringLiteral("￥12.00"));
            test::keepScreenshot(w, "cgth_entry.png", p.dir);
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            QCOMPARE(p.value("SELECT th_yfje||'|'||th_sfje||'|'||th_status FROM jxc_thd WHERE gl_djh=?", {ct1}),
                     QStringLiteral("-12|-12|0"));
            QVERIFY(w->tParty->isEnabled());
            QCOMPARE(w->tyfje->text(), QStringLiteral("0"));
            QCOMPARE(p.stock(tea), QStringLiteral("20|5.5|110"));
            QCOMPARE(p.ledger(tea).size(), 2);
            QCOMPARE(p.balance(s1), QStringLiteral("60"));

            // Approved from the pending list's menu, after a question.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{ct1});
            test::keepScreenshot(w, "cgth_pending.png", p.dir);
            p.box.answer(MsgBox::Yes);
            w->miCheck->trigger();
            QCOMPARE(p.box.questions().last(), QStringLiteral("您确定要审核当前选中的单据吗！"));
            QCOMPARE(p.value("SELECT th_status FROM jxc_thd WHERE gl_djh=?", {ct1}), QStringLiteral("1"));
            QCOMPARE(p.stock(tea), QStringLiteral("18|5.5|99"));
            QCOMPARE(p.ledger(tea).last(), "ct " + ct1 + " -2 -12 18 5.5 99");
            QCOMPARE(p.balance(s1), QStringLiteral("60"));

            // The query tab shows the return with positive amounts.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{ct1});
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("yfje")), QStringList{"12"});
            test::keepScreenshot(w, "cgth_query_documents.png", p.dir);
            click(w->rHzb);
            QCOMPARE(column(w->cxGrid21View, QStringLiteral("sl")), QStringList{"2"});
            test::keepScreenshot(w, "cgth_query_summary.png", p.dir);
            click(w->rMxb);
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("sl")), QStringList{"2"});
            test::keepScreenshot(w, "cgth_query_detail.png", p.dir);
            const QStringList texts = previewTexts(p.dir, "cgth_preview.png", [&] { click(w->btn_Chakan3); });
            QVERIFY(texts.contains(QStringLiteral("采购退货单")));
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }
};

QTEST_MAIN(TstCgthWindows)
#include "tst_cgth_windows.moc"
