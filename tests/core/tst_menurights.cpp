// The rules behind the main window: rights dispatch, backups, skins.
#include "core/system/backupLogic.h"
#include "core/dbObjects.h"
#include "core/menuRights.h"
#include "core/topbar/mrytLogic.h"
#include "core/topbar/skinLogic.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using namespace jxc;

namespace {

// Rights strings per group, read as the rights check reads them.
RightChecker rightsOf(const QMap<QString, QString> &strings)
{
    return [strings](const QString &group, int pos) {
        const QString s = strings.value(group);
        return pos >= 1 && pos <= s.size() && s.at(pos - 1) == QLatin1Char('1');
    };
}

const WindowAvailable everyWindow = [](const QString &) { return true; };

// A new account set in memory.
void newAccountSet(Database &db)
{
    db.openMemory();
    initDatabase(db);
}

qint64 shownId(const std::optional<Tip> &tip)
{
    return tip ? tip->id : -1;
}

} // namespace

class TstMainLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decision_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariantMap>("rights");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result"); // window class, or the message

        const QString all(32, QLatin1Char('1'));
        const QVariantMap admin{{"cggl", all}, {"xsgl", all}, {"kcgl", all},
                                {"tjgl", all}, {"wlzk", all}, {"qtcz", all}};
        QTest::newRow("admin opens purchase") << "btn_Menu1_Btn1" << admin << int(MenuDecision::Open) << "TF_Cgjh";
        QTest::newRow("admin opens year-end") << "btn_Menu6_BtnC" << admin << int(MenuDecision::Open) << "TF_Nzjs";
        QTest::newRow("approval right alone opens receipts")
            << "btn_Menu1_Btn1" << QVariantMap{{"cggl", "0100"}} << int(MenuDecision::Open) << "TF_Cgjh";
        QTest::newRow("no return right")
            << "btn_Menu1_Btn2" << QVariantMap{{"cggl", "0100"}} << int(MenuDecision::Refused)
            << "您没有权限进行采购退货！";
        QTest::newRow("second position of a pair")
            << "btn_Menu2_Btn2" << QVariantMap{{"xsgl", "00000001"}} << int(MenuDecision::Open) << "TF_Bmth";
        QTest::newRow("rights string too short")
            << "btn_Menu6_BtnC" << QVariantMap{{"qtcz", "11111111111"}} << int(MenuDecision::Refused)
            << "您没有权限进行年终结算！";
        QTest::newRow("stock picture without the stock query right")
            << "img_Menu1_Cangku" << QVariantMap{{"cggl", "00000000001"}} << int(MenuDecision::Refused)
            << "您没有权限进行商品库存查询！";
        QTest::newRow("stock picture with both rights")
            << "img_Menu1_Cangku" << QVariantMap{{"cggl", "00000000001"}, {"kcgl", "001"}}
            << int(MenuDecision::Open) << "TF_Kccx";
        QTest::newRow("stock picture needs its own position too")
            << "img_Menu8_Cangku" << QVariantMap{{"wlzk", "111111"}, {"kcgl", "001"}}
            << int(MenuDecision::Refused) << "您没有权限进行商品库存查询！";
        QTest::newRow("stock panel's picture needs only the query right")
            << "img_Menu3_Cangku" << QVariantMap{{"kcgl", "001"}} << int(MenuDecision::Open) << "TF_Kccx";
        QTest::newRow("no role at all")
            << "btn_Menu4_Btn6" << QVariantMap{} << int(MenuDecision::Refused) << "您没有权限进行销售毛利统计！";
    }

    void decision()
    {
        QFETCH(QString, button);
        QFETCH(QVariantMap, rights);
        QFETCH(int, kind);
        QFETCH(QString, result);
        QMap<QString, QString> strings;
        for (auto it = rights.cbegin(); it != rights.cend(); ++it)
            strings.insert(it.key(), it.value().toString());
        const MenuFunction *fn = findMenuFunction(button);
        QVERIFY(fn);
        const MenuDecision d = decideMenuFunction(*fn, rightsOf(strings), everyWindow);
        QCOMPARE(int(d.kind), kind);
        QCOMPARE(d.kind == MenuDecision::Open ? d.windowClass : d.message, result);
    }

    void missingWindowIsNotProvidedAfterTheRightsCheck()
    {
        const MenuFunction *fn = findMenuFunction("btn_Menu1_Btn2");
        const WindowAvailable none = [](const QString &) { return false; };
        MenuDecision d = decideMenuFunction(*fn, rightsOf({{"cggl", "0011"}}), none);
        QCOMPARE(int(d.kind), int(MenuDecision::NotProvided));
        QCOMPARE(d.message, QStringLiteral("该功能尚未提供"));
        // Without the right, the refusal comes first.
        d = decideMenuFunction(*fn, rightsOf({}), none);
        QCOMPARE(d.message, QStringLiteral("您没有权限进行采购退货！"));
    }

    void deliveryWindowsGetTheirCaption()
    {
        const RightChecker all = [](const QString &, int) { return true; };
        const MenuDecision a = decideMenuFunction(*findMenuFunction("btn_Menu4_Btn4"), all, everyWindow);
        const MenuDecision b = decideMenuFunction(*findMenuFunction("btn_Menu4_Btn5"), all, everyWindow);
        QCOMPARE(a.windowClass, QStringLiteral("TF_Fhdzd"));
        QCOMPARE(b.windowClass, QStringLiteral("TF_Fhdzd"));
        QCOMPARE(a.windowCaption, QStringLiteral("发货对帐单"));
        QCOMPARE(b.windowCaption, QStringLiteral("发货成本统计"));
    }

    void backupFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("file");
        QTest::newRow("afternoon") << "/srv/bak" << QDateTime(QDate(2014, 7, 6), QTime(15, 30, 45))
                                   << "/srv/bak/默认帐套14_07_06_15_30_45.DAT";
        QTest::newRow("folder with slash") << "/srv/bak/" << QDateTime(QDate(2014, 7, 6), QTime(15, 30, 45))
                                           << "/srv/bak/默认帐套14_07_06_15_30_45.DAT";
        QTest::newRow("early morning, two digits each") << "/b" << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))
                                                        << "/b/默认帐套09_01_02_03_04_05.DAT";
    }

    void backupFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QDateTime, when);
        QFETCH(QString, file);
        QCOMPARE(jxc::backupFileName(folder, QStringLiteral("默认帐套"), when), file);
    }

    void backupFileNameStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("slash") << "甲/乙" << "甲／乙14_07_06_15_30_45.DAT";
        QTest::newRow("two slashes") << "a/b/c" << "a／b／c14_07_06_15_30_45.DAT";
        QTest::newRow("leading slash") << "/etc" << "／etc14_07_06_15_30_45.DAT";
    }

    void backupFileNameStaysInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        test::TempProgramDir dir;
        QDir().mkpath(dir.file("bak"));
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        db.exec("CREATE TABLE t(x)");
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        const BackupResult r = backupAccountSet(db, dir.file("bak"), name, when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QCOMPARE(r.file, dir.file("bak/" + file));
        QCOMPARE(QDir(dir.file("bak")).entryList(QDir::Files), QStringList{file});
    }

    void backupCopiesAConsistentKeyedFile()
    {
        test::TempProgramDir dir;
        QDir().mkpath(dir.file("bak"));
        Database db;
        db.open(dir.file("set.db"), QStringLiteral("k3y"), true);
        db.exec("CREATE TABLE t(x)");
        db.exec("INSERT INTO t VALUES(1),(2)");
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        const QString expected = dir.file("bak/默认帐套14_07_06_15_30_45.DAT");
        // A file of that name is replaced.
        QFile old(expected);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a database");
        old.close();

        const BackupResult r = backupAccountSet(db, dir.file("bak"), QStringLiteral("默认帐套"), when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QCOMPARE(r.file, expected);
        Database copy;
        copy.open(expected, QStringLiteral("k3y"));
        QCOMPARE(copy.scalar("SELECT sum(x) FROM t").toInt(), 3);
        QCOMPARE(QDir(dir.file("bak")).entryList(QDir::Files), QStringList{"默认帐套14_07_06_15_30_45.DAT"});
    }

    void backupWithoutFolderOrToAMissingOne()
    {
        test::TempProgramDir dir;
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        QCOMPARE(int(backupAccountSet(db, QString(), "默认帐套", when).kind), int(BackupResult::Skipped));
        const BackupResult r = backupAccountSet(db, dir.file("nowhere"), "默认帐套", when);
        QCOMPARE(int(r.kind), int(BackupResult::Failed));
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!QFile::exists(dir.file("nowhere")));
    }

    void tipsOnANewAccountSet()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        // The first tip keeps its old date, so the showings alternate after it.
        QCOMPARE(shownId(startTip(db, today)), 2);
        QCOMPARE(shownId(startTip(db, today)), 3);
        QCOMPARE(shownId(startTip(db, today)), 2);
        QCOMPARE(db.scalar("SELECT mr_rq FROM jxc_mryt WHERE id=1").toString(), QStringLiteral("2011-1-1"));
        QCOMPARE(db.scalar("SELECT group_concat(id) FROM jxc_mryt WHERE mr_state='1'").toString(), QStringLiteral("2"));
        QCOMPARE(db.scalar("SELECT mr_rq FROM jxc_mryt WHERE id=2").toString(), QStringLiteral("2014-07-06"));
        const std::optional<Tip> t = startTip(db, today);
        QCOMPARE(t->text, db.scalar("SELECT mr_ts FROM jxc_mryt WHERE id=?", {t->id}).toString());
    }

    void pagingWrapsRoundAndMarksTheTip()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        qint64 id = shownId(startTip(db, today));
        QCOMPARE(id, 2);
        QList<qint64> seen;
        for (int i = 0; i < 3; ++i)
            seen << (id = shownId(prevTip(db, id, today)));
        QCOMPARE(seen, QList<qint64>({1, 6, 5}));
        seen.clear();
        for (int i = 0; i < 3; ++i)
            seen << (id = shownId(nextTip(db, id, today)));
        QCOMPARE(seen, QList<qint64>({6, 1, 2}));
        QCOMPARE(db.scalar("SELECT group_concat(id) FROM jxc_mryt WHERE mr_state='1'").toString(), QStringLiteral("2"));
        // Paged to the first tip: the next opening that day shows the lowest
        // waiting tip, which was shown today.
        QCOMPARE(shownId(prevTip(db, 2, today)), 1);
        QCOMPARE(shownId(startTip(db, today)), 2);
        // A tip dated today comes first; on a later day the one after it.
        QCOMPARE(shownId(startTip(db, today.addDays(1))), 3);
    }

    void tipsWithFewRows()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        db.exec("DELETE FROM jxc_mryt WHERE id>1");
        QCOMPARE(shownId(startTip(db, today)), 1); // no second tip: the smallest id
        QCOMPARE(shownId(nextTip(db, 1, today)), 1);
        db.exec("DELETE FROM jxc_mryt");
        QVERIFY(!startTip(db, today));
        QVERIFY(!nextTip(db, 0, today));
    }

    void showTipsAtStartIsStored()
    {
        Database db;
        newAccountSet(db);
        storeShowTipsAtStart(db, false);
        QCOMPARE(db.scalar("SELECT cs_mryt FROM jxc_xtcs").toInt(), 0);
        storeShowTipsAtStart(db, true);
        QCOMPARE(db.scalar("SELECT cs_mryt FROM jxc_xtcs").toInt(), 1);
    }

    void operatorSkins()
    {
        Database db;
        newAccountSet(db);
        QCOMPARE(firstSkinName(db), QStringLiteral("iMaginary"));
        QCOMPARE(operatorSkin(db, "admin"), QStringLiteral("iMaginary"));
        // An operator without a row gets one with the default skin.
        QCOMPARE(operatorSkin(db, "张三"), QStringLiteral("iMaginary"));
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_skin WHERE a_name='张三'").toInt(), 1);
        storeOperatorSkin(db, "张三", "Black");
        QCOMPARE(operatorSkin(db, "张三"), QStringLiteral("Black"));
        QCOMPARE(operatorSkin(db, "admin"), QStringLiteral("iMaginary"));
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_skin WHERE a_name='张三'").toInt(), 1);
    }

    void backupFollowsTheSettingsRow()
    {
        test::TempProgramDir dir;
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        initDatabase(db);
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        // No settings row: nothing happens.
        QCOMPARE(int(backupDatabase(db, "默认帐套", when).kind), int(BackupResult::Skipped));
        QDir().mkpath(dir.file("bak"));
        db.exec("INSERT INTO jxc_backup(back_auto,back_sj,back_path,back_exit) VALUES(1,2,?,1)", {dir.file("bak")});
        const BackupResult r = backupDatabase(db, "默认帐套", when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QVERIFY(QFile::exists(dir.file("bak/默认帐套14_07_06_15_30_45.DAT")));
    }

    void skinFilesAreLookedUpByPlainName()
    {
        test::TempProgramDir dir;
        QDir().mkpath(dir.file("skinfiles"));
        QFile f(dir.file("skinfiles/Foggy.qss"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: gray; }");
        f.close();
        QFile outside(dir.file("evil.qss"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();

        QCOMPARE(skinFile("Foggy"), dir.file("skinfiles/Foggy.qss"));
        QCOMPARE(skinStyleSheet("Foggy"), QStringLiteral("QWidget { color: gray; }"));
        QCOMPARE(skinFile("Lilian"), QString()); // no file: the skin's own colours
        QVERIFY(skinStyleSheet("Lilian").startsWith(QStringLiteral("/* Lilian */")));
        QCOMPARE(skinStyleSheet("NoSuchSkin"), QString()); // no skin: the platform's look
        QCOMPARE(skinFile("../evil"), QString());
        QCOMPARE(skinFile(""), QString());
    }

    // Each of the offered skins, the default among them, has a look of its own
    // made from the one template: no two alike, no colour left unfilled.
    void everyOfferedSkinHasItsOwnLook()
    {
        test::TempProgramDir dir; // no skin files: every look comes from the template
        QCOMPARE(skinNames().size(), 45);
        QVERIFY(skinNames().contains(defaultSkinName()));
        QSet<QString> sheets;
        for (const QString &name : skinNames()) {
            const QString sheet = skinStyleSheet(name);
            QVERIFY2(sheet.contains(QStringLiteral("QPushButton:disabled")), qPrintable(name));
            QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(name));
            sheets.insert(sheet.section(QLatin1Char('\n'), 1)); // without the name line
        }
        QCOMPARE(sheets.size(), skinNames().size());
    }
};

QTEST_GUILESS_MAIN(TstMainLogic)
#include "tst_menurights.moc"
