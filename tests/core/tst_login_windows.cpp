// The login window at the program's start, offscreen: the empty admin
// password, operators' passwords, a damaged or empty catalogue, and giving up.
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/dbObjects.h"
#include "core/login.h"
#include "core/topbar/skin.h"
#include "tests/core/mainFormFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

namespace {

using test::whenModal;
using Program = test::CoreProgram;

} // namespace

// Each test scripts the modal login first and then calls FormShow, which runs that login before it
// returns. The script therefore has to be queued before the call; what the main window, the login
// state, the log and the message boxes hold is checked after it.
class TstLoginWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void cleanup() { setClock({}); }

    void adminLogsInWithTheEmptyPassword()
    {
        Program p;
        // A failed QCOMPARE inside the callback leaves just the callback, and a login that does
        // not show would skip its checks unnoticed. The flag is set last, so the check after
        // FormShow covers both cases.
        bool seen = false;
        p.loginWhenShown("admin", "", [&](TF_Login *l) {
            QCOMPARE(l->windowTitle(), QStringLiteral("晨溪岚桥管理系统 ---- 操作员登录"));
            QCOMPARE(l->comZt->currentText(), QStringLiteral("默认帐套"));
            QCOMPARE(l->comAdmin->currentText(), QStringLiteral("admin"));
            QVERIFY(l->lMsg->isVisible());
            QCOMPARE(l->lMsg->text(), QStringLiteral("初始密码为空"));
            QVERIFY(!p.w->isVisible()); // the main window shows after the login
            seen = true;
        });
        p.w->FormShow();
        QVERIFY(seen);
        QVERIFY(!p.ended);
        QVERIFY(p.w->isVisible());
        QCOMPARE(p.w->windowTitle(), QStringLiteral("晨溪岚桥管理系统 2014V2"));
        QCOMPARE(p.w->RzStatusPane_Rj->text(), QStringLiteral("当前帐套:默认帐套"));
        QCOMPARE(p.w->RzStatusPane_Admin->text(), QStringLiteral("操作员：admin"));
        QCOMPARE(loginState().roleSn, QStringLiteral("100001"));
        QCOMPARE(loginState().ztDbName, QStringLiteral("jxc.mdb"));
        // The whole log is compared, so a second login entry would fail as well as a missing one.
        QCOMPARE(p.log(), QStringList{"admin:登录系统"});
        QCOMPARE(currentSkin(), QStringLiteral("iMaginary"));
        // The tip of the day and the stock alarm follow after 200 ms.
        QVERIFY(p.w->Timer1->isActive());
        QCOMPARE(p.w->Timer1->interval(), 200);
        // shown() holds boxes of all kinds, so neither an error nor a question may have come up on
        // the way in.
        QVERIFY(p.box.shown().empty());
        // The schema is current after the login.
        QCOMPARE(p.db().scalar("SELECT cs_employdate FROM jxc_xtcs").toString(), QString(kCurrentSchemaStamp));
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("stored"); // entered through the operator window
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("ok");
        QTest::newRow("right") << "secret" << "secret" << true;
        // Blanks around the entered text are dropped before comparing: "  secret " opens the
        // account stored as "secret".
        QTest::newRow("blanks around") << "secret" << "  secret " << true;
        // A quote ends an SQL literal and a comma separates values, so this row is there to catch
        // a password pasted into a statement unescaped.
        QTest::newRow("quote and comma") << "a'b,c" << "a'b,c" << true;
        // Differs from the stored text just in the case of its first letter, which is enough to be
        // refused.
        QTest::newRow("wrong") << "secret" << "Secret" << false;
        QTest::newRow("empty for a set password") << "secret" << "" << false;
    }

    void passwords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entered);
        QFETCH(bool, ok);
        Program p;
        p.addOperator("张三", "100001", stored);
        // Starts as true so that the check below fails if the callback does not run.
        bool hint = true;
        p.loginWhenShown("张三", entered, [&](TF_Login *l) { hint = l->lMsg->isVisible(); });
        p.w->FormShow();
        QVERIFY(!hint); // a set password: no empty-password hint
        QCOMPARE(p.w->isVisible(), ok);
        QCOMPARE(p.ended, !ok); // the refused login was then given up
        if (ok) {
            QCOMPARE(p.log(), QStringList{"张三:登录系统"});
            QCOMPARE(p.box.informations(), QStringList());
        } else {
            QCOMPARE(p.box.informations(), QStringList{"用户密码不正确，请重新输入！"});
            QCOMPARE(p.log(), QStringList());
            // A refused login must leave no operator name behind in the shared login state.
            QVERIFY(loginState().czyName.isEmpty());
        }
    }

    // A damaged catalogue is named at login as damaged, never taken for a wrong password.
    void damagedCatalogueIsNamedAtLogin()
    {
        Program p;
        const QString catalogue = p.dir.file("data/codeinfo.dll");
        {
            // The block closes the file, which writes the bytes out, before the login reads the
            // catalogue.
            QFile f(catalogue);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // WriteOnly empties the file first, so its whole content is now 4096 equal bytes:
            // present and not empty, but no database.
            f.write(QByteArray(4096, '\x5a'));
        }
        p.loginWhenShown("admin", QString());
        QStringList said;
        // The failure may come as a DbError from FormShow or as a message box. Both are gathered
        // in one list, so the checks below hold for either way.
        try {
            p.w->FormShow();
        } catch (const DbError &e) {
            said << e.message();
        }
        for (const auto &shown : p.box.shown())
            said << shown.text;
        // Without this check an empty list would pass the loop below with nothing tested.
        QVERIFY(!said.isEmpty());
        for (const QString &text : said)
            QVERIFY2(!text.contains("密码不正确") && text.contains(QDir::toNativeSeparators(catalogue)), qPrintable(text));
        QVERIFY(!p.w->isVisible());
        QVERIFY(loginState().czyName.isEmpty());
    }

    void cancelAtStartEndsTheProgram()
    {
        Program p;
        // The login is looked up inside the step, which runs once the modal window is up.
        whenModal([&] { QTest::keyClick(p.login(), Qt::Key_Escape); });
        p.w->FormShow();
        QVERIFY(p.ended);
        QVERIFY(!p.w->isVisible());
        QCOMPARE(p.log(), QStringList());
    }

    void emptyCatalogueSaysSo()
    {
        Program p;
        // The catalogue is connected just long enough to remove its rows and closed again before
        // the login starts.
        p.dm->connectZT();
        p.dm->ADOConnZT().exec("DELETE FROM jxc_xtzt");
        p.dm->closeZT();
        // Starts as true, so the check after FormShow fails if the step does not run.
        bool okEnabled = true;
        whenModal([&] {
            okEnabled = p.login()->btnOK->isEnabled();
            QTest::keyClick(p.login(), Qt::Key_F5); // nothing to log in to
            QVERIFY(p.login()->isVisible());
            // The login has to be closed here, otherwise FormShow would not return.
            QTest::mouseClick(p.login()->btnCancel, Qt::LeftButton);
        });
        p.w->FormShow();
        QVERIFY(!okEnabled);
        QCOMPARE(p.box.informations(), QStringList{"帐套目录中没有任何帐套，无法登录！"});
        QVERIFY(p.ended);
    }
};

QTEST_MAIN(TstLoginWindows)
#include "tst_login_windows.moc"
