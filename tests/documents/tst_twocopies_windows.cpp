// Two copies of the program on one account set, through the windows: the approval dialog of
// the purchase receipt window, opened from the main window by an operator with the approval
// right, while the other copy (the process copyWorker), under the same operator's name,
// changes the document on its pending tab. The approval books only what the dialog showed.
#include "purchasing/cgjh.h"
#include "tests/documents/documentProgram.h"
#include "tests/documents/otherCopy.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace jxc;
using test::click;
using test::whenModal;

class TstTwoCopiesWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void approvalDialogBooksOnlyWhatItShowed()
    {
        test::DocumentProgram p;
        const QString clerk = QStringLiteral("王采购");
        p.addOperator(clerk, "100002", test::kAllRights, test::kAllRights);
        const QString supplier = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString ga = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 20, "8");
        const QString gb = p.addGoods(QStringLiteral("200002"), QStringLiteral("护眼台灯"), 20, "9");
        const Decimal gbPrice = Decimal::fromString(QStringLiteral("13.08"));
        const QString n = p.savePending(DocKind::Cgjh, supplier,
                                        {{ga, {Decimal(10), Decimal(5), Decimal(50), {}, {}}},
                                         {gb, {gbPrice, Decimal(3), gbPrice * Decimal(3), {}, {}}}},
                                        clerk);
        p.loginAs(clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());
        const QString refusal = QStringLiteral("单据‘%1’已被其他操作员修改，请重新审核！").arg(n);

        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), n));
            bool shown = false;
            whenModal([&] {
                auto *d = test::modal<TF_Cgjh_Check>();
                QVERIFY(d);
                shown = true;
                QCOMPARE(d->lblDue->text(), QStringLiteral("89.24"));
                // The other copy changes GA from 5 to 6 (due 99.24, paid kept at 89.24).
                QCOMPARE(other.ask(QStringLiteral("modify 0 %1 %2 6").arg(n, ga)), QStringLiteral("ok"));
                d->comJsfs->setCurrentIndex(0); // 按实付款结算
                d->tsfje->setText(QStringLiteral("89.24"));
                click(d->btnOK);

                // Nothing is approved: the operator is told, and the dialog shows the new figures.
                QCOMPARE(p.box.informations().value(p.box.informations().size() - 1), refusal);
                QVERIFY(d->isVisible());
                QCOMPARE(d->lblDue->text(), QStringLiteral("99.24"));
                QCOMPARE(d->tsfje->text(), QStringLiteral("89.24"));
                QCOMPARE(p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh = ?", {n}), QStringLiteral("0"));
                QCOMPARE(p.value("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {n}), QStringLiteral("0"));
                QCOMPARE(p.value("SELECT count(*) FROM jxc_jhsp WHERE gl_djh = ? AND g_sn = '00000000'", {n}),
                         QStringLiteral("0"));

                // Approved as it now shows: 10 less paid than due, the discount the operator sees.
                d->comJsfs->setCurrentIndex(0);
                click(d->btnOK);
                QVERIFY(!d->isVisible());
            });
            w->miCheck->trigger();
            QVERIFY(shown);
        });
        QCOMPARE(p.value("SELECT j_status || '|' || j_yfje || '|' || j_sfje || '|' || j_yhje FROM jxc_jhd"
                         " WHERE gl_djh = ?",
                         {n}),
                 QStringLiteral("1|89.24|89.24|10"));
        QCOMPARE(p.ledger(ga).value(1).section(' ', 0, 2), QStringLiteral("cj %1 6").arg(n));
        QCOMPARE(p.value("SELECT gl_zje FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = '00000000'", {n}),
                 QStringLiteral("-10"));
        QCOMPARE(p.balance(supplier), QStringLiteral("0"));
    }
};

QTEST_MAIN(TstTwoCopiesWindows)
#include "tst_twocopies_windows.moc"
