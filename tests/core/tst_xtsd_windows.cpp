// The screen lock of the main window (F2), offscreen: only the operator's
// password unlocks it.
#include "core/appTimer.h"
#include "core/topbar/skin.h"
#include "core/topbar/xtsd.h"
#include "tests/core/topbarFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

namespace {

using Program = test::TopbarProgram;

} // namespace

class TstXtsdWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void cleanup() { setClock({}); }

    void screenLock_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        QTest::newRow("admin with the empty field") << "admin" << "x" << "";
        // The wrong try differs from the stored password only in case and the right one only by
        // the blanks around it, so case counts and outer blanks do not.
        QTest::newRow("operator with a password") << "张三" << "Secret" << " secret ";
    }

    void screenLock()
    {
        QFETCH(QString, op);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        Program p;
        p.db().exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100002','张三','100001',?,0)",
                    {hashPassword(passwordText("secret"))});
        loginState().czyName = op;
        bool unlocked = false;
        // The steps are handed over before F2 opens the lock and run while it is open. A check
        // that fails in them leaves only this function, and unlocked then stays false for the
        // check at the end.
        p.whileOpen<TF_Xtsd>("TF_Xtsd", [&](TF_Xtsd *x) {
            QVERIFY(x->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(x->lAdmin->text(), op);
            QVERIFY(x->tpwd->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), x->tpwd);
            QCOMPARE(x->btnOK->text(), QStringLiteral("解    锁(F5)"));
            // Esc and closing do not unlock.
            QTest::keyClick(x, Qt::Key_Escape);
            x->close();
            QVERIFY(x->isVisible());
            QTest::keyClicks(x->tpwd, wrong);
            QTest::mouseClick(x->btnOK, Qt::LeftButton);
            QVERIFY(x->isVisible());
            // The field has to be empty again: the admin row types nothing next, so a leftover x
            // would be sent as the password.
            QVERIFY(x->tpwd->text().isEmpty());
            QTest::keyClicks(x->tpwd, right);
            // The key goes to the password field, so F5 must work while the operator is still
            // typing there.
            QTest::keyClick(x->tpwd, Qt::Key_F5);
            unlocked = !x->isVisible();
        });
        QTest::keyClick(p.w.get(), Qt::Key_F2);
        QVERIFY(unlocked);
        // One message for the one wrong try; Esc, closing and the right password add none.
        QCOMPARE(p.box.informations(), QStringList{"用户密码错误，请重新输入！"});
    }

    // The window in the default skin, kept as a picture.
    void screenshot()
    {
        Program p;
        ChangeSkin(QStringLiteral("iMaginary"));
        p.whileOpen<TF_Xtsd>("TF_Xtsd", [&](TF_Xtsd *x) {
            test::keepScreenshot(x, "xtsd.png", p.dir);
            // Accepting ends the lock without a password, so that the F2 key click below can
            // return.
            x->accept();
        });
        QTest::keyClick(p.w.get(), Qt::Key_F2);
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstXtsdWindows)
#include "tst_xtsd_windows.moc"
