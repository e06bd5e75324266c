// The system settings window driven offscreen: shown values, F5 saves, refusals.
#include "core/Comm.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "core/system/xtcs.h"
#include "core/system/xtcsLogic.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace jxc;

namespace {

// The settings window of a fresh account set, created as the main window creates it.
struct Window {
    // Members are destroyed in reverse order, so the window goes first, then the scripted message
    // box, then the account set.
    test::AccountSet set;
    test::ScriptedMsgBox box;
    std::unique_ptr<TF_Xtcs> w;
    Window()
    {
        // The login state is shared by the tests of this process, so what an earlier one saved is
        // dropped before the window is made.
        loginState().clear();
        registerCoreWindows(WindowRegistry::instance(), set.dm);
        w.reset(qobject_cast<TF_Xtcs *>(WindowRegistry::instance().create(QStringLiteral("TF_Xtcs"), nullptr)));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        // The tests send key clicks to this window, so it has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QString value(const QString &sql) { return set.value(sql); }
};

} // namespace

class TstXtcsWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window shows the stored values on the company tab, takes the operator's
    // choices and stores them with F5, and the login state follows at once.
    void windowSavesWithF5()
    {
        Window f;
        QCOMPARE(f.w->PageControl1->currentWidget(), f.w->TabSheet1);
        QCOMPARE(f.w->tname->text(), QStringLiteral("晨溪信息技术有限公司"));
        QVERIFY(f.w->chkSpbh->isChecked() && !f.w->chkPyjm->isChecked());
        // The hidden box still carries its stored value, and the save below must write it back as
        // 1.
        QVERIFY(!f.w->chkZjbj->isVisible() && f.w->chkZjbj->isChecked());
        QCOMPARE(f.w->comXsjgts->currentText(), QStringLiteral("优惠商品"));
        QCOMPARE(f.w->comActivatets->currentText(), QStringLiteral("余额记帐"));

        // Forty characters are offered and 32 stay, which is also the length expected in the table
        // after the save.
        f.w->tname->setText(QString(40, QChar(u'名')));
        QCOMPARE(f.w->tname->text().size(), 32);
        f.w->taddress->setText(QStringLiteral("  上海市  "));
        f.w->PageControl1->setCurrentWidget(f.w->TabSheet2);
        // The two boxes exclude each other: ticking this one clears chkSpbh without a click on it.
        f.w->chkPyjm->setChecked(true);
        QVERIFY(!f.w->chkSpbh->isChecked());
        f.w->chkTx->setChecked(false);
        f.w->tXsws->setValue(0);
        f.w->comXsjgts->setCurrentIndex(f.w->comXsjgts->findText(QStringLiteral("平摊法")));
        f.w->comActivatets->setCurrentIndex(f.w->comActivatets->findText(QStringLiteral("实付结算")));
        QTest::keyClick(f.w.get(), Qt::Key_F5);

        // An accepted save shows no message and closes the window, while a refusal leaves it open.
        QVERIFY(f.box.shown().empty());
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.value("select c_name || '|' || c_address from jxc_company"),
                 QString(32, QChar(u'名')) + QStringLiteral("|上海市"));
        // Read in column order, 0101 is chkSpbh off, chkPyjm on, chkTx off and the hidden chkZjbj
        // still on; after the slash come 0 decimals and the stored 0 of both lists.
        QCOMPARE(f.value("select cs_spbh || cs_pyjm || cs_tx || cs_zjbj || '/' || cs_xsws || cs_xsjgts || "
                         "cs_activatets from jxc_xtcs"),
                 QStringLiteral("0101/000"));
        QCOMPARE(loginState().jeDecimals, 0);
        QCOMPARE(loginState().para("cs_xsjgts"), QStringLiteral("0"));
        QCOMPARE(loginState().companyAddress, QStringLiteral("上海市"));

        // Shown again: back on the company tab with the stored values.
        f.w->show();
        // The window was closed on TabSheet2, so this proves that showing it selects the first tab
        // anew.
        QCOMPARE(f.w->PageControl1->currentWidget(), f.w->TabSheet1);
        QVERIFY(f.w->chkPyjm->isChecked() && !f.w->chkSpbh->isChecked());
        QCOMPARE(f.w->comXsjgts->currentIndex(), 0);
    }

    void windowRefusesMissingCompanyNames()
    {
        Window f;
        f.w->tjc->setText(QStringLiteral("   "));
        // A valid change goes along with the blank name, to show that a refusal stores neither of
        // them.
        f.w->tXsws->setValue(5);
        QTest::mouseClick(f.w->btnOK, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{QStringLiteral("公司信息必须填写！")});
        QVERIFY(f.w->isVisible());
        // The short name and the decimals are joined into one text: still the old name and 2, not
        // blanks and 5.
        QCOMPARE(f.value("select c_jc || cs_xsws from jxc_company, jxc_xtcs"), QStringLiteral("晨溪公司2"));
        QTest::keyClick(f.w.get(), Qt::Key_Escape);
        QVERIFY(!f.w->isVisible());
    }

    void screenshots()
    {
        ChangeSkin(QStringLiteral("iMaginary"));
        Window f;
        QVERIFY(f.w->grab().save(test::artifactFile(f.set.dir, QStringLiteral("xtcs_company.png"))));
        // A grab paints only the current tab page, so the second picture needs the switch.
        f.w->PageControl1->setCurrentWidget(f.w->TabSheet2);
        QVERIFY(f.w->grab().save(test::artifactFile(f.set.dir, QStringLiteral("xtcs_params.png"))));
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstXtcsWindows)
#include "tst_xtcs_windows.moc"
