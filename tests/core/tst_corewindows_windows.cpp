// Every window of the application core, opened the way the program opens it:
// from the main window's buttons and keys, through the window registry, by an
// operator who logged in with a role's rights; and the new login the program
// asks for after the data under the logged-in operator was replaced.
#include "accounts/nzjs.h"
#include "core/system/admin.h"
#include "core/system/backup.h"
#include "core/system/backupLogic.h"
#include "core/report/reportDesigner.h"
#include "core/system/bbsj.h"
#include "core/system/guide.h"
#include "core/system/role.h"
#include "core/system/sjql.h"
#include "core/system/xtcs.h"
#include "core/system/ztglLogic.h"
#include "core/system/ztgl.h"
#include "core/topbar/about.h"
#include "core/topbar/bqjl.h"
#include "core/topbar/mryt.h"
#include "core/topbar/pwdModi.h"
#include "core/topbar/rjbz.h"
#include "core/topbar/skin.h"
#include "core/topbar/xtsd.h"
#include "core/widgets/listGrid.h"
#include "tests/support/programFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace jxc;
using test::Program;
using test::whenModal;

namespace {

using WindowCheck = std::function<void(Program &, QDialog *)>;

// The bookkeeper 王会计 (password "pw"), whose role holds every right of 其它操作.
void startAsBookkeeper(Program &p)
{
    p.addRole("100002", {{"qtcz", "1111111111111"}});
    p.db().exec("UPDATE jxc_role SET r_name='会计' WHERE r_sn='100002'");
    p.addOperator("王会计", "100002", "pw");
    p.loginAs("王会计", "pw");
    QVERIFY(p.w->isVisible());
}

// Opens a window the way the operator does: a function or shortcut button of
// the main window by its name, or a key pressed in the main window.
void trigger(Program &p, const QString &how)
{
    if (how.startsWith(QLatin1String("key:"))) {
        QTest::keyClick(p.w.get(), how == QLatin1String("key:F2") ? Qt::Key_F2 : Qt::Key_F1);
        return;
    }
    QAbstractButton *b = p.w->button(how);
    QVERIFY2(b, qPrintable(how));
    if (const MenuFunction *f = findMenuFunction(how))
        p.w->showPanel(f->panel);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the usage guide the way the operator does (数据清理, then the guide, the way it
// preselects), goes on to its clearing step and runs `step` there.
void atTheGuidesClearingStep(Program &p, const std::function<void(TF_Guide *)> &step)
{
    p.whileOpen<TF_Sjql>("TF_Sjql", [&](TF_Sjql *s) {
        p.whileOpen<TF_Guide>("TF_Guide", [&](TF_Guide *g) {
            g->rbFormal->setChecked(true);
            QTest::mouseClick(g->btnNext, Qt::LeftButton); // to the company step
            QTest::mouseClick(g->btnNext, Qt::LeftButton); // to the clearing step
            QCOMPARE(g->currentPanel(), 3);
            step(g);
        });
        QTest::mouseClick(s->btnOK, Qt::LeftButton);
    });
    trigger(p, "btn_Menu6_BtnB");
}

// Runs `step` once the window `window()` gives is the modal window on
// screen, however many windows open and close before it.
class WhenShown : public QObject {
public:
    WhenShown(std::function<QWidget *()> window, std::function<void()> step)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this, window, step] {
            QWidget *w = window();
            if (w && w->isVisible() && QApplication::activeModalWidget() == w) {
                m_timer.stop();
                step();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

Q_DECLARE_METATYPE(WindowCheck)

class TstCoreWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    // Each window shows what it is for, filled from the account set of the login.
    void windowsOpenFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("title");
        QTest::addColumn<WindowCheck>("check");
        QTest::newRow("settings") << "btn_Menu6_Btn5" << "TF_Xtcs" << "系统设置" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Xtcs *>(d);
            QCOMPARE(w->tXsws->value(), 2); // the stored amount decimals
        });
        QTest::newRow("operators") << "btn_Menu6_Btn6" << "TF_Admin" << "操作员设置" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Admin *>(d);
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            QCOMPARE(w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：2"));
        });
        QTest::newRow("roles") << "btn_Menu6_Btn7" << "TF_Role" << "角色管理" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Role *>(d);
            QCOMPARE(w->grid->rowCount(), 2);
        });
        QTest::newRow("account sets") << "btn_Menu6_Btn8" << "TF_Ztgl" << "帐套管理" << WindowCheck([](Program &p, QDialog *d) {
            auto *w = qobject_cast<TF_Ztgl *>(d);
            QCOMPARE(w->cxGrid1->rowCount(), 1);
            QVERIFY(!p.db().isOpen()); // the set is let go while the catalogue is open
        });
        QTest::newRow("report design") << "btn_Menu6_Btn9" << "TF_Bbsj" << "报表设计" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Bbsj *>(d);
            QVERIFY(w->button("btnCgjh") && w->button("btnYfkmxb"));
        });
        QTest::newRow("backup") << "btn_Menu6_BtnA" << "TF_Backup" << "备份/恢复数据库" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Backup *>(d);
            QCOMPARE(w->PageControl1->currentIndex(), 0);
            QVERIFY(!w->tsj->isEnabled());
        });
        QTest::newRow("data clearing") << "btn_Menu6_BtnB" << "TF_Sjql" << "软件数据清理(系统初始化)" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Sjql *>(d);
            QCOMPARE(w->pages->currentIndex(), 0);
            QVERIFY(w->rbGuide->isChecked());
        });
        QTest::newRow("skin") << "btn_Menu6_Right5" << "TF_Skin" << "更换皮肤" << WindowCheck([](Program &, QDialog *d) {
            QCOMPARE(qobject_cast<TF_Skin *>(d)->comSkin->currentText(), QStringLiteral("iMaginary"));
        });
        QTest::newRow("notepad") << "btn_Bqjl" << "TF_Bqjl" << "便签记录" << WindowCheck([](Program &, QDialog *d) {
            QVERIFY(qobject_cast<TF_Bqjl *>(d)->bqNote->toPlainText().isEmpty());
        });
        QTest::newRow("password change") << "btn_ModiPwd" << "TF_PwdModi" << "修改密码" << WindowCheck([](Program &, QDialog *d) {
            QCOMPARE(qobject_cast<TF_PwdModi *>(d)->aname->text(), QStringLiteral("王会计"));
        });
        QTest::newRow("help") << "btn_Rjbz" << "TF_Rjbz" << "软件帮助" << WindowCheck([](Program &p, QDialog *d) {
            auto *w = qobject_cast<TF_Rjbz *>(d);
            // The local help page tells about the program's own windows.
            for (const char *topic : {"主窗口", "单据从录入到审核", "备份与恢复", "数据清理", "报表设计"})
                QVERIFY2(w->Web1->toPlainText().contains(QString::fromUtf8(topic)), topic);
            test::keepScreenshot(w, "rjbz.png", p.dir);
        });
        QTest::newRow("screen lock") << "key:F2" << "TF_Xtsd" << "系统锁定" << WindowCheck([](Program &, QDialog *d) {
            auto *w = qobject_cast<TF_Xtsd *>(d);
            QCOMPARE(w->lAdmin->text(), QStringLiteral("王会计"));
            w->tpwd->setText(QStringLiteral("pw"));
            QTest::mouseClick(w->btnOK, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
    }
    void windowsOpenFromTheMainWindow()
    {
        QFETCH(QString, how);
        QFETCH(QString, windowClass);
        QFETCH(QString, title);
        QFETCH(WindowCheck, check);
        Program p;
        startAsBookkeeper(p);
        bool seen = false;
        p.whileOpen<QDialog>(windowClass, [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), title);
            QCOMPARE(d->parentWidget(), p.w.get());
            check(p, d);
            seen = true;
            if (d->isVisible())
                d->reject(); // closed as the operator closes it
        });
        trigger(p, how);
        QVERIFY(seen);
        QVERIFY2(p.box.shown().empty(), qPrintable(p.box.shown().empty() ? QString() : p.box.shown().front().text));
        QVERIFY(p.db().isOpen());
        QCOMPARE(loginState().czyName, QStringLiteral("王会计"));
    }

    // The windows that other windows open: the tip of the day after the login,
    // the usage guide from the data clearing, its backup window and its
    // operator window; each is the one window the main window keeps.
    void windowsOpenedFromOtherWindows()
    {
        Program p;
        startAsBookkeeper(p);
        // After the login: the tip of the day, then the stock alarm.
        QString tip;
        bool alarm = false;
        p.whileOpen<TF_Mryt>("TF_Mryt", [&](TF_Mryt *m) {
            tip = m->lMsg->text();
            p.whileOpen<QDialog>("TF_Kcbj", [&](QDialog *) { alarm = true; });
        });
        p.w->Timer1->fire();
        QVERIFY(!tip.isEmpty());
        QVERIFY(alarm);

        QStringList shown;
        p.whileOpen<TF_Sjql>("TF_Sjql", [&](TF_Sjql *s) {
            p.whileOpen<TF_Guide>("TF_Guide", [&](TF_Guide *g) {
                shown << g->windowTitle();
                g->rbFormal->setChecked(true);
                QTest::mouseClick(g->btnNext, Qt::LeftButton); // to the company step
                QTest::mouseClick(g->btnNext, Qt::LeftButton); // to the clearing step
                QCOMPARE(g->currentPanel(), 3);
                p.whileOpen<TF_Backup2>("TF_Backup2", [&](TF_Backup2 *b) { shown << b->windowTitle(); });
                g->lblBackupClick();
                g->rbSkip->setChecked(true);
                p.box.answer(MsgBox::Yes);
                QTest::mouseClick(g->btnNext, Qt::LeftButton);
                QCOMPARE(g->currentPanel(), 4);
                p.whileOpen<TF_Admin>("TF_Admin", [&](TF_Admin *a) {
                    shown << a->windowTitle();
                    QCOMPARE(a->cxGrid1->rowCount(), 2);
                });
                QTest::mouseClick(g->btnAdmin, Qt::LeftButton);
            });
            QTest::mouseClick(s->btnOK, Qt::LeftButton); // the guide is the preselected way
        });
        trigger(p, "btn_Menu6_BtnB");
        QCOMPARE(shown, (QStringList{"使用向导", "备份当前数据库", "操作员设置"}));
        QCOMPARE(p.w->openedWindow("TF_Admin")->parentWidget(), p.w.get());
        QVERIFY(!loginState().loginLost); // nothing was cleared
    }

    // The company step of the usage guide changes what the settings window keeps, under that
    // window's right: an operator whose role holds 数据清理 and not 系统设置 is refused with
    // the main window's text, stays on the step and nothing is written; with it the details
    // are stored. Passing the step with the details as they are needs no right.
    void guideCompanyStepAsksTheSettingsRight()
    {
        for (const bool granted : {false, true}) {
            Program p;
            QString qtcz(13, QLatin1Char('0'));
            qtcz[10] = QLatin1Char('1'); // 数据清理
            if (granted)
                qtcz[4] = QLatin1Char('1'); // 系统设置
            p.addRole("100002", {{"qtcz", qtcz}});
            p.addOperator("赵清理", "100002");
            p.loginAs("赵清理");
            const QString before = p.value("SELECT c_name FROM jxc_company ORDER BY id LIMIT 1");
            // Passed unchanged on the way to the clearing step, then changed.
            atTheGuidesClearingStep(p, [&](TF_Guide *g) {
                QTest::mouseClick(g->btnPrev, Qt::LeftButton);
                g->tname->setText(QStringLiteral("新星商贸有限公司"));
                QTest::mouseClick(g->btnNext, Qt::LeftButton);
                QCOMPARE(g->currentPanel(), granted ? 3 : 2);
            });
            QCOMPARE(p.value("SELECT c_name FROM jxc_company ORDER BY id LIMIT 1"),
                     granted ? QStringLiteral("新星商贸有限公司") : before);
            QCOMPARE(p.box.informations(), granted ? QStringList() : QStringList{QStringLiteral("您没有权限进行系统设置！")});
        }
    }

    // Every action on the whole set, from its window as the program opens it, by an operator
    // who holds its right, is refused in words while another copy of the program (a process
    // of its own) has the set open, before anything is written: the other copy's rows stay,
    // and so do the set's file and its catalogue row.
    void wholeSetActionsNeedTheSetAlone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("questions"); // asked before the refusal
        QTest::newRow("clearing") << "clear" << QStringList();
        QTest::newRow("the usage guide's clearing") << "guide" << QStringList();
        QTest::newRow("year-end settlement") << "settle" << QStringList{QStringLiteral("您确定要进行年终结算吗！")};
        QTest::newRow("restore of the set in use") << "restore" << QStringList();
        QTest::newRow("restore of another set") << "restore another" << QStringList();
        QTest::newRow("deleting a set") << "delete" << QStringList();
    }
    void wholeSetActionsNeedTheSetAlone()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, questions);
        Program p(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
        const QString backup = p.dir.file("good.DAT");
        p.db().backupTo(backup);
        QString sn;
        QCOMPARE(createAccountSet(*p.dm, QStringLiteral("分公司"), QString(), &sn), QString());
        const bool anotherSet = action == QLatin1String("restore another") || action == QLatin1String("delete");
        const QString file = p.dir.file(anotherSet ? "data/jxc_" + sn + ".mdb" : QStringLiteral("data/jxc.mdb"));
        // What the other copy works on: a line of the log, of the year a settlement closes.
        const auto othersWork = [&] {
            Database db;
            db.open(file, p.dm->dbPassword());
            return db.scalar("SELECT count(*) FROM jxc_log WHERE log_note='the other copy'").toInt();
        };
        {
            Database db;
            db.open(file, p.dm->dbPassword());
            db.exec("INSERT INTO jxc_log(log_time, a_name, log_note) VALUES('2024-03-06 09:00:00', '王会计',"
                    " 'the other copy')");
        }
        startAsBookkeeper(p);
        QProcess other;
        other.start(QStringLiteral(JXC_SET_HOLDER), {p.dir.path(), p.dm->dbPassword(), QFileInfo(file).fileName()});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(other.readLine()).trimmed(), QStringLiteral("ready"));

        if (action == QLatin1String("clear")) {
            p.whileOpen<TF_Sjql>("TF_Sjql", [&](TF_Sjql *s) {
                s->rbManual->setChecked(true);
                QTest::mouseClick(s->btnOK, Qt::LeftButton);
                s->rbDeleteAll->setChecked(true);
                QTest::mouseClick(s->btnClear, Qt::LeftButton);
                QVERIFY(s->isVisible());
            });
            trigger(p, "btn_Menu6_BtnB");
        } else if (action == QLatin1String("guide")) {
            atTheGuidesClearingStep(p, [&](TF_Guide *g) {
                g->rbClearAll->setChecked(true);
                QTest::mouseClick(g->btnNext, Qt::LeftButton);
                QCOMPARE(g->currentPanel(), 3);
            });
        } else if (action == QLatin1String("settle")) {
            p.whileOpen<TF_Nzjs>("TF_Nzjs", [&](TF_Nzjs *n) {
                n->tyear->setValue(2024);
                p.box.answer(MsgBox::Yes);
                QTest::mouseClick(n->btn_OK, Qt::LeftButton);
                QVERIFY(n->btn_OK->isEnabled());
            });
            trigger(p, "btn_Menu6_BtnC");
        } else if (action == QLatin1String("restore")) {
            p.whileOpen<TF_Backup>("TF_Backup", [&](TF_Backup *b) {
                b->PageControl1->setCurrentIndex(1);
                b->tFile->setText(backup);
                b->btnOKClick();
            });
            trigger(p, "btn_Menu6_BtnA");
        } else {
            p.whileOpen<TF_Ztgl>("TF_Ztgl", [&](TF_Ztgl *z) {
                QVERIFY(z->cxGrid1->locate("zt_sn", sn));
                if (action == QLatin1String("delete"))
                    QTest::mouseClick(z->btnDel, Qt::LeftButton);
                else
                    z->N_Restore->trigger();
                QTest::mouseClick(z->btnExit, Qt::LeftButton); // the set in use is connected again
            });
            trigger(p, "btn_Menu6_Btn8");
        }

        QCOMPARE(p.box.questions(), questions);
        QCOMPARE(p.box.informations(), QStringList{QStringLiteral("帐套正被其他操作员使用，请稍后再试。")});
        QCOMPARE(p.box.errors(), QStringList());
        QCOMPARE(othersWork(), 1);
        p.dm->connectZT();
        QCOMPARE(p.dm->getSqlValueZT("SELECT count(*) FROM jxc_xtzt WHERE zt_sn=?", {sn}), QStringLiteral("1"));
        QVERIFY(!loginState().loginLost);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(30000));
    }

    // Each window a step of the usage guide opens asks the rights its main window function
    // asks: an operator whose role holds 数据清理 and not that right is refused with the main
    // window's text and no window opens; with the right it opens.
    void guideStepsAskTheMenuRights_data()
    {
        QTest::addColumn<QString>("step");     // a button of the basics step, or the backup link
        QTest::addColumn<QString>("function"); // the main window function it opens
        QTest::addColumn<QString>("window");
        QTest::newRow("operators") << "btnAdmin" << "btn_Menu6_Btn6" << "TF_Admin";
        QTest::newRow("suppliers") << "btnGhs" << "btn_Menu6_Btn2" << "TF_Ghsgl";
        QTest::newRow("customers") << "btnKh" << "btn_Menu6_Btn3" << "TF_Khgl";
        QTest::newRow("goods") << "btnSp" << "btn_Menu6_Btn1" << "TF_Spxxgl";
        QTest::newRow("settings") << "btnXtcs" << "btn_Menu6_Btn5" << "TF_Xtcs";
        QTest::newRow("backup") << "lblBackup" << "btn_Menu6_BtnA" << "TF_Backup2";
    }
    void guideStepsAskTheMenuRights()
    {
        QFETCH(QString, step);
        QFETCH(QString, function);
        QFETCH(QString, window);
        const MenuFunction *f = findMenuFunction(function);
        QVERIFY(f);
        for (const bool granted : {false, true}) {
            Program p;
            QString qtcz(13, QLatin1Char('0'));
            qtcz[10] = QLatin1Char('1'); // 数据清理
            if (granted)
                qtcz[f->rights.first().positions.first() - 1] = QLatin1Char('1');
            p.addRole("100002", {{"qtcz", qtcz}});
            p.addOperator("赵清理", "100002");
            p.loginAs("赵清理");
            bool opened = false;
            atTheGuidesClearingStep(p, [&](TF_Guide *g) {
                if (step != QLatin1String("lblBackup")) {
                    g->rbSkip->setChecked(true);
                    p.box.answer(MsgBox::Yes);
                    QTest::mouseClick(g->btnNext, Qt::LeftButton);
                    QCOMPARE(g->currentPanel(), 4);
                }
                if (granted)
                    p.whileOpen<QDialog>(window, [&](QDialog *) { opened = true; });
                if (auto *b = g->findChild<QPushButton *>(step))
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    Q_EMIT g->lblBackup->linkActivated(QStringLiteral("backup"));
            });
            QCOMPARE(opened, granted);
            QCOMPARE(p.w->openedWindow(window) != nullptr, granted);
            QCOMPARE(p.box.informations(),
                     granted ? QStringList() : QStringList{QStringLiteral("您没有权限进行") + f->refusal});
        }
    }

    // The report designer offers the fields of its template's print data as
    // frxDBDataset1, also when the template file is missing, and fits a
    // 1366 x 768 screen.
    void reportDesignerOffersThePrintData_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("offered"); // among the insert texts
        QTest::newRow("purchase receipt (shipped)")
            << "btnCgjh" << QStringList{"jh_sl", "jh_dj", "jh_zje", "g_name", "color_name", "g_sptm"};
        QTest::newRow("sale (missing file)") << "btnSpxs" << QStringList{"ls_sl", "ls_dzl", "t_zp", "gg_name", "sj"};
        QTest::newRow("stock-taking (missing file)") << "btnKcpdd" << QStringList{"pd_sl", "kc_sl", "cysl", "dw_name"};
        QTest::newRow("receivables detail (missing file)")
            << "btnYskmxb" << QStringList{"k_ghskh", "kh_name", "k_ljje", "k_djtxt", "dsort"};
    }
    void reportDesignerOffersThePrintData()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, offered);
        Program p;
        startAsBookkeeper(p);
        QStringList inserts;
        QSize minimum;
        QRect frame, screenArea;
        p.whileOpen<TF_Bbsj>("TF_Bbsj", [&](TF_Bbsj *b) {
            whenModal([&] {
                auto *d = qobject_cast<ReportDesigner *>(QApplication::activeModalWidget());
                QVERIFY(d);
                for (int i = 0; i < d->cbInsert->count(); ++i)
                    inserts << d->cbInsert->itemText(i);
                minimum = d->minimumSizeHint();
                frame = d->frameGeometry();
                screenArea = d->screen()->availableGeometry();
                d->reject();
            });
            QTest::mouseClick(b->button(button), Qt::LeftButton);
        });
        trigger(p, "btn_Menu6_Btn9");
        for (const QString &field : offered)
            QVERIFY2(inserts.contains(QStringLiteral("[frxDBDataset1.\"%1\"]").arg(field)), qPrintable(field));
        // Room for a task bar (40) and a title bar (32) on a 1366 x 768 screen.
        QVERIFY2(minimum.width() <= 1366 && minimum.height() <= 768 - 40 - 32,
                 qPrintable(QStringLiteral("%1x%2").arg(minimum.width()).arg(minimum.height())));
        QVERIFY2(screenArea.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6 min %7x%8").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).arg(screenArea.width()).arg(screenArea.height()).arg(minimum.width()).arg(minimum.height())));
    }

    // After the data of the set was cleared or restored under the logged-in
    // operator, the program asks for a new login before it goes on, so the
    // screen lock always knows an operator who can unlock it. Giving the
    // login up ends the program.
    void replacedDataAsksForANewLogin_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("nextOperator"); // empty: the login is given up
        QTest::newRow("clearing everything") << "clear all" << "admin";
        QTest::newRow("clearing, master data kept") << "clear keep" << "王会计";
        QTest::newRow("clearing in the usage guide") << "guide" << "admin";
        QTest::newRow("restore of an older backup") << "restore" << "admin";
        QTest::newRow("login given up") << "clear all" << "";
    }
    void replacedDataAsksForANewLogin()
    {
        QFETCH(QString, how);
        QFETCH(QString, nextOperator);
        Program p;
        // A backup from before the bookkeeper existed.
        const QString older = p.dir.file("older.DAT");
        p.db().backupTo(older);
        startAsBookkeeper(p);

        bool askedToLogIn = false;
        WhenShown relogin([&]() -> QWidget * { return p.login(); }, [&] {
            TF_Login *l = p.login();
            askedToLogIn = true;
            if (nextOperator.isEmpty()) {
                l->reject();
                return;
            }
            l->comAdmin->setCurrentIndex(l->comAdmin->findText(nextOperator));
            l->tpwd->setText(nextOperator == QLatin1String("admin") ? QString() : QStringLiteral("pw"));
            QTest::mouseClick(l->btnOK, Qt::LeftButton);
        });
        if (how == QLatin1String("restore")) {
            p.whileOpen<TF_Backup>("TF_Backup", [&](TF_Backup *b) {
                b->PageControl1->setCurrentIndex(1);
                b->tFile->setText(older);
                b->btnOKClick();
            });
            trigger(p, "btn_Menu6_BtnA");
        } else if (how == QLatin1String("guide")) {
            atTheGuidesClearingStep(p, [&](TF_Guide *g) {
                g->rbClearAll->setChecked(true);
                p.box.answer(MsgBox::Yes);
                QTest::mouseClick(g->btnNext, Qt::LeftButton);
                // The guide goes on to its next steps before any login.
                QCOMPARE(g->currentPanel(), 4);
                QTest::mouseClick(g->btnNext, Qt::LeftButton);
                QTest::mouseClick(g->btnNext, Qt::LeftButton); // 完成
                QVERIFY(!askedToLogIn);
            });
        } else {
            p.whileOpen<TF_Sjql>("TF_Sjql", [&](TF_Sjql *s) {
                s->rbManual->setChecked(true);
                QTest::mouseClick(s->btnOK, Qt::LeftButton);
                (how == QLatin1String("clear all") ? s->rbDeleteAll : s->rbKeepBasic)->setChecked(true);
                p.box.answer(MsgBox::No).answer(MsgBox::Yes); // no backup; clear
                QTest::mouseClick(s->btnClear, Qt::LeftButton);
            });
            trigger(p, "btn_Menu6_BtnB");
        }

        QVERIFY(askedToLogIn);
        QVERIFY(p.box.informations().contains(QStringLiteral("帐套数据已经改变，请重新登录！")));
        if (nextOperator.isEmpty()) {
            QVERIFY(p.ended);
            return;
        }
        QVERIFY(!p.ended);
        QCOMPARE(loginState().czyName, nextOperator);
        QCOMPARE(p.w->RzStatusPane_Admin->text(), QStringLiteral("操作员：") + nextOperator);
        // The screen lock opens for the operator now logged in.
        bool unlocked = false;
        p.whileOpen<TF_Xtsd>("TF_Xtsd", [&](TF_Xtsd *x) {
            QCOMPARE(x->lAdmin->text(), nextOperator);
            x->tpwd->setText(nextOperator == QLatin1String("admin") ? QString() : QStringLiteral("pw"));
            QApplication::setActiveWindow(x); // offscreen, the closed login keeps the activation
            QTest::keyClick(x->tpwd, Qt::Key_F5);
            unlocked = !x->isVisible();
        });
        trigger(p, "key:F2");
        QVERIFY2(unlocked, qPrintable(p.box.informations().join('|') + p.box.errors().join('|')));
    }
};

QTEST_MAIN(TstCoreWindows)
#include "tst_corewindows_windows.moc"
