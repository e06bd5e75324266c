// The data clearing window and the usage guide driven offscreen.
#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/appTimer.h"
#include "core/coreWindows.h"
#include "core/system/guide.h"
#include "core/mainForm.h"
#include "core/system/roleLogic.h"
#include "core/system/sjql.h"
#include "core/system/sjqlLogic.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/core/sjqlFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace jxc;
using test::FakeWindow;
using test::activate;
using test::keepScreenshot;
using test::whenModal;
using test::InUse;
using test::kBlank;
using test::kKeepBasic;
using test::kKeepGoods;
using test::kKeepPartners;
using test::kNow;
using test::kUntouched;

namespace {

// The account set with the core windows registered, and fakes for the
// windows the guide opens.
struct Windows : InUse {
    // Takes the place of the real message boxes. A test queues its answers with answer() before
    // the step that asks, then reads the texts back from questions(), informations() and errors().
    test::ScriptedMsgBox box;
    // Counts the showings of each fake window by class name. The fakes get pointers to these
    // numbers, so the registry must let go of them before this member is destroyed.
    QHash<QString, int> shown;
    Windows()
    {
        // The login state is shared by the whole process, so a role set by an earlier test would
        // otherwise still count here.
        loginState().clear();
        // With the clock held at kNow, a backup made through the window has a name the test can
        // write out in full.
        setClock([] { return kNow; });
        registerCoreWindows(WindowRegistry::instance(), dm);
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl", "TF_Backup2"}) {
            int *counter = &shown[QString::fromLatin1(cls)];
            WindowRegistry::instance().add(QString::fromLatin1(cls),
                                           [counter](QWidget *p) { return new FakeWindow(counter, p); });
        }
        // With this class taken out, asking for it leads to the message 该功能尚未提供, which two tests
        // rely on.
        WindowRegistry::instance().remove("TF_Xtcs");
    }
    // The registry and the clock outlive this object. The fakes are removed here because the
    // destructor body runs while shown still exists, and the next test must not meet them.
    ~Windows()
    {
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl", "TF_Backup2"})
            WindowRegistry::instance().remove(QString::fromLatin1(cls));
        setClock({});
    }
};

// The base is built before g, so the windows are registered by the time the guide is created. On
// the way out g is destroyed first, while the registry still holds the fakes.
struct GuideWindow : Windows {
    TF_Guide g{dm};
    GuideWindow()
    {
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
    void next() { QTest::mouseClick(g.btnNext, Qt::LeftButton); }
    // The formal choice is needed because the demo choice would close the guide at the first step.
    // The second step leaves the company details as they were loaded, so it passes even with no
    // role logged in.
    void toPanel3()
    {
        g.rbFormal->click();
        next();
        next();
        QCOMPARE(g.currentPanel(), 3);
    }
};

} // namespace

// The clearing window is run with exec(), which blocks, so its steps are handed to whenModal
// beforehand and run while the dialog is open. The guide is mostly shown with show() and driven
// step by step from the test itself. Results are read from summary() and from the recorded message
// texts.
class TstSjqlWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowFromAnotherWindow()
    {
        Windows f;
        TF_MainForm main;
        QDialog from(&main);
        // Through the main window: created once, kept, shown each time.
        openProgramWindow(&from, "TF_Admin");
        openProgramWindow(&from, "TF_Admin");
        QCOMPARE(f.shown.value("TF_Admin"), 2);
        QVERIFY(main.openedWindow("TF_Admin"));
        QCOMPARE(main.openedWindow("TF_Admin")->parent(), &main);
        openProgramWindow(&from, "TF_Xtcs");
        QCOMPARE(f.box.informations(), QStringList{"该功能尚未提供"});
        // Without a main window the window is kept by the caller.
        QDialog alone;
        openProgramWindow(&alone, "TF_Khgl");
        openProgramWindow(&alone, "TF_Khgl");
        QCOMPARE(f.shown.value("TF_Khgl"), 2);
        // Two showings but a single child: the second call found the window made by the first and
        // used it again.
        QCOMPARE(alone.findChildren<FakeWindow *>().size(), 1);
    }

    void clearKeepingBasicWithBackup()
    {
        Windows f;
        TF_Sjql w(f.dm);
        // Set by the last step of the callback. A failing QVERIFY in there returns from the
        // callback alone, so without this flag the test could go on as if every step had run.
        bool ran = false;
        whenModal([&] {
            QCOMPARE(w.windowTitle(), QStringLiteral("软件数据清理(系统初始化)"));
            QCOMPARE(w.pages->currentIndex(), 0);
            QVERIFY(w.rbGuide->isChecked());
            QVERIFY(w.rbKeepBasic->isChecked());
            w.rbManual->click();
            activate(&w);
            // F5 does the work of the OK button on the first page, and F6 below that of the clear
            // button on the second.
            QTest::keyClick(&w, Qt::Key_F5);
            QCOMPARE(w.pages->currentIndex(), 1);
            QVERIFY(w.btnClear->isVisible());
            QVERIFY(!w.btnOK->isVisible());
            // The first Yes is for the backup question, the second for the clearing. Both are
            // queued before F6 because the questions come up while that key is being handled.
            f.box.answer(MsgBox::Yes).answer(MsgBox::Yes);
            QTest::keyClick(&w, Qt::Key_F6);
            ran = true;
        });
        w.exec();
        QVERIFY(ran);
        QVERIFY(!w.isVisible());
        const QString file = f.dir.file("系统数据库24_03_05_07_08_09.Dat");
        QCOMPARE(f.box.questions(),
                 (QStringList{"系统初始化之前建议先备份数据库，现在是否备份数据库？", "是否要删除所有营业数据？"}));
        QCOMPARE(f.box.informations(), (QStringList{"备份成功！备份文件保存在" + file, "删除完成！"}));
        QCOMPARE(f.summary(), kKeepBasic);
        Database copy;
        copy.open(file, f.dm.dbPassword());
        // The jxc_jhd row in the copy shows that the backup holds the data as it was before the
        // clearing.
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_jhd").toInt(), 1);
    }

    void clearAnswers_data()
    {
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("clear");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("informations");
        // The backup is declined in all three rows, so no row may leave a .Dat file behind. Cancel
        // in the last row stands for a question closed without an answer.
        QTest::newRow("delete all") << true << int(MsgBox::No) << int(MsgBox::Yes) << kBlank
                                    << QStringList{"删除完成！"};
        QTest::newRow("no to clearing") << true << int(MsgBox::No) << int(MsgBox::No) << kUntouched << QStringList{};
        QTest::newRow("closed question") << false << int(MsgBox::No) << int(MsgBox::Cancel) << kUntouched
                                         << QStringList{};
    }
    void clearAnswers()
    {
        QFETCH(bool, deleteAll);
        QFETCH(int, backup);
        QFETCH(int, clear);
        QFETCH(QString, after);
        QFETCH(QStringList, informations);
        Windows f;
        TF_Sjql w(f.dm);
        whenModal([&] {
            w.rbManual->click();
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
            // Without this click the choice stays on rbKeepBasic, which is checked when the window
            // opens.
            if (deleteAll)
                w.rbDeleteAll->click();
            f.box.answer(MsgBox::Answer(backup)).answer(MsgBox::Answer(clear));
            QTest::mouseClick(w.btnClear, Qt::LeftButton);
            // The window closes after the clearing question whatever the answer was; only a failed
            // backup keeps it open.
            QVERIFY(!w.isVisible());
        });
        w.exec();
        QCOMPARE(f.summary(), after);
        QCOMPARE(f.box.informations(), informations);
        QVERIFY(QDir(f.dir.path()).entryList({"*.Dat"}).isEmpty());
        if (deleteAll && clear == MsgBox::Yes) {
            QCOMPARE(f.value("SELECT a_name FROM jxc_admin"), QStringLiteral("admin"));
            QVERIFY(passwordIsEmpty(f.value("SELECT a_pwd FROM jxc_admin")));
        }
    }

    void failedBackupClearsNothing()
    {
        Windows f;
        TF_Sjql w(f.dm);
        whenModal([&] {
            w.rbManual->click();
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
            // The backup goes to the program folder, so pointing that at a folder that does not
            // exist makes it fail. The real path is put back right after the click.
            AppPaths::setProgramDir(f.dir.file("gone"));
            // One answer is enough: after the failure the clearing question must not be asked,
            // which the count of one question below confirms.
            f.box.answer(MsgBox::Yes);
            QTest::mouseClick(w.btnClear, Qt::LeftButton);
            AppPaths::setProgramDir(f.dir.path());
            QVERIFY(w.isVisible());
        });
        w.exec();
        QCOMPARE(f.box.questions().size(), 1);
        QCOMPARE(f.box.errors().size(), 1);
        QVERIFY(f.box.errors().first().startsWith("备份失败："));
        QVERIFY(f.box.informations().isEmpty());
        QCOMPARE(f.summary(), kUntouched);
    }

    void guideChosenInClearingWindow()
    {
        Windows f;
        TF_Sjql w(f.dm);
        bool guideShown = false;
        whenModal([&] {
            QVERIFY(w.rbGuide->isChecked());
            // The inner steps must be queued before OK is clicked, because that click opens the
            // guide modally and returns once the guide has closed.
            whenModal([&] {
                auto *g = qobject_cast<TF_Guide *>(QApplication::activeModalWidget());
                QVERIFY(g);
                QVERIFY(!w.isVisible());
                QCOMPARE(g->currentPanel(), 1);
                guideShown = true;
                QTest::mouseClick(g->btnNext, Qt::LeftButton); // 确定 with the first choice closes
                QVERIFY(!g->isVisible());
            });
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
        });
        w.exec();
        QVERIFY(guideShown);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.summary(), kUntouched);
        // The guide is kept for the next time.
        QCOMPARE(w.findChildren<TF_Guide *>().size(), 1);
    }

    // The caption of the next button follows the choice at once: 确定 while the demo choice would
    // end the guide, 下一步 when the formal one leads on to panel 2.
    void guideCaptions()
    {
        GuideWindow f;
        QCOMPARE(f.g.currentPanel(), 1);
        QVERIFY(f.g.rbDemo->isChecked());
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("确定"));
        QVERIFY(!f.g.btnPrev->isEnabled());
        f.g.rbFormal->click();
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("下一步"));
        f.g.rbDemo->click();
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("确定"));
        f.next();
        QVERIFY(!f.g.isVisible());
        QCOMPARE(f.summary(), kUntouched);
    }

    void guideWalkThrough()
    {
        GuideWindow f;
        loginState().roleSn = test::kAdminRole; // the company step needs the right of 系统设置
        f.g.rbFormal->click();
        f.next();
        QCOMPARE(f.g.currentPanel(), 2);
        QCOMPARE(f.g.tname->text(), QStringLiteral("东风贸易有限公司"));
        QCOMPARE(f.g.tjc->text(), QStringLiteral("晨溪公司"));
        f.g.tname->setText(" 南风贸易 ");
        f.g.ttele->setText("0571-1234");
        f.next();
        // The name was typed with spaces around it and is stored trimmed.
        QCOMPARE(f.value("SELECT c_name || '|' || c_tele FROM jxc_company"), QStringLiteral("南风贸易|0571-1234"));

        // Skipping the clearing asks first; No stays.
        QCOMPARE(f.g.currentPanel(), 3);
        QVERIFY(f.g.rbClearAll->isChecked());
        f.g.rbSkip->click();
        f.box.answer(MsgBox::No);
        f.next();
        QCOMPARE(f.g.currentPanel(), 3);
        f.box.answer(MsgBox::Yes);
        f.next();
        QCOMPARE(f.g.currentPanel(), 4);
        // The question is there twice, once for the No that stayed on panel 3 and once for the Yes
        // that moved on.
        QCOMPARE(f.box.questions(), (QStringList{"您确定不清除任何数据，准备进行下一步吗？",
                                                 "您确定不清除任何数据，准备进行下一步吗？"}));

        // Basic data windows, under the rights of their main window functions: a role
        // without them is refused, the administrator's opens them.
        loginState().roleSn = "999999";
        // btnXtcs is clicked too, although its window is not registered. It gets the refusal and
        // not the message 该功能尚未提供, so the right is checked before the window is looked up.
        for (QPushButton *b : {f.g.btnAdmin, f.g.btnGhs, f.g.btnKh, f.g.btnSp, f.g.btnXtcs})
            QTest::mouseClick(b, Qt::LeftButton);
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl"})
            QCOMPARE(f.shown.value(cls), 0);
        QCOMPARE(f.box.informations(), (QStringList{"您没有权限进行操作员设置！", "您没有权限进行供货商管理！",
                                                    "您没有权限进行客户管理！", "您没有权限进行商品信息管理！",
                                                    "您没有权限进行系统设置！"}));
        loginState().roleSn = test::kAdminRole;
        for (QPushButton *b : {f.g.btnAdmin, f.g.btnGhs, f.g.btnKh, f.g.btnSp})
            QTest::mouseClick(b, Qt::LeftButton);
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl"})
            QCOMPARE(f.shown.value(cls), 1);
        QTest::mouseClick(f.g.btnXtcs, Qt::LeftButton);
        // The first five messages are the refusals from before, so mid(5) leaves what came after
        // the change of role.
        QCOMPARE(f.box.informations().mid(5), QStringList{"该功能尚未提供"});
        QCOMPARE(f.g.currentPanel(), 4);

        f.next();
        QCOMPARE(f.g.currentPanel(), 5);
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("完成"));
        QTest::mouseClick(f.g.btnPrev, Qt::LeftButton);
        QCOMPARE(f.g.currentPanel(), 4);
        // The first step returns from panel 4 to 5, the second is 完成 and closes the guide as
        // accepted.
        f.next();
        f.next();
        QVERIFY(!f.g.isVisible());
        QCOMPARE(f.g.result(), int(QDialog::Accepted));
        // The row is still there because the clearing was skipped on panel 3.
        QCOMPARE(f.count("jxc_jhd"), 1);

        // The next showing starts again at the first panel.
        f.g.show();
        QCOMPARE(f.g.currentPanel(), 1);
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("确定"));
    }

    // A name of spaces lets the guide go on to panel 3 but saves nothing, so the new short name is
    // dropped as well. No role is logged in, and none is needed when nothing is saved.
    void guideEmptyCompanyName()
    {
        GuideWindow f;
        f.g.rbFormal->click();
        f.next();
        f.g.tname->setText("  ");
        f.g.tjc->setText("新简称");
        f.next();
        QCOMPARE(f.g.currentPanel(), 3);
        QCOMPARE(f.value("SELECT c_name || '|' || c_jc FROM jxc_company"), QStringLiteral("东风贸易有限公司|晨溪公司"));
    }

    void guideClearing_data()
    {
        // The choice is the object name of a radio button, which guideClearing() looks up with
        // findChild. The panel is where the guide must stand after the answer: 4 once cleared, 3
        // when the answer was No.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("after");
        QTest::newRow("everything") << "rbClearAll" << int(MsgBox::Yes) << 4 << kBlank;
        QTest::newRow("keep goods") << "rbKeepGoods" << int(MsgBox::Yes) << 4 << kKeepGoods;
        QTest::newRow("keep partners") << "rbKeepPartners" << int(MsgBox::Yes) << 4 << kKeepPartners;
        QTest::newRow("no stays") << "rbClearAll" << int(MsgBox::No) << 3 << kUntouched;
    }
    void guideClearing()
    {
        QFETCH(QString, choice);
        QFETCH(int, answer);
        QFETCH(int, panel);
        QFETCH(QString, after);
        GuideWindow f;
        f.toPanel3();
        f.g.findChild<QRadioButton *>(choice)->click();
        f.box.answer(MsgBox::Answer(answer));
        f.next();
        // The guide asks this one question and offers no backup of its own here, unlike the
        // clearing window.
        QCOMPARE(f.box.questions(), QStringList{"您确定要进行数据清理操做吗？"});
        QCOMPARE(f.g.currentPanel(), panel);
        QCOMPARE(f.summary(), after);
    }

    void guideBackupLink()
    {
        GuideWindow f;
        loginState().roleSn = test::kAdminRole;
        f.toPanel3();
        QCOMPARE(f.g.lblBackup->text().contains("对数据库进行备份"), true);
        // The signal is emitted directly, which spares the test from finding the link's position
        // inside the label text.
        Q_EMIT f.g.lblBackup->linkActivated("backup");
        QCOMPARE(f.shown.value("TF_Backup2"), 1);
        QCOMPARE(f.g.currentPanel(), 3);
    }

    void screenshots()
    {
        // The skin applies to the whole application, so the last line of this test sets it back
        // for whatever runs later.
        ChangeSkin("iMaginary");
        {
            // The block ends the first fixture before the second begins. Otherwise its destructor
            // would remove the fakes and the fixed clock that the second had just set up.
            Windows f;
            TF_Sjql w(f.dm);
            whenModal([&] {
                keepScreenshot(&w, "sjql_1.png", f.dir);
                w.rbManual->click();
                QTest::mouseClick(w.btnOK, Qt::LeftButton);
                keepScreenshot(&w, "sjql_2.png", f.dir);
            });
            w.exec();
        }
        {
            GuideWindow f;
            f.g.rbFormal->click();
            // The counter equals the panel on screen, as each round takes the picture first and
            // then moves on. On panel 3 the clearing is skipped, which asks a question, so a Yes
            // is queued; the step after panel 5 finishes the guide.
            for (int p = 1; p <= 5; ++p) {
                keepScreenshot(&f.g, QStringLiteral("guide_%1.png").arg(p), f.dir);
                if (p == 3) {
                    f.g.rbSkip->click();
                    f.box.answer(MsgBox::Yes);
                }
                f.next();
            }
        }
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstSjqlWindows)
#include "tst_sjql_windows.moc"
