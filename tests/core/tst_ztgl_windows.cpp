// The account-set window with its dialogs, and the backup windows of the current set,
// driven offscreen; with pictures of each window.
#include "core/Comm.h"
#include "core/QueryModel.h"
#include "core/appTimer.h"
#include "core/system/backup.h"
#include "core/system/backupLogic.h"
#include "core/system/backupWidgets.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/mainForm.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "core/system/ztgl.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace jxc;
using jxc::test::whenModal;

namespace {

const QDateTime kNow(QDate(2014, 7, 6), QTime(15, 30, 45));
const QString kStamp = QStringLiteral("14_07_06_15_30_45.DAT");

// Answers the folder chooser and the open-file dialog.
class ChosenPaths : public FileDialogs {
public:
    ChosenPaths() : m_before(FileDialogs::install(this)) {}
    ~ChosenPaths() override { FileDialogs::install(m_before); }
    QString folder, file;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return file; }
    QString folderName(QWidget *, const QString &) override { return folder; }

private:
    FileDialogs *m_before;
};

// A program folder with the built-in set connected as the set in use, at a fixed time.
struct Fixture {
    test::TempProgramDir dir;
    test::ScriptedMsgBox box;
    ChosenPaths paths;
    TF_DataModule dm;
    Fixture()
    {
        loginState().clear();
        loginState().ztDbName = QStringLiteral("jxc.mdb");
        loginState().ztName = QStringLiteral("默认帐套");
        setClock([] { return kNow; });
        QDir().mkpath(dir.file("bak"));
        paths.folder = dir.file("bak");
    }
    ~Fixture()
    {
        setClock({});
        loginState().clear();
    }
    Database &db() { return dm.ADOConn(); }
    QString value(const QString &sql, const Params &params = {}) { return dm.getSqlValue(sql, params); }
    static void mark(Database &db, const QString &name)
    {
        db.exec("DELETE FROM jxc_dw WHERE dw_sn='9001'");
        db.exec("INSERT INTO jxc_dw(dw_sn, dw_name) VALUES('9001', ?)", {name});
    }
    static QString marker(Database &db) { return db.scalar("SELECT dw_name FROM jxc_dw WHERE dw_sn='9001'").toString(); }
    QString markerOf(const QString &dbName)
    {
        Database db;
        db.open(dir.file("data/" + dbName), dm.dbPassword());
        return marker(db);
    }
    void markFile(const QString &dbName, const QString &name)
    {
        Database db;
        db.open(dir.file("data/" + dbName), dm.dbPassword());
        mark(db, name);
    }
    void writeFile(const QString &relative, const QByteArray &content)
    {
        QFile f(dir.file(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void picture(QWidget *w, const QString &name) { test::keepScreenshot(w, name, dir); }
};

void selectSet(TF_Ztgl &w, const QString &sn)
{
    QVERIFY(w.cxGrid1->locate("zt_sn", sn));
}

// Ticks a progress timer until it stops; returns the ticks.
int runProgress(AppTimer *timer)
{
    int ticks = 0;
    while (timer->isActive() && ticks < 10) {
        timer->fire();
        ++ticks;
    }
    return ticks;
}

} // namespace

class TstAccountSetWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTimer::setManualMode(true); }

    // The account-set window from opening to closing: create, change, back up, restore
    // and delete sets; the set in use is disconnected while the window is open.
    void accountSetWindow()
    {
        Fixture f;
        TF_Ztgl w(f.dm);
        w.show();
        test::activate(&w);
        QVERIFY(!f.db().isOpen());
        QVERIFY(f.dm.ADOConnZT().isOpen());
        QCOMPARE(w.QueryXtzt->rowCount(), 1);
        QCOMPARE(w.cxGrid1->caption("zt_name"), QStringLiteral("帐套名称"));
        QCOMPARE(w.cxGrid1->footerText("zt_sn"), QStringLiteral("合计:"));

        // 增加: an empty name is refused in the dialog, then the set is made.
        whenModal([&] {
            TF_Ztgl_Add *d = w.F_Ztgl_Add();
            QVERIFY(d->isVisible());
            QVERIFY(d->tName->text().isEmpty());
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
            d->tName->setText("分公司");
            d->tNote->setText("二店");
            test::activate(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"帐套名称必须填写！"});
        QCOMPARE(w.QueryXtzt->rowCount(), 2);
        QCOMPARE(w.cxGrid1->currentValue("zt_sn").toString(), QStringLiteral("100002"));
        QVERIFY(QFile::exists(f.dir.file("data/jxc_100002.mdb")));

        // 修改 by double-click on the new set.
        whenModal([&] {
            TF_Ztgl_Modi *d = w.F_Ztgl_Modi();
            QCOMPARE(d->tName->text(), QStringLiteral("分公司"));
            QVERIFY(d->tName->isEnabled());
            d->tName->setText("分公司甲");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTableView *view = w.cxGrid1->view();
        const QRect cell = view->visualRect(view->model()->index(1, w.QueryXtzt->column("zt_name")));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.dm.getSqlValueZT("SELECT zt_name FROM jxc_xtzt WHERE zt_sn='100002'"), QStringLiteral("分公司甲"));

        // The built-in set cannot be renamed; saving it keeps it.
        selectSet(w, "100001");
        whenModal([&] {
            TF_Ztgl_Modi *d = w.F_Ztgl_Modi();
            QVERIFY(!d->tName->isEnabled());
            QVERIFY(!d->tNote->isEnabled());
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w.btnModi, Qt::LeftButton);
        QCOMPARE(f.dm.getSqlValueZT("SELECT zt_name FROM jxc_xtzt WHERE zt_sn='100001'"), QStringLiteral("默认帐套"));

        // Backups of the set in use and of another set, while the window is open.
        f.box.clear();
        for (const QString sn : {"100001", "100002"}) {
            selectSet(w, sn);
            whenModal([&] {
                TF_Ztgl_BackUp *d = w.F_Ztgl_BackUp();
                QCOMPARE(d->tZtName->text(), f.dm.getSqlValueZT("SELECT zt_name FROM jxc_xtzt WHERE zt_sn=?", {sn}));
                QVERIFY(d->tPath->text().isEmpty());
                QTest::mouseClick(d->btnOK, Qt::LeftButton); // no folder yet
                QTest::mouseClick(d->pathEdit->button, Qt::LeftButton);
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
            });
            w.N_BackUp->trigger();
            QCOMPARE(runProgress(w.F_Ztgl_BackUp()->Timer1()), 5);
            QCOMPARE(w.F_Ztgl_BackUp()->ProgressBar1->value(), 100);
        }
        QCOMPARE(f.box.informations(), QStringList({"备份路径必须填写！", "备份完成！", "备份路径必须填写！", "备份完成！"}));
        QVERIFY(QFile::exists(f.dir.file("bak/默认帐套" + kStamp)));
        QVERIFY(QFile::exists(f.dir.file("bak/分公司甲" + kStamp)));

        // The set in use is restored in the backup window, not here.
        f.box.clear();
        selectSet(w, "100001");
        w.N_Restore->trigger();
        QCOMPARE(f.box.informations(),
                 QStringList{"该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n打开“备份恢复数据”窗口进行恢复操作！"});

        // Another set returns to its backup; a file that is no account set is refused.
        f.markFile("jxc_100002.mdb", "after the backup");
        f.writeFile("bak/junk.DAT", "junk");
        f.box.clear();
        selectSet(w, "100002");
        whenModal([&] {
            TF_Ztgl_Restore *d = w.F_Ztgl_Restore();
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            d->tPath->setText(f.dir.file("bak/junk.DAT"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
            f.paths.file = f.dir.file("bak/分公司甲" + kStamp);
            QTest::mouseClick(d->pathEdit->button, Qt::LeftButton);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        w.N_Restore->trigger();
        QCOMPARE(f.box.informations(), QStringList({"恢复路径必须填写！", "恢复完成！"}));
        QCOMPARE(f.box.errors().size(), 1);
        QCOMPARE(f.markerOf("jxc_100002.mdb"), QString());

        // 删除: the built-in default set is refused; another set goes after a Yes.
        f.box.clear();
        selectSet(w, "100001");
        QTest::mouseClick(w.btnDel, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"默认帐套不能删除！"});
        selectSet(w, "100002");
        f.box.answer(MsgBox::No).answer(MsgBox::Yes);
        QTest::mouseClick(w.btnDel, Qt::LeftButton);
        QCOMPARE(w.QueryXtzt->rowCount(), 2);
        QTest::mouseClick(w.btnDel, Qt::LeftButton);
        QCOMPARE(f.box.questions().first(),
                 QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？"));
        QCOMPARE(w.QueryXtzt->rowCount(), 1);
        QVERIFY(!QFile::exists(f.dir.file("data/jxc_100002.mdb")));

        // Closing gives the connection back to the set in use.
        QTest::mouseClick(w.btnExit, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(f.db().isOpen());
        QCOMPARE(f.dm.currentDbName(), QStringLiteral("jxc.mdb"));
        QVERIFY(!f.dm.ADOConnZT().isOpen());
        QCOMPARE(f.box.errors(), QStringList());
    }

    // Opened from the main window: the timed backup waits while the set is disconnected,
    // and the main window goes on with the set in use after the window closes.
    void accountSetWindowFromTheMainWindow()
    {
        Fixture f;
        f.db().exec("INSERT INTO jxc_backup(back_auto, back_sj, back_path, back_exit) VALUES(1, 1, ?, 0)",
                    {f.dir.file("bak")});
        TF_MainForm main;
        main.attachDataModule(&f.dm);
        registerCoreWindows(WindowRegistry::instance(), f.dm);
        whenModal([&] {
            auto *w = qobject_cast<TF_Ztgl *>(main.openedWindow("TF_Ztgl"));
            QVERIFY(w && w->isVisible());
            QVERIFY(!f.db().isOpen());
            main.TimerBackUp->fire();
            w->reject();
        });
        main.openWindow("TF_Ztgl");
        QCOMPARE(f.box.errors(), QStringList());
        QVERIFY(!QFile::exists(f.dir.file("bak/默认帐套" + kStamp)));
        QVERIFY(f.db().isOpen());
        QCOMPARE(f.dm.currentDbName(), QStringLiteral("jxc.mdb"));
    }

    // The backup window: settings shown and saved, the main window's timed backup
    // started and stopped, an immediate backup, and a restore of the set in use.
    void backupWindow()
    {
        Fixture f;
        f.db().exec("INSERT INTO jxc_backup(back_auto, back_sj, back_path, back_exit) VALUES(0, 3, '/old', 1)");
        TF_MainForm main;
        registerCoreWindows(WindowRegistry::instance(), f.dm);
        std::unique_ptr<QDialog> created(WindowRegistry::instance().create("TF_Backup", &main));
        auto *w = qobject_cast<TF_Backup *>(created.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
        QCOMPARE(w->tPath->text(), QStringLiteral("/old"));
        QVERIFY(!w->chkAuto->isChecked());
        QVERIFY(w->chkExit->isChecked());
        QCOMPARE(w->tsj->value(), 3);
        QVERIFY(!w->tsj->isEnabled());
        w->chkAuto->click();
        QVERIFY(w->tsj->isEnabled());

        // An empty folder is refused and nothing is written.
        test::activate(w);
        w->tPath->setText("   ");
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(f.box.informations(), QStringList{"备份路径必须填写！"});
        QCOMPARE(f.value("SELECT back_path FROM jxc_backup"), QStringLiteral("/old"));

        // Saved with the timed backup on: one settings row, the timer armed, a backup made.
        f.box.clear();
        QTest::mouseClick(w->pathEdit->button, Qt::LeftButton);
        w->tsj->setValue(2);
        w->chkExit->click();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"备份完成！"});
        QCOMPARE(f.value("SELECT count(*) FROM jxc_backup"), QStringLiteral("1"));
        QCOMPARE(f.value("SELECT back_auto || ',' || back_sj || ',' || back_exit || ',' || back_path FROM jxc_backup"),
                 "1,2,0," + f.dir.file("bak"));
        QCOMPARE(loginState().para_back_auto, QStringLiteral("1"));
        QCOMPARE(loginState().para_back_exit, QStringLiteral("0"));
        QVERIFY(main.TimerBackUp->isActive());
        QCOMPARE(main.TimerBackUp->interval(), 2 * 3600000);
        QVERIFY(QFile::exists(f.dir.file("bak/默认帐套" + kStamp)));
        QCOMPARE(runProgress(w->Timer1()), 5);
        QCOMPARE(w->ProgressBar1->value(), 100);

        // Saved with it off: the timer stops at once.
        w->chkAuto->click();
        QVERIFY(!w->tsj->isEnabled());
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY(!main.TimerBackUp->isActive());
        QCOMPARE(loginState().para_back_auto, QStringLiteral("0"));
        QCOMPARE(f.value("SELECT back_auto FROM jxc_backup"), QStringLiteral("0"));

        // Restore tab: entering it empties the field; a file that is no account set is
        // refused and changes nothing; the backup brings the data back.
        Fixture::mark(f.db(), "after the backup");
        w->tFile->setText("left over");
        w->PageControl1->setCurrentWidget(w->TabSheet2);
        QVERIFY(w->tFile->text().isEmpty());
        f.box.clear();
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"恢复路径必须填写！"});
        f.writeFile("bak/junk.DAT", "junk");
        w->tFile->setText(f.dir.file("bak/junk.DAT"));
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QCOMPARE(f.box.errors().size(), 1);
        QVERIFY(f.db().isOpen());
        QCOMPARE(Fixture::marker(f.db()), QStringLiteral("after the backup"));
        f.paths.file = f.dir.file("bak/默认帐套" + kStamp);
        QTest::mouseClick(w->fileEdit->button, Qt::LeftButton);
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(f.box.informations().last(), QStringLiteral("恢复完成！"));
        QVERIFY(f.db().isOpen());
        QCOMPARE(Fixture::marker(f.db()), QString());
        QCOMPARE(runProgress(w->Timer2()), 5);
        QCOMPARE(f.dm.getSqlValueZT("SELECT count(*) FROM jxc_xtzt"), QStringLiteral("1"));
        f.dm.closeZT();

        // The note: the hours label shows it, Esc hides it, Esc again closes the window.
        w->PageControl1->setCurrentWidget(w->TabSheet1);
        QTest::mouseClick(w->lHours, Qt::LeftButton);
        QVERIFY(w->pnlNote->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->pnlNote->isVisible());
        QVERIFY(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // The small backup window keeps the timed-backup settings of the backup window.
    void backup2KeepsTheTimedBackup()
    {
        Fixture f;
        f.db().exec("INSERT INTO jxc_backup(back_auto, back_sj, back_path, back_exit) VALUES(1, 6, '/old', 0)");
        TF_Backup2 w(f.dm);
        w.show();
        test::activate(&w);
        QCOMPARE(w.tPath->text(), QStringLiteral("/old"));
        QVERIFY(!w.chkExit->isChecked());
        w.tPath->clear();
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"备份路径必须填写！"});
        w.tPath->setText(" " + f.dir.file("bak") + " ");
        w.chkExit->click();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(f.box.informations().last(), QStringLiteral("备份完成！"));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_backup"), QStringLiteral("1"));
        QCOMPARE(f.value("SELECT back_auto || ',' || back_sj || ',' || back_exit || ',' || back_path FROM jxc_backup"),
                 "1,6,1," + f.dir.file("bak"));
        QVERIFY(QFile::exists(f.dir.file("bak/默认帐套" + kStamp)));
        QCOMPARE(w.ProgressBar1->value(), 0);
        QTest::mouseClick(w.lProgress, Qt::LeftButton);
        QVERIFY(w.pnlNote->isVisible());
        QTest::mouseClick(w.pnlNote->btnClose, Qt::LeftButton);
        QVERIFY(!w.pnlNote->isVisible());
    }

    void pictures()
    {
        Fixture f;
        ChangeSkin("iMaginary");
        createAccountSet(f.dm, "分公司", "二店");
        createAccountSet(f.dm, "门市部", "");
        TF_Ztgl w(f.dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        f.picture(&w, "ztgl.png");
        const AccountSetRow set = *findAccountSet(f.dm.ADOConnZT(), "100002");
        TF_Ztgl_Add *add = w.F_Ztgl_Add();
        add->show();
        add->tName->setText("分公司");
        f.picture(add, "ztgl_add.png");
        add->hide();
        TF_Ztgl_BackUp *backUp = w.F_Ztgl_BackUp();
        backUp->setAccountSet(set);
        backUp->show();
        backUp->tPath->setText(f.dir.file("bak"));
        backUp->ProgressBar1->setValue(60);
        f.picture(backUp, "ztgl_backup.png");
        backUp->hide();
        w.reject();

        TF_Backup b(f.dm, nullptr);
        b.show();
        b.tPath->setText(f.dir.file("bak"));
        b.chkAuto->click();
        f.picture(&b, "backup.png");
        b.lHoursClick();
        f.picture(&b, "backup_note.png");
        b.pnlNote->hide();
        b.PageControl1->setCurrentWidget(b.TabSheet2);
        f.picture(&b, "backup_restore.png");
        b.reject();
        TF_Backup2 b2(f.dm);
        b2.show();
        f.picture(&b2, "backup2.png");
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstAccountSetWindows)
#include "tst_ztgl_windows.moc"
