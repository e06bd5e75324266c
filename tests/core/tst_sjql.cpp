// Data clearing: the backup before it, the clearings and the guide's company details.
#include "core/Comm.h"
#include "core/system/sjqlLogic.h"
#include "tests/core/sjqlFixture.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace jxc;
using namespace jxc::test;

// Checks the data clearing logic by calling its functions directly on an account set, without
// opening a window. Each test, and each row of a table, builds its own InUse, so one clearing
// cannot change what the next one starts from. Backups are made with the fixed time kNow, which
// makes the file name predictable. Clearings are judged by comparing the text of summary() with
// the expected constant, and the guide's company details are written with saveGuideCompany and
// read back with readCompany.
class TstSjql : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupFileName()
    {
        QCOMPARE(clearingBackupFile("/opt/jxc", kNow), QStringLiteral("/opt/jxc/系统数据库24_03_05_07_08_09.Dat"));
        // Every part of the time has two digits, the year included, so 2031 becomes 31. The folder
        // ends in a slash here and must not get a second one.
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
        // The time is again kNow, so the name is the same and the older file has to give way. The
        // single jxc_khxx row counted below proves that the file holds the state after the DELETE.
        QCOMPARE(backupBeforeClearing(set.db(), set.dir.path(), kNow), file);
        Database copy;
        // The copy opens with the password of the account set it was made from.
        copy.open(file, set.dm.dbPassword());
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_khxx").toInt(), 1);
        QCOMPARE(copy.scalar("SELECT count(*) FROM jxc_goods").toInt(), 2);
        // Both patterns are listed so that a leftover .part file would show up as a second entry.
        QCOMPARE(QDir(set.dir.path()).entryList({"*.Dat", "*.part"}), QStringList{QFileInfo(file).fileName()});
    }

    void failedBackupThrows()
    {
        InUse set;
        const QString missing = set.dir.file("gone");
        QVERIFY_THROWS_EXCEPTION(DbError, backupBeforeClearing(set.db(), missing, kNow));
        // The failed call must not create the missing folder on its way to the exception.
        QVERIFY(!QFileInfo::exists(missing));
    }

    void clearings_data()
    {
        // The mode passes through the table as an int and is cast back to ClearMode in
        // clearings().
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
        // Checking the starting state first makes a changed fixture fail here and not look like a
        // wrong clearing.
        QCOMPARE(set.summary(), kUntouched);
        clearAccountSet(set.db(), ClearMode(mode));
        QCOMPARE(set.summary(), after);
        // Operators keep their passwords unless everything is cleared.
        const QString adminPwd = set.value("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'");
        // Comparing two booleans tests both directions: the password must be empty after All and
        // must not be empty after the other three modes.
        QCOMPARE(passwordIsEmpty(adminPwd), ClearMode(mode) == ClearMode::All);
    }

    // The goods tables do not end up empty: goods 00000000 and two classes are there afterwards,
    // while partner 100002 and both roles survive.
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
        // The four fields are full name, short name, telephone and address, in the order of the
        // stored list. An empty refusal means that the call was accepted.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("settingsRight"); // the role holds 系统设置, where the details are kept
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"东风贸易有限公司", "晨溪公司", "", ""};
        const QString noRight = QStringLiteral("您没有权限进行系统设置！");
        // A name of three spaces is empty once trimmed. Nothing is saved then, not even the other
        // three fields, and no refusal is given.
        QTest::newRow("empty full name keeps all") << QStringList{"   ", "新简称", "123", "路"} << true << QString()
                                                   << before;
        QTest::newRow("trimmed, not sanitized")
            << QStringList{" A&B 公司 ", " AB ", " 0571-1234 ", " 西湖路1号 "} << true << QString()
            << QStringList{"A&B 公司", "AB", "0571-1234", "西湖路1号"};
        QTest::newRow("other fields may be empty") << QStringList{"一号店", "", "", ""} << true << QString()
                                                   << QStringList{"一号店", "", "", ""};
        QTest::newRow("a change without the right is refused")
            << QStringList{"一号店", "晨溪公司", "", ""} << false << noRight << before;
        // The comparison with the stored row ignores outer spaces, so these fields count as
        // unchanged and need no right.
        QTest::newRow("the stored details pass without the right")
            << QStringList{" 东风贸易有限公司", "晨溪公司 ", "", ""} << false << QString() << before;
        QTest::newRow("an empty full name passes without the right") << QStringList{"", "新简称", "", ""} << false
                                                                     << QString() << before;
    }
    void guideCompany()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, settingsRight);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        InUse set;
        // This has no WHERE, so it must run before the second row is inserted.
        set.db().exec("UPDATE jxc_company SET c_jc='晨溪公司', c_tele='', c_address=''");
        // The second row is there to show that saving changes the first one alone; the last check
        // reads it back.
        set.db().exec("INSERT INTO jxc_company (c_sn, c_name) VALUES ('100002', '第二行')");
        // The built-in role holds every right; the stock keeper's none.
        const QString role =
            settingsRight ? QStringLiteral("100001") : set.value("SELECT r_sn FROM jxc_role WHERE r_name='仓管'");
        QCOMPARE(saveGuideCompany(set.db(), {fields[0], fields[1], fields[2], fields[3]}, role), refusal);
        const CompanyInfo c = readCompany(set.db());
        QCOMPARE((QStringList{c.name, c.jc, c.tele, c.address}), stored);
        QCOMPARE(set.value("SELECT c_name FROM jxc_company WHERE c_sn='100002'"), QStringLiteral("第二行"));
    }
};

QTEST_MAIN(TstSjql)
#include "tst_sjql.moc"
