// The backup of the current account set: the backup file's name and folder, a
// consistent copy under the set's key, and the timed backup's settings row.
#include "core/system/backupLogic.h"
#include "core/dbObjects.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace jxc;

// Backs up small databases in a temporary folder and checks the resulting file: its name, its
// place, its content and that nothing else is left beside it. backupFileName builds the path,
// backupAccountSet writes the copy into a given folder, and backupDatabase takes that folder from
// the settings row. The time is passed in as a fixed value, so the expected names can be written
// out in full. The result tells apart a finished, a skipped and a failed backup, and a failed one
// carries an error text.
class TstBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("file");
        // The time follows the set's name directly, as year, month, day, hour, minute and second
        // with two digits each and the hour counted to 24: 15:30:45 on 6 July 2014 gives
        // 14_07_06_15_30_45.
        QTest::newRow("afternoon") << "/srv/bak" << QDateTime(QDate(2014, 7, 6), QTime(15, 30, 45))
                                   << "/srv/bak/默认帐套14_07_06_15_30_45.DAT";
        // A slash already at the end of the folder is not doubled.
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
        // The qualifier is needed: this slot has the same name as the function, and a plain call
        // would find the slot.
        QCOMPARE(jxc::backupFileName(folder, QStringLiteral("默认帐套"), when), file);
    }

    void backupFileNameStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // A slash in the set's name would be read as a folder, so it becomes the full-width ／,
        // which is an ordinary character in a file name.
        QTest::newRow("slash") << "甲/乙" << "甲／乙14_07_06_15_30_45.DAT";
        QTest::newRow("two slashes") << "a/b/c" << "a／b／c14_07_06_15_30_45.DAT";
        QTest::newRow("leading slash") << "/etc" << "／etc14_07_06_15_30_45.DAT";
    }

    void backupFileNameStaysInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        test::TempProgramDir dir;
        // The folder is made first because the backup does not create a missing one.
        QDir().mkpath(dir.file("bak"));
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        db.exec("CREATE TABLE t(x)");
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        const BackupResult r = backupAccountSet(db, dir.file("bak"), name, when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QCOMPARE(r.file, dir.file("bak/" + file));
        // The listing covers just this folder, so it shows both that the file landed here and that
        // no temporary file remained.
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
        // Closed before the backup, so the old content is on disk and no handle is open when the
        // file is replaced.
        old.close();

        const BackupResult r = backupAccountSet(db, dir.file("bak"), QStringLiteral("默认帐套"), when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QCOMPARE(r.file, expected);
        Database copy;
        // The copy opens with the set's own key, so the backup is encrypted like the original and
        // needs no other key.
        copy.open(expected, QStringLiteral("k3y"));
        // 1 + 2 = 3: both rows arrived in the copy.
        QCOMPARE(copy.scalar("SELECT sum(x) FROM t").toInt(), 3);
        QCOMPARE(QDir(dir.file("bak")).entryList(QDir::Files), QStringList{"默认帐套14_07_06_15_30_45.DAT"});
    }

    void backupWithoutFolderOrToAMissingOne()
    {
        test::TempProgramDir dir;
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        // No folder given means that no backup is wanted, which is reported as skipped and not as
        // a failure.
        QCOMPARE(int(backupAccountSet(db, QString(), "默认帐套", when).kind), int(BackupResult::Skipped));
        const BackupResult r = backupAccountSet(db, dir.file("nowhere"), "默认帐套", when);
        QCOMPARE(int(r.kind), int(BackupResult::Failed));
        QVERIFY(!r.error.isEmpty());
        // A failed backup does not leave the missing folder behind, so a mistyped path is not
        // quietly created.
        QVERIFY(!QFile::exists(dir.file("nowhere")));
    }

    void backupFollowsTheSettingsRow()
    {
        test::TempProgramDir dir;
        Database db;
        db.open(dir.file("set.db"), QString(), true);
        // Creates the program's tables, among them the jxc_backup table read by backupDatabase.
        initDatabase(db);
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        // No settings row: nothing happens.
        QCOMPARE(int(backupDatabase(db, "默认帐套", when).kind), int(BackupResult::Skipped));
        QDir().mkpath(dir.file("bak"));
        // back_path is the folder the backup goes to; with this row in place the same call that
        // was skipped above now writes the file.
        db.exec("INSERT INTO jxc_backup(back_auto,back_sj,back_path,back_exit) VALUES(1,2,?,1)", {dir.file("bak")});
        const BackupResult r = backupDatabase(db, "默认帐套", when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QVERIFY(QFile::exists(dir.file("bak/默认帐套14_07_06_15_30_45.DAT")));
    }
};

// These tests open no window, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
