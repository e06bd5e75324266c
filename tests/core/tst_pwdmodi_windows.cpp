// The password change of the main window's top bar, offscreen: the messages,
// the stored password afterwards, and the characters the fields refuse.
#include "core/appTimer.h"
#include "core/topbar/pwdModi.h"
#include "core/topbar/pwdModiLogic.h"
#include "core/topbar/skin.h"
#include "tests/core/topbarFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

namespace {

using Program = test::TopbarProgram;

} // namespace

// The change and picture tests register a callback with whileOpen and only then click btn_ModiPwd,
// because the checks must run while the password window is up. The outcome is read afterwards from
// the recorded messages and the database. The refusal test needs no main window and builds
// TF_PwdModi itself.
class TstPwdModiWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    // QtTest runs this after each data row, failed ones too, so a clock setting does not carry
    // over to the next row.
    void cleanup() { setClock({}); }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("message");
        // The stored password is empty at the start, so the empty current entry is right here and
        // only the confirmation fails.
        QTest::newRow("mismatch") << "" << "abc" << "abd" << false << "新密码和验证密码不一致，不能修改密码！";
        QTest::newRow("wrong current") << "x" << "abc" << "abc" << true << "当前密码错误，不能修改密码！";
        // One entry has a space in front, yet both count as abc: blanks at the ends are ignored.
        // The next row shows the same for the current password, where a lone space passes for the
        // empty one.
        QTest::newRow("changed") << "" << "abc" << " abc" << false << "密码修改成功！";
        QTest::newRow("changed with F5") << " " << "abc " << "abc" << true << "密码修改成功！";
    }

    void passwordChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirm);
        QFETCH(bool, byKey);
        QFETCH(QString, message);
        const bool changed = message == QStringLiteral("密码修改成功！");
        Program p;
        bool openAfter = true;
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            QCOMPARE(m->windowTitle(), QStringLiteral("修改密码"));
            QCOMPARE(m->aname->text(), QStringLiteral("admin"));
            QTest::keyClicks(m->tOldPwd, current);
            QTest::keyClicks(m->tnewpwd, newPwd);
            QTest::keyClicks(m->tnewpwd2, confirm);
            if (byKey)
                QTest::keyClick(m, Qt::Key_F5);
            else
                QTest::mouseClick(m->btnOK, Qt::LeftButton);
            openAfter = m->isVisible();
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        QCOMPARE(p.box.informations(), QStringList{message});
        // A refusal leaves the window open for another try, a change closes it.
        QCOMPARE(openAfter, !changed);
        // The next login needs the new password.
        QCOMPARE(operatorPasswordOk(p.db(), "admin", "abc"), changed);
        // Trying the old password as well shows that a refused change left it in force and an
        // accepted one ended it.
        QCOMPARE(operatorPasswordOk(p.db(), "admin", ""), !changed);

        // The next opening starts empty; 退出(Esc) changes nothing.
        const QString stored = p.db().scalar("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'").toString();
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            for (QLineEdit *e : {m->tOldPwd, m->tnewpwd, m->tnewpwd2}) {
                QVERIFY(e->text().isEmpty());
                QCOMPARE(e->echoMode(), QLineEdit::Password);
            }
            // On the refused rows these entries would make a valid change, as the empty current
            // password still holds. The unchanged stored value below therefore shows that Esc did
            // not confirm them.
            QTest::keyClicks(m->tnewpwd, "zzz");
            QTest::keyClicks(m->tnewpwd2, "zzz");
            QTest::keyClick(m, Qt::Key_Escape);
            QVERIFY(!m->isVisible());
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        QCOMPARE(p.db().scalar("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'").toString(), stored);
    }

    void passwordFieldsRefuseCharacters()
    {
        test::AccountSet set;
        TF_PwdModi m(set.dm);
        m.show();
        // The letters a to k with one refused character between neighbours. All eleven letters
        // must remain, so a refused key is dropped without stopping the keys after it.
        const QString typed = QStringLiteral("a!b\"c#d$e%f&g'h,i?j@k");
        for (QLineEdit *e : {m.tnewpwd, m.tnewpwd2}) {
            QTest::keyClicks(e, typed);
            QCOMPARE(e->text(), QStringLiteral("abcdefghijk"));
        }
        QTest::keyClicks(m.tOldPwd, typed); // the current password is taken as it is
        QCOMPARE(m.tOldPwd->text(), typed);
        m.reject();
    }

    // The window in the default skin, kept as a picture.
    void screenshot()
    {
        Program p;
        ChangeSkin(QStringLiteral("iMaginary"));
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            QTest::keyClicks(m->tOldPwd, "old");
            test::keepScreenshot(m, "pwdmodi.png", p.dir);
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        // The skin is set without naming a window, so it is dropped again here and not left for
        // later code in the process.
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstPwdModiWindows)
#include "tst_pwdmodi_windows.moc"
