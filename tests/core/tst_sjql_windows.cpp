// Data clearing and the usage guide: the copy made before a clearing, the
// clearings, the guide's company step, and both windows driven offscreen.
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

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

// An account set in use: master data, an operator with a password, a
// document, a log line and changed company details.
struct InUse : test::AccountSet {
    InUse()
    {
        Database &d = db();
        d.exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, gc_sn) VALUES ('10000001', '螺丝', 5, '1000')");
        d.exec("INSERT INTO jxc_color (color_sn, color_name) VALUES ('100003', '黑色')");
        d.exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100002', '东方商场')");
        d.exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('100002', '西城五金')");
        const QString role = addRole(d, "仓管", {});
        d.exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', '张三', ?, ?)",
               {role, "123"});
        d.exec("INSERT INTO jxc_jhd (gl_djh, ghs_sn, j_jhrq) VALUES ('CJ240305010001', '100002', '2024-03-05')");
        // A password as older files store it (no hash): quick to set up.
        d.exec("UPDATE jxc_admin SET a_pwd='secret' WHERE a_name='admin'");
        d.exec("UPDATE jxc_company SET c_name='东风贸易有限公司'");
        writeLog(d, "admin", "登录系统");
    }
    int count(const QString &table) { return value("SELECT count(*) FROM " + table).toInt(); }
    // goods, stock, customers, suppliers, operators, roles, colours, documents, log, company
    QString summary()
    {
        return QStringList{value("SELECT count(*) FROM jxc_goods"), value("SELECT total(g_kc) FROM jxc_goods"),
                           value("SELECT count(*) FROM jxc_khxx"),  value("SELECT count(*) FROM jxc_ghsxx"),
                           value("SELECT count(*) FROM jxc_admin"), value("SELECT count(*) FROM jxc_role"),
                           value("SELECT count(*) FROM jxc_color"), value("SELECT count(*) FROM jxc_jhd"),
                           value("SELECT count(*) FROM jxc_log"),   value("SELECT c_name FROM jxc_company")}
            .join(' ');
    }
};

const QString kUntouched = "2 5 2 2 2 2 3 1 1 东风贸易有限公司";
const QString kKeepBasic = "2 0 2 2 2 2 3 0 0 东风贸易有限公司";
const QString kKeepGoods = "2 0 1 1 2 2 3 0 0 东风贸易有限公司";
const QString kKeepPartners = "1 0 2 2 2 2 2 0 0 东风贸易有限公司";
const QString kBlank = "1 0 1 1 1 1 2 0 0 晨溪信息技术有限公司";

// The account set with the core windows registered, and fakes for the
// windows the guide opens.
struct Windows : InUse {
    test::ScriptedMsgBox box;
    QHash<QString, int> shown;
    Windows()
    {
        loginState().clear();
        setClock([] { return kNow; });
        registerCoreWindows(WindowRegistry::instance(), dm);
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl", "TF_Backup2"}) {
            int *counter = &shown[QString::fromLatin1(cls)];
            WindowRegistry::instance().add(QString::fromLatin1(cls),
                                           [counter](QWidget *p) { return new FakeWindow(counter, p); });
        }
        WindowRegistry::instance().remove("TF_Xtcs");
    }
    ~Windows()
    {
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl", "TF_Backup2"})
            WindowRegistry::instance().remove(QString::fromLatin1(cls));
        setClock({});
    }
};

struct GuideWindow : Windows {
    TF_Guide g{dm};
    GuideWindow()
    {
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }
    void next() { QTest::mouseClick(g.btnNext, Qt::LeftButton); }
    void toPanel3()
    {
        g.rbFormal->click();
        next();
        next();
        QCOMPARE(g.currentPanel(), 3);
    }
};

} // namespace

class TstSjql : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---------------------------------------------------------------- logic

    void backupFileName()
    {
        QCOMPARE(clearingBackupFile("/opt/jxc", kNow), QStringLiteral("/opt/jxc/系统数据库24_03_05_07_08_09.Dat"));
        QCOMPARE(clearingBackupFile("/opt/jxc/", QDateTime(QDate(2031, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("/opt/jxc/系统数据库31_12_31_23_59_58.Dat"));
    }

    void backupCopiesTheOpenAccountSet()
    {
        InUse set;
        const QString file = backupBeforeClearing(set.db(), set.dir.path(), kNow);
        QCOMPARE(file, set.dir.file("系统数据库24_03_05_07_08_09.Dat"));
        // A second copy within the same second replaces the first.
        set.db().exec("DELETE FROM jxc_khxx WHERE kh_sn='100002'");
        QCOMPARE(backupBeforeClearing(set.db(), set.dir.path(), kNow), file);
        Database copy;
        copy.open(file, set.dm.dbPassword());
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_khxx").toInt(), 1);
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_goods").toInt(), 2);
        QCOMPARE(QDir(set.dir.path()).entryList({"*.Dat", "*.part"}), QStringList{QFileInfo(file).fileName()});
    }

    void failedBackupThrows()
    {
        InUse set;
        const QString missing = set.dir.file("gone");
        QVERIFY_THROWS_EXCEPTION(DbError, backupBeforeClearing(set.db(), missing, kNow));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void clearings_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        QTest::newRow("keep basic") << int(ClearMode::KeepBasic) << kKeepBasic;
        QTest::newRow("keep goods") << int(ClearMode::KeepGoods) << kKeepGoods;
        QTest::newRow("keep partners") << int(ClearMode::KeepPartners) << kKeepPartners;
        QTest::newRow("everything") << int(ClearMode::All) << kBlank;
    }
    void clearings()
    {
        QFETCH(int, mode);
        QFETCH(QString, after);
        InUse set;
        QCOMPARE(set.summary(), kUntouched);
        clearAccountSet(set.db(), ClearMode(mode));
        QCOMPARE(set.summary(), after);
        // Operators keep their passwords unless everything is cleared.
        const QString adminPwd = set.value("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'");
        QCOMPARE(passwordIsEmpty(adminPwd), ClearMode(mode) == ClearMode::All);
    }

    void keepPartnersLeavesDefaultGoodsData()
    {
        InUse set;
        initDatabaseKeepPartners(set.db());
        QCOMPARE(set.value("SELECT group_concat(g_sn) FROM jxc_goods"), QStringLiteral("00000000"));
        QCOMPARE(set.value("SELECT group_concat(gc_name) FROM jxc_goodsclass"), QStringLiteral("所有类别,默认类别"));
        QCOMPARE(set.value("SELECT count(*) FROM jxc_goodslist"), QStringLiteral("0"));
        QCOMPARE(set.value("SELECT kh_name FROM jxc_khxx WHERE kh_sn='100002'"), QStringLiteral("东方商场"));
        QCOMPARE(set.value("SELECT count(*) FROM jxc_role"), QStringLiteral("2"));
    }

    void guideCompany_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"东风贸易有限公司", "晨溪公司", "", ""};
        QTest::newRow("empty full name keeps all") << QStringList{"   ", "新简称", "123", "路"} << false << before;
        QTest::newRow("trimmed, not sanitized")
            << QStringList{" A&B 公司 ", " AB ", " 0571-1234 ", " 西湖路1号 "} << true
            << QStringList{"A&B 公司", "AB", "0571-1234", "西湖路1号"};
        QTest::newRow("other fields may be empty") << QStringList{"一号店", "", "", ""} << true
                                                   << QStringList{"一号店", "", "", ""};
    }
    void guideCompany()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, written);
        QFETCH(QStringList, stored);
        InUse set;
        set.db().exec("INSERT INTO jxc_company (c_sn, c_name) VALUES ('100002', '第二行')");
        QCOMPARE(saveGuideCompany(set.db(), {fields[0], fields[1], fields[2], fields[3]}), written);
        const CompanyInfo c = readCompany(set.db());
        QCOMPARE((QStringList{c.name, c.jc, c.tele, c.address}), stored);
        QCOMPARE(set.value("SELECT c_name FROM jxc_company WHERE c_sn='100002'"), QStringLiteral("第二行"));
    }

    // ---------------------------------------------------------------- windows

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
        QCOMPARE(alone.findChildren<FakeWindow *>().size(), 1);
    }

    void clearKeepingBasicWithBackup()
    {
        Windows f;
        TF_Sjql w(f.dm);
        bool ran = false;
        whenModal([&] {
            QCOMPARE(w.windowTitle(), QStringLiteral("软件数据清理(系统初始化)"));
            QCOMPARE(w.pages->currentIndex(), 0);
            QVERIFY(w.rbGuide->isChecked());
            QVERIFY(w.rbKeepBasic->isChecked());
            w.rbManual->click();
            activate(&w);
            QTest::keyClick(&w, Qt::Key_F5);
            QCOMPARE(w.pages->currentIndex(), 1);
            QVERIFY(w.btnClear->isVisible());
            QVERIFY(!w.btnOK->isVisible());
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
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_jhd").toInt(), 1);
    }

    void clearAnswers_data()
    {
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("clear");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("informations");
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
            if (deleteAll)
                w.rbDeleteAll->click();
            f.box.answer(MsgBox::Answer(backup)).answer(MsgBox::Answer(clear));
            QTest::mouseClick(w.btnClear, Qt::LeftButton);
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
            AppPaths::setProgramDir(f.dir.file("gone"));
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
        f.g.rbFormal->click();
        f.next();
        QCOMPARE(f.g.currentPanel(), 2);
        QCOMPARE(f.g.tname->text(), QStringLiteral("东风贸易有限公司"));
        QCOMPARE(f.g.tjc->text(), QStringLiteral("晨溪公司"));
        f.g.tname->setText(" 南风贸易 ");
        f.g.ttele->setText("0571-1234");
        f.next();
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
        QCOMPARE(f.box.questions(), (QStringList{"您确定不清除任何数据，准备进行下一步吗？",
                                                 "您确定不清除任何数据，准备进行下一步吗？"}));

        // Basic data windows, without a rights check.
        loginState().roleSn = "999999";
        for (QPushButton *b : {f.g.btnAdmin, f.g.btnGhs, f.g.btnKh, f.g.btnSp})
            QTest::mouseClick(b, Qt::LeftButton);
        for (const char *cls : {"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Spxxgl"})
            QCOMPARE(f.shown.value(cls), 1);
        QTest::mouseClick(f.g.btnXtcs, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"该功能尚未提供"});
        QCOMPARE(f.g.currentPanel(), 4);

        f.next();
        QCOMPARE(f.g.currentPanel(), 5);
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("完成"));
        QTest::mouseClick(f.g.btnPrev, Qt::LeftButton);
        QCOMPARE(f.g.currentPanel(), 4);
        f.next();
        f.next();
        QVERIFY(!f.g.isVisible());
        QCOMPARE(f.g.result(), int(QDialog::Accepted));
        QCOMPARE(f.count("jxc_jhd"), 1);

        // The next showing starts again at the first panel.
        f.g.show();
        QCOMPARE(f.g.currentPanel(), 1);
        QCOMPARE(f.g.btnNext->text(), QStringLiteral("确定"));
    }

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
        QCOMPARE(f.box.questions(), QStringList{"您确定要进行数据清理操做吗？"});
        QCOMPARE(f.g.currentPanel(), panel);
        QCOMPARE(f.summary(), after);
    }

    void guideBackupLink()
    {
        GuideWindow f;
        f.toPanel3();
        QCOMPARE(f.g.lblBackup->text().contains("对数据库进行备份"), true);
        Q_EMIT f.g.lblBackup->linkActivated("backup");
        QCOMPARE(f.shown.value("TF_Backup2"), 1);
        QCOMPARE(f.g.currentPanel(), 3);
    }

    void screenshots()
    {
        ChangeSkin("iMaginary");
        {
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

QTEST_MAIN(TstSjql)
#include "tst_sjql_windows.moc"
