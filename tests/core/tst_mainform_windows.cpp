// The main window, offscreen: operator change, panels and rights, the tip of
// the day after the login, timed backup, exit question, help key, screenshots.
#include "core/Comm.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/dbObjects.h"
#include "core/login.h"
#include "core/mainForm.h"
#include "core/menuRights.h"
#include "core/topbar/mryt.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/core/mainFormFixture.h"
#include "tests/support/windowTests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;
using test::FakeWindow;

namespace {

using test::whenModal;

using Program = test::CoreProgram;

} // namespace

// Takes the addresses the program asks the system to open.
class TstMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    // Runs after each test and each data row, also after a failed check, so a clock fixed by one
    // test does not reach the next.
    void cleanup() { setClock({}); }

    // An empty built-in set found at start was kept aside and a new one built: the operator
    // is told so before the login, and the login goes on in the new set.
    void startSaysItFoundTheBuiltInSetEmpty()
    {
        test::CoreProgram p;
        // The window must let go of the data module before the module is destroyed; it gets the
        // new one below.
        p.w->attachDataModule(nullptr);
        // The old module goes before its file is cut to 0 bytes, so that the new one is built on
        // the empty set.
        p.dm.reset();
        QVERIFY(QFile::resize(p.dir.file("data/jxc.mdb"), 0));
        p.dm = std::make_unique<TF_DataModule>();
        p.w->attachDataModule(p.dm.get());
        // Registration takes a data module, so it is repeated for the new one.
        registerCoreWindows(WindowRegistry::instance(), *p.dm);
        QVERIFY(p.dm->startNotice().contains(QStringLiteral("0字节")));
        p.start();
        // value(0) gives an empty string when no box was shown, which then fails the comparison.
        // Index 0 also proves that the notice came before any other information.
        QCOMPARE(p.box.informations().value(0), p.dm->startNotice());
        QCOMPARE(loginState().czyName, QStringLiteral("admin"));
        // The empty file is kept under a new name beside the set, not deleted.
        QVERIFY(QFileInfo::exists(p.dir.file("data/jxc.mdb.empty")));
    }

    void operatorChange_data()
    {
        QTest::addColumn<int>("how"); // 0 取消, 1 Esc, 2 the close box
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void operatorChange()
    {
        QFETCH(int, how);
        Program p;
        // A second account set with its own operator.
        {
            // The block closes the second set before the program gets to open it.
            Database two;
            two.open(p.dir.file("data/two.mdb"), QString(), true);
            initDatabase(two);
            // There is no WHERE, so all operators of the new set take this name. The list check
            // below, which expects 王五 alone, relies on initDatabase creating one operator.
            two.exec("UPDATE jxc_admin SET a_name='王五'");
        }
        p.dm->connectZT();
        // Both zt_default and zt_forbid are 0: the set can be chosen, but the login at start still
        // goes to the first set.
        p.dm->ADOConnZT().exec(
            "INSERT INTO jxc_xtzt(zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd)"
            " VALUES('100002','第二帐套',0,0,'','two.mdb','')");
        p.dm->closeZT();
        p.start();
        QVERIFY(p.w->isVisible());
        // Stopped by hand so that the isActive check after the cancelled change shows whether
        // giving up started it again.
        p.w->Timer1->stop();

        // Giving up the change keeps the operator, the set and the status bar.
        QStringList operators;
        whenModal([&] {
            TF_Login *l = p.login();
            // Choosing the set refills the operator list from that set, before anything is
            // confirmed. That is why the checks below make sure the program itself is still on
            // jxc.mdb.
            l->comZt->setCurrentIndex(1);
            for (int i = 0; i < l->comAdmin->count(); ++i)
                operators << l->comAdmin->itemText(i);
            // The names are collected here and compared later: a failing check inside the step
            // would return before the login is closed.
            if (how == 0)
                QTest::mouseClick(l->btnCancel, Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(l, Qt::Key_Escape);
            else
                l->close();
        });
        p.w->btn_LoginClick();
        QCOMPARE(operators, QStringList{"王五"});
        // Unlike at the program's start, giving up an operator change must not end the program.
        QVERIFY(!p.ended);
        QVERIFY(p.w->isVisible());
        QCOMPARE(p.dm->currentDbName(), QStringLiteral("jxc.mdb"));
        QCOMPARE(loginState().czyName, QStringLiteral("admin"));
        QCOMPARE(p.w->RzStatusPane_Rj->text(), QStringLiteral("当前帐套:默认帐套"));
        QVERIFY(!p.w->Timer1->isActive());

        // A completed change moves to the other set.
        whenModal([&] {
            TF_Login *l = p.login();
            l->comZt->setCurrentIndex(1);
            l->comAdmin->setCurrentIndex(0);
            // F5 confirms the login. No password is entered, as the operator of the new set has
            // none.
            QTest::keyClick(l, Qt::Key_F5);
        });
        p.w->btn_LoginClick();
        QCOMPARE(p.dm->currentDbName(), QStringLiteral("two.mdb"));
        QCOMPARE(p.w->RzStatusPane_Rj->text(), QStringLiteral("当前帐套:第二帐套"));
        QCOMPARE(p.w->RzStatusPane_Admin->text(), QStringLiteral("操作员：王五"));
        // A completed login starts the timer again, so tip and stock alarm are due for the new
        // operator too.
        QVERIFY(p.w->Timer1->isActive());
        // The log belongs to the set: it is now read from two.mdb, so admin's earlier login in the
        // first set is not in it.
        QCOMPARE(p.log(), QStringList{"王五:登录系统"});
    }

    void restrictedRoleIsRefused()
    {
        Program p;
        // Positions count from 1, so the role holds cggl 2 and 11 and qtcz 1. It has no kcgl
        // string at all, which is why the stock picture is refused although cggl 11 is granted.
        p.addRole("100002", {{"cggl", "01000000001"}, {"qtcz", "1"}});
        p.addOperator("李四", "100002");
        int shown = 0;
        // The factory keeps a reference to the local counter and the registry outlives this test,
        // so the entry is removed at the end.
        WindowRegistry::instance().add("TF_Cgjh", [&shown](QWidget *parent) { return new FakeWindow(&shown, parent); });
        p.start("李四");
        QVERIFY(p.w->isVisible());

        QTest::mouseClick(p.w->button("btn_Menu1_Btn2"), Qt::LeftButton);
        QTest::mouseClick(p.w->button("img_Menu1_Cangku"), Qt::LeftButton);
        QTest::mouseClick(p.w->button("btn_Menu1_Right2"), Qt::LeftButton); // suppliers: qtcz 2
        QCOMPARE(p.box.informations(),
                 QStringList({"您没有权限进行采购退货！", "您没有权限进行商品库存查询！", "您没有权限进行供货商管理！"}));
        // TF_Cgjh was registered all along, so the count shows that the refused clicks did not
        // open it.
        QCOMPARE(shown, 0);

        // The approval right alone opens purchase receipts; the window is made once and kept.
        p.box.clear();
        QTest::mouseClick(p.w->button("btn_Menu1_Btn1"), Qt::LeftButton);
        QDialog *first = p.w->openedWindow("TF_Cgjh");
        QTest::mouseClick(p.w->button("btn_Menu1_Btn1"), Qt::LeftButton);
        // The two clicks showed the window twice; the pointer check below proves that both times
        // it was the same object.
        QCOMPARE(shown, 2);
        QVERIFY(first);
        QCOMPARE(p.w->openedWindow("TF_Cgjh"), first);
        // Granted, but the goods window does not exist yet.
        QTest::mouseClick(p.w->button("btn_Menu1_Right1"), Qt::LeftButton);
        QCOMPARE(p.box.informations(), QStringList{"该功能尚未提供"});
        WindowRegistry::instance().remove("TF_Cgjh");
    }

    void sameWindowWithTwoCaptions()
    {
        Program p;
        int shown = 0;
        // Both delivery buttons lead to this one class. It counts how often it is shown in a local
        // variable and is removed before that variable goes.
        WindowRegistry::instance().add("TF_Fhdzd", [&shown](QWidget *parent) { return new FakeWindow(&shown, parent); });
        p.start();
        // After the start panel 1 is up, so the panel holding these two buttons has to be shown
        // before they are clicked.
        p.w->showPanel(4);
        QTest::mouseClick(p.w->button("btn_Menu4_Btn4"), Qt::LeftButton);
        QCOMPARE(p.w->openedWindow("TF_Fhdzd")->windowTitle(), QStringLiteral("发货对帐单"));
        QTest::mouseClick(p.w->button("btn_Menu4_Btn5"), Qt::LeftButton);
        // The window is kept between openings, so its caption has to be set at each opening and
        // not just when it is made.
        QCOMPARE(p.w->openedWindow("TF_Fhdzd")->windowTitle(), QStringLiteral("发货成本统计"));
        QCOMPARE(shown, 2);
        WindowRegistry::instance().remove("TF_Fhdzd");
    }

    void moduleButtonsShowOnePanel()
    {
        Program p;
        p.start();
        QCOMPARE(p.w->currentPanel(), 1);
        // Here the same clicks run after a real login with full rights. Starting with 4 makes the
        // first click a change, and 1 comes last to prove the way back.
        for (int n : {4, 2, 6, 1}) {
            QTest::mouseClick(p.w->menuButton(n), Qt::LeftButton);
            QCOMPARE(p.w->currentPanel(), n);
            for (int m = 1; m <= 6; ++m)
                QCOMPARE(p.w->menuPanel(m)->isVisible(), m == n);
        }
    }

    void tipOfTheDayAfterLogin()
    {
        Program p;
        // The clock is fixed before the login so that the whole run, up to the tip shown, takes
        // place on one known day.
        setClock([] { return QDateTime(QDate(2014, 7, 6), QTime(9, 0)); });
        p.start();
        // The tip window shows the second tip; 下一贴 the third; unticking
        // 启动时显示 and 退出 stores the choice.
        QStringList tips;
        // Queued before the timer fires, because the tip window is modal and fire() does not
        // return until it is closed.
        whenModal([&] {
            auto *m = qobject_cast<TF_Mryt *>(p.w->openedWindow("TF_Mryt"));
            QVERIFY(m && m->isVisible());
            QCOMPARE(m->windowTitle(), QStringLiteral("每日一贴"));
            QVERIFY(m->chkDisp->isChecked());
            tips << m->lMsg->text();
            QTest::mouseClick(m->btnNext, Qt::LeftButton);
            tips << m->lMsg->text();
            // Unticking alone does not finish the job; the stored value is checked after Escape
            // has closed the window.
            m->chkDisp->setChecked(false);
            QTest::keyClick(m, Qt::Key_Escape);
        });
        // Runs the timer's work at once instead of waiting 200 ms. The timer must be stopped
        // afterwards, so that tip and alarm come once per login.
        p.w->Timer1->fire();
        QVERIFY(!p.w->Timer1->isActive());
        const ResultSet rs = p.db().query("SELECT mr_ts FROM jxc_mryt ORDER BY id");
        // Rows count from 0, so value(1, 0) is the second tip and value(2, 0) the third.
        QCOMPARE(tips, QStringList({rs.value(1, 0).toString(), rs.value(2, 0).toString()}));
        QCOMPARE(p.db().scalar("SELECT cs_mryt FROM jxc_xtcs").toInt(), 0);
        // The stock alarm is asked for too; while the program has no such window
        // nothing more shows (no "not provided" box after every login).
        QCOMPARE(p.box.informations(), QStringList{});

        // After the next login no tip shows, only the stock alarm.
        int alarms = 0;
        // Registered just now, so that the first half of the test ran without a stock alarm
        // window.
        WindowRegistry::instance().add("TF_Kcbj", [&alarms](QWidget *parent) { return new FakeWindow(&alarms, parent); });
        // The operator change shows the login again, so it needs its own script, queued before the
        // click.
        p.loginWhenShown("admin", "");
        p.w->btn_LoginClick();
        p.w->Timer1->fire();
        WindowRegistry::instance().remove("TF_Kcbj");
        QCOMPARE(alarms, 1);
        // The tip window may still exist, kept from the first login, but then it has to be hidden.
        QVERIFY(!p.w->openedWindow("TF_Mryt") || !p.w->openedWindow("TF_Mryt")->isVisible());
        QCOMPARE(p.box.informations(), QStringList{});
    }

    void timedBackup()
    {
        Program p;
        QDir().mkpath(p.dir.file("bak"));
        // The row is written before the start, as the login sets up the timer from it. back_sj
        // counts hours: 2 gives an interval of 2 * 3600000 = 7200000 ms.
        p.db().exec("INSERT INTO jxc_backup(back_auto,back_sj,back_path,back_exit) VALUES(1,2,?,0)", {p.dir.file("bak")});
        p.start();
        QVERIFY(p.w->TimerBackUp->isActive());
        QCOMPARE(p.w->TimerBackUp->interval(), 2 * 3600000);
        // The backup takes its file name from this clock: the set's name, then two-digit year,
        // month, day, hour, minute and second, here 14_07_06_15_30_45.
        setClock([] { return QDateTime(QDate(2014, 7, 6), QTime(15, 30, 45)); });
        p.w->TimerBackUp->fire();
        const QString file = p.dir.file("bak/默认帐套14_07_06_15_30_45.DAT");
        QVERIFY(QFile::exists(file));
        Database copy;
        // The copy opens with the same password as the live database.
        copy.open(file, p.dm->dbPassword());
        QCOMPARE(copy.scalar("SELECT a_name FROM jxc_admin").toString(), QStringLiteral("admin"));
        // The login entry of this very run has to be in the copy, so the backup holds current data
        // and not an earlier state.
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_log WHERE log_note='登录系统'").toInt(), 1);
        QCOMPARE(p.box.errors(), QStringList());

        // A folder that went away: the failure is reported.
        p.db().exec("UPDATE jxc_backup SET back_path=?", {p.dir.file("gone")});
        // No login came between the UPDATE and this call, so the new path takes effect because the
        // backup reads its settings when it runs.
        p.w->TimerBackUp->fire();
        QCOMPARE(p.box.errors().size(), 1);
        QVERIFY(p.box.errors().first().startsWith(QStringLiteral("数据库备份失败")));
    }

    // A backup cut off in an earlier run leaves "<name>.DAT.part" and its journal in the
    // backup folder: logging in removes them and nothing else. A folder that is unset or
    // gone is no error at login.
    void loginTidiesTheBackupFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder with leftovers") << "bak";
        QTest::newRow("folder gone") << "gone";
        QTest::newRow("no folder set") << "";
    }
    void loginTidiesTheBackupFolder()
    {
        QFETCH(QString, folder);
        Program p;
        // Made for all three rows. In the rows where the setting is another folder or none, the
        // leftovers in here must stay, so the tidying may not guess a folder.
        QDir().mkpath(p.dir.file("bak"));
        // Near misses of the leftover pattern: a .part without .DAT before it, a finished backup,
        // and an ending that merely begins with .part.
        const QStringList kept{"notes.part", "默认帐套14_07_05_08_00_00.DAT", "其它.DAT.partial"};
        for (const QString &name : kept + QStringList{"默认帐套14_07_06_15_30_45.DAT.part",
                                                      "默认帐套14_07_06_15_30_45.DAT.part-journal"}) {
            QFile f(p.dir.file("bak/" + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left over");
        }
        // back_auto is 0, so the tidying must not depend on the timed backup being switched on.
        p.db().exec("INSERT INTO jxc_backup(back_auto,back_sj,back_path,back_exit) VALUES(0,0,?,0)",
                    {folder.isEmpty() ? QString() : p.dir.file(folder)});
        p.start();
        QCOMPARE(loginState().czyName, QStringLiteral("admin"));
        QStringList files = QDir(p.dir.file("bak")).entryList(QDir::Files);
        // Both lists are sorted the same way before comparing, so the order in which the folder is
        // listed does not matter.
        files.sort();
        QStringList expected = kept;
        if (folder != "bak")
            expected << "默认帐套14_07_06_15_30_45.DAT.part" << "默认帐套14_07_06_15_30_45.DAT.part-journal";
        expected.sort();
        QCOMPARE(files, expected);
        QCOMPARE(p.box.errors(), QStringList());
    }

    void exitQuestion()
    {
        Program p;
        QDir().mkpath(p.dir.file("bak"));
        // back_auto 0 with back_exit 1: no timer runs, yet leaving the program makes a backup.
        p.db().exec("INSERT INTO jxc_backup(back_auto,back_sj,back_path,back_exit) VALUES(0,0,?,1)", {p.dir.file("bak")});
        p.start();
        QVERIFY(!p.w->TimerBackUp->isActive());
        setClock([] { return QDateTime(QDate(2014, 7, 6), QTime(18, 0, 1)); });
        // Answers are used in the order given: No goes to the question raised by Escape, Yes to
        // the one raised by the exit button.
        p.box.answer(MsgBox::No).answer(MsgBox::Yes);
        QTest::keyClick(p.w.get(), Qt::Key_Escape);
        QVERIFY(p.w->isVisible());
        QVERIFY(!p.ended);
        // Answering No leaves no trace: the log still holds just the login.
        QCOMPARE(p.log(), QStringList{"admin:登录系统"});
        QTest::mouseClick(p.w->btn_Tcxt, Qt::LeftButton);
        QCOMPARE(p.box.questions(), QStringList({"是否要退出系统？", "是否要退出系统？"}));
        // Other kinds of boxes may be among those shown, so title and icon are checked for the
        // questions alone.
        for (const auto &shown : p.box.shown())
            if (shown.kind == test::ScriptedMsgBox::Shown::Question) {
                QCOMPARE(shown.title, QStringLiteral("信息提醒"));
                QCOMPARE(shown.icon, MsgBox::Icon::Information);
            }
        QVERIFY(p.ended);
        QVERIFY(!p.w->isVisible());
        QCOMPARE(p.log(), QStringList({"admin:登录系统", "admin:退出系统"}));
        // The exit backup follows the same naming as the timed one, with zeros filled in: 18:00:01
        // becomes 18_00_01.
        QVERIFY(QFile::exists(p.dir.file("bak/默认帐套14_07_06_18_00_01.DAT")));
    }

    void helpKeyOpensTheLocalPage()
    {
        Program p;
        p.start();
        test::FakeXdgOpen opener;
        QTest::keyClick(p.w.get(), Qt::Key_F1);
        // The opener gets the address a little later than the key press, so the check polls for it
        // instead of looking once.
        QTRY_COMPARE(opener.opened().size(), 1);
        // The part before the file name depends on where the program folder lies, so just the end
        // is compared.
        QVERIFY(opener.opened().first().endsWith(QStringLiteral("/readme.htm")));
        QVERIFY(p.w->RzStatusPane_Help->text().startsWith(QStringLiteral("按F1键查看帮助文档  ")));
        QCOMPARE(p.box.informations(), QStringList());
    }

    // Without a program to open pages and files the help key and the links say
    // so instead of doing nothing: when there is no xdg-open (and no browser),
    // and when xdg-open runs but finds nothing to open the page with.
    void helpWithoutAnOpenerSaysSo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::addColumn<int>("xdgOpenExit"); // -1: no xdg-open
        QTest::addColumn<QString>("advice");
        // With no xdg-open the message advises xdg-utils. When xdg-open is there but ends with an
        // error code, such as 3 or 4, the advice is a web browser instead.
        QTest::newRow("F1") << "F1" << "/readme.htm" << -1 << "xdg-utils";
        QTest::newRow("home page link") << "homeUrl" << "http" << -1 << "xdg-utils";
        QTest::newRow("F1, no browser") << "F1" << "/readme.htm" << 3 << "网页浏览器";
        QTest::newRow("home page link, no browser") << "homeUrl" << "http" << 4 << "网页浏览器";
    }
    void helpWithoutAnOpenerSaysSo()
    {
        QFETCH(QString, how);
        QFETCH(QString, named);
        QFETCH(int, xdgOpenExit);
        QFETCH(QString, advice);
        QTemporaryDir emptyBin;
        // The environment belongs to the whole process, so the values are saved here and put back
        // for the tests that follow.
        QHash<QByteArray, QByteArray> saved;
        for (const char *v : {"PATH", "BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                              "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"}) {
            saved.insert(v, qgetenv(v));
            qunsetenv(v);
        }
        // PATH now names an empty folder, so no opener of the machine is found. The fake one, when
        // a row asks for it, is set up after this.
        qputenv("PATH", emptyBin.path().toUtf8());
        std::unique_ptr<test::FakeXdgOpen> opener;
        if (xdgOpenExit >= 0)
            opener = std::make_unique<test::FakeXdgOpen>(xdgOpenExit);
        Program p;
        p.start();
        if (how == QLatin1String("F1"))
            QTest::keyClick(p.w.get(), Qt::Key_F1);
        else {
            // Names under .invalid are reserved and do not resolve, so the link reaches no real
            // host even if something opens it.
            p.w->homeUrl->setUrl(QStringLiteral("http://help.invalid/jxc"));
            QTest::mouseClick(p.w->homeUrl, Qt::LeftButton);
        }
        // The exit code of xdg-open is known only after it has run, so the message may come late
        // and the check waits for it.
        QTRY_COMPARE(p.box.informations().size(), 1);
        // The fake opener goes before the variables are restored, so that the saved PATH is the
        // last one set.
        opener.reset();
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (!it.value().isEmpty())
                qputenv(it.key().constData(), it.value());
        const QString message = p.box.informations().first();
        QVERIFY2(message.startsWith(QStringLiteral("无法打开“")) && message.contains(named)
                     && message.contains(advice),
                 qPrintable(message));
    }

    void everyFunctionHasAButtonWhoseCaptionFits()
    {
        Program p;
        p.start();
        p.w->resize(1000, 680);
        for (const MenuFunction &f : menuFunctions()) {
            // The button counts as visible only while its panel is shown.
            p.w->showPanel(f.panel);
            QAbstractButton *b = p.w->button(f.button);
            QVERIFY2(b && b->isVisible(), qPrintable(f.button));
            const int textWidth = b->fontMetrics().horizontalAdvance(b->text());
            // The caption may take the button's width less 8: on a button 80 wide the text can
            // measure up to 72.
            QVERIFY2(textWidth + 8 <= b->width(), qPrintable(f.button + " " + b->text()));
        }
    }

    void screenshots()
    {
        Program p;
        p.w->resize(1280, 800);
        // The login can be pictured only while it is open, so the screenshot is part of the queued
        // step. The click on OK then lets FormShow go on.
        whenModal([&] {
            test::keepScreenshot(p.login(), "login.png", p.dir);
            QTest::mouseClick(p.login()->btnOK, Qt::LeftButton);
        });
        p.w->FormShow();
        QVERIFY(p.w->isMaximized());
        // The login leaves the window maximized, where its size follows the screen; back in the
        // normal state it can take the fixed size for the pictures.
        p.w->showNormal();
        p.w->resize(1280, 800);
        // Keeps the tip of the day and the stock alarm from coming up during the screenshots.
        p.w->Timer1->stop();
        for (int n = 1; n <= 6; ++n) {
            p.w->showPanel(n);
            test::keepScreenshot(p.w.get(), QStringLiteral("main_%1.png").arg(n), p.dir);
        }
        // openWindow shows the tip modally and waits, so the step that pictures and closes it is
        // queued first.
        whenModal([&] {
            auto *m = qobject_cast<QDialog *>(p.w->openedWindow("TF_Mryt"));
            test::keepScreenshot(m, "mryt.png", p.dir);
            m->accept();
        });
        p.w->openWindow("TF_Mryt");
        // The skins are changed on the window already open, so these pictures also show that a
        // live window follows the change.
        for (const QString skin : {"Black", "Office2010Blue", "Blueprint", "HighContrast", "Valentine", "VS2010"}) {
            ChangeSkin(skin);
            p.w->showPanel(6);
            test::keepScreenshot(p.w.get(), QStringLiteral("main_%1.png").arg(skin), p.dir);
        }
    }
};

QTEST_MAIN(TstMainForm)
#include "tst_mainform_windows.moc"
