// Account sets and their files: create, change, delete, the default rule, backup of a set
// that is not connected, the backup settings row, and restoring a set from a backup file.
#include "accounts/nzjsLogic.h"
#include "core/Comm.h"
#include "core/system/backupLogic.h"
#include "core/dataModule.h"
#include "core/dbFiles.h"
#include "core/system/sjqlLogic.h"
#include "core/system/ztglLogic.h"
#include "documents/invariants.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace jxc;

namespace {

const QString kKey = QStringLiteral("k3y");

// A program folder whose files are keyed, with the built-in set connected and the
// catalogue open.
struct Installation {
    test::TempProgramDir dir;
    struct Files {
        explicit Files(const test::TempProgramDir &d) { test::copyBuiltInFiles(d, kKey); }
    } files{dir};
    TF_DataModule dm{kKey};
    Installation() { dm.connectZT(); }
    Database &zt() { return dm.ADOConnZT(); }
    QString ztValue(const QString &sql, const Params &params = {}) { return dm.getSqlValueZT(sql, params); }
    QString dataFile(const QString &name) { return dir.file(QStringLiteral("data/") + name); }
    // A marker row in the unit table of an account-set file.
    static void mark(Database &db, const QString &name)
    {
        db.exec("INSERT INTO jxc_dw(dw_sn, dw_name) VALUES('9001', ?)", {name});
    }
    static QString marker(Database &db)
    {
        return db.scalar("SELECT dw_name FROM jxc_dw WHERE dw_sn='9001'").toString();
    }
    QString markerOf(const QString &dbName)
    {
        Database db;
        db.open(dataFile(dbName), kKey);
        return marker(db);
    }
    QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString create(const QString &name, const QString &note = QString())
    {
        QString sn;
        const QString refusal = createAccountSet(dm, name, note, &sn);
        if (!refusal.isEmpty())
            qWarning() << refusal;
        return sn;
    }
};

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A rollback journal of `file` as a process cut off in the middle of a large write leaves
// it: the old content of the pages it had begun to overwrite. Returned as bytes, the file
// itself is left unchanged.
QByteArray hotJournalOf(const QString &file)
{
    Database db;
    db.open(file, kKey);
    db.exec("PRAGMA cache_size=10");
    db.exec("BEGIN");
    // Enough changed pages that the cache spills and the journal is synced with its records.
    for (int i = 0; i < 400; ++i)
        db.exec("INSERT INTO jxc_goodslist(gl_djh, g_xlh) VALUES('JOURNAL', ?)", {QString(300, QChar('x'))});
    db.exec("UPDATE jxc_dw SET dw_name='half-written' WHERE dw_sn='9001'");
    QFile j(journalOf(file));
    QByteArray bytes = j.open(QIODevice::ReadOnly) ? j.readAll() : QByteArray();
    db.exec("ROLLBACK");
    return bytes;
}

QString integrityOf(const QString &file)
{
    Database db;
    db.open(file, kKey);
    return db.scalar("PRAGMA integrity_check").toString();
}

} // namespace

class TstAccountSets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two new sets after the built-in one: numbers 100002 and 100003, their own files,
    // each a keyed copy of the built-in set with the data it holds at that moment.
    void createCopiesTheBuiltInSet()
    {
        Installation in;
        Installation::mark(in.dm.ADOConn(), "before");
        QCOMPARE(in.create("  分公司, 一  ", " 2014年 "), QStringLiteral("100002"));
        in.dm.ADOConn().exec("UPDATE jxc_dw SET dw_name='later' WHERE dw_sn='9001'");
        QCOMPARE(in.create("门市"), QStringLiteral("100003"));

        const ResultSet rs = in.zt().query(
            "SELECT zt_sn, zt_name, zt_note, zt_dbname, zt_dbpwd, zt_default, zt_forbid FROM jxc_xtzt ORDER BY id");
        QCOMPARE(rs.rowCount(), 3);
        QCOMPARE(rs.text(1, "zt_name"), safeSqlName("分公司, 一"));
        QVERIFY(rs.text(1, "zt_name") != QStringLiteral("分公司, 一")); // sanitized
        QCOMPARE(rs.text(1, "zt_note"), QStringLiteral("2014年"));
        QCOMPARE(rs.text(1, "zt_dbname"), QStringLiteral("jxc_100002.mdb"));
        QCOMPARE(rs.text(2, "zt_dbname"), QStringLiteral("jxc_100003.mdb"));
        for (int r = 1; r <= 2; ++r) {
            QCOMPARE(rs.text(r, "zt_dbpwd"), QString());
            QCOMPARE(rs.value(r, "zt_default").toInt(), 0);
            QCOMPARE(rs.value(r, "zt_forbid").toInt(), 0);
        }
        // Copies with the data of their moment.
        QCOMPARE(in.markerOf("jxc_100002.mdb"), QStringLiteral("before"));
        QCOMPARE(in.markerOf("jxc_100003.mdb"), QStringLiteral("later"));
        QVERIFY(!QFile::exists(in.dataFile("jxc_100002.mdb.part")));
        // Plain files would open without the key; these do not.
        Database plain;
        QVERIFY_THROWS_EXCEPTION(DbError, plain.open(in.dataFile("jxc_100002.mdb"), QString()));
    }

    void createRefusesAnEmptyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void createRefusesAnEmptyName()
    {
        QFETCH(QString, name);
        Installation in;
        QString sn;
        QCOMPARE(createAccountSet(in.dm, name, "备注", &sn), QStringLiteral("帐套名称必须填写！"));
        QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(in.dataFile("jxc_100002.mdb")));
        QVERIFY(sn.isEmpty());
    }

    // A file that cannot be written: the catalogue does not list the set.
    void createWhoseFileCannotBeMadeListsNothing()
    {
        Installation in;
        QVERIFY(QDir().mkpath(in.dataFile("jxc_100002.mdb/inside")));
        QVERIFY_THROWS_EXCEPTION(DbError, createAccountSet(in.dm, "分公司", QString()));
        QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(in.dataFile("jxc_100002.mdb.part")));
    }

    void modify_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedNote");
        QTest::newRow("new set") << "100002" << " 总店'A " << "" << safeSqlName("总店'A") << "新备注";
        QTest::newRow("built-in keeps its name") << "100001" << "改名" << "" << "默认帐套" << "";
        QTest::newRow("empty name") << "100002" << "  " << "帐套名称必须填写！" << "分公司" << "旧备注";
    }
    void modify()
    {
        QFETCH(QString, sn);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QFETCH(QString, storedName);
        QFETCH(QString, storedNote);
        Installation in;
        in.create("分公司", "旧备注");
        QCOMPARE(modifyAccountSet(in.zt(), sn, name, " 新备注 "), refusal);
        QCOMPARE(in.ztValue("SELECT zt_name FROM jxc_xtzt WHERE zt_sn=?", {sn}), storedName);
        QCOMPARE(in.ztValue("SELECT zt_note FROM jxc_xtzt WHERE zt_sn=?", {sn}), storedNote);
    }

    void defaultRule()
    {
        Installation in;
        in.create("分公司");
        // Another set carries the flag: nothing changes.
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=(zt_sn='100002')");
        applyDefaultRule(in.zt());
        QCOMPARE(in.ztValue("SELECT group_concat(zt_sn) FROM jxc_xtzt WHERE zt_default<>0"), QStringLiteral("100002"));
        // No set carries it: the built-in one gets it.
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=0");
        applyDefaultRule(in.zt());
        QCOMPARE(in.ztValue("SELECT group_concat(zt_sn) FROM jxc_xtzt WHERE zt_default<>0"), QStringLiteral("100001"));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("defaultSn");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("default set") << "100002" << "100002" << "jxc.mdb" << "默认帐套不能删除！";
        QTest::newRow("built-in set") << "100001" << "100003" << "jxc.mdb" << "系统内置帐套不能删除！";
        QTest::newRow("set in use")
            << "100002" << "100001" << "jxc_100002.mdb" << "该帐套为当前正在使用帐套，不能删除！";
        QTest::newRow("free set") << "100003" << "100001" << "jxc_100002.mdb" << "";
    }
    void deleteRefusals()
    {
        QFETCH(QString, sn);
        QFETCH(QString, defaultSn);
        QFETCH(QString, inUse);
        QFETCH(QString, refusal);
        Installation in;
        in.create("分公司");
        in.create("门市");
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=(zt_sn=?)", {defaultSn});
        QCOMPARE(deleteRefusal(in.zt(), sn, inUse), refusal);
    }

    // Deleting a free set removes its row and its file; the login list no longer has it.
    void deleteRemovesRowAndFile()
    {
        Installation in;
        in.create("分公司");
        in.create("门市");
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=0");
        deleteAccountSet(in.zt(), "100002");
        QCOMPARE(in.ztValue("SELECT group_concat(zt_sn) FROM jxc_xtzt"), QStringLiteral("100001,100003"));
        QVERIFY(!QFile::exists(in.dataFile("jxc_100002.mdb")));
        QVERIFY(!QFile::exists(in.dataFile("jxc_100002.mdb.deleted")));
        QVERIFY(QFile::exists(in.dataFile("jxc_100003.mdb")));
        // The default rule ran with the deletion.
        QCOMPARE(in.ztValue("SELECT zt_sn FROM jxc_xtzt WHERE zt_default<>0"), QStringLiteral("100001"));
        // A set whose file is already gone is still deleted.
        QVERIFY(QFile::remove(in.dataFile("jxc_100003.mdb")));
        deleteAccountSet(in.zt(), "100003");
        QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt"), QStringLiteral("1"));
    }

    // Every action on a whole set (clearing it, settling a year, restoring it, deleting it)
    // needs the set alone: while another copy of the program (a process of its own) has it
    // open, the action is refused in words and nothing of the set changes, neither its
    // catalogue row, nor its file, nor the rows that copy works on. Once that copy has
    // ended, the same action goes through, and a set this copy works on is shared again.
    void setOpenInAnotherCopy_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held"); // what the action answers while the other copy has the set
        QTest::addColumn<QString>("free"); // and after it ended
        const QString busy = QStringLiteral("帐套正被其他操作员使用，请稍后再试。");
        QTest::newRow("delete") << "delete" << busy + '|' + busy << "|";
        QTest::newRow("restore another set") << "restore" << busy + '|' + busy << "|";
        QTest::newRow("restore the connected set") << "restore connected" << busy << "";
        QTest::newRow("clearing keeping the basic data") << "clear keep basic" << busy << "";
        QTest::newRow("clearing keeping the goods") << "clear keep goods" << busy << "";
        QTest::newRow("clearing keeping the partners") << "clear keep partners" << busy << "";
        QTest::newRow("clearing everything") << "clear all" << busy << "";
        QTest::newRow("year-end settlement") << "settle" << busy << "";
    }
    void setOpenInAnotherCopy()
    {
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QString, free);
        Installation in;
        in.create("分公司");
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=0");
        const QString backup = in.dir.file("good.DAT");
        in.dm.ADOConn().backupTo(backup);
        const bool otherSet = action == QLatin1String("delete") || action == QLatin1String("restore");
        const QString dbName = otherSet ? QStringLiteral("jxc_100002.mdb") : QStringLiteral("jxc.mdb");
        // What the other copy works on: a unit, and a log line of the year a settlement closes.
        const auto work = [&](Database &db) {
            return Installation::marker(db) + '/'
                   + db.scalar("SELECT count(*) FROM jxc_log WHERE log_note='the other copy'").toString();
        };
        {
            Database set;
            set.open(in.dataFile(dbName), kKey);
            Installation::mark(set, "before");
            set.exec("INSERT INTO jxc_log(log_time, a_name, log_note) VALUES('2024-03-06 09:00:00', 'admin',"
                     " 'the other copy')");
        }
        const auto workOf = [&] {
            Database db;
            db.open(in.dataFile(dbName), kKey);
            return work(db);
        };
        const QMap<QString, ClearMode> clearings{{"clear keep basic", ClearMode::KeepBasic},
                                                 {"clear keep goods", ClearMode::KeepGoods},
                                                 {"clear keep partners", ClearMode::KeepPartners},
                                                 {"clear all", ClearMode::All}};
        const auto act = [&] {
            if (action == QLatin1String("delete"))
                return deleteRefusal(in.zt(), "100002", "jxc.mdb") + '|' + deleteAccountSet(in.zt(), "100002");
            if (action == QLatin1String("restore"))
                return jxc::restoreRefusal(*findAccountSet(in.zt(), "100002"), "jxc.mdb") + '|'
                       + restoreAccountSetFile(backup, in.dataFile(dbName), kKey);
            if (clearings.contains(action))
                return clearCurrentAccountSet(in.dm, clearings.value(action));
            if (action == QLatin1String("settle"))
                return settleCurrentYear(in.dm, 2024, "admin", QDate(2025, 1, 10));
            return restoreCurrentAccountSet(in.dm, backup);
        };

        QProcess other;
        other.start(QStringLiteral(JXC_SET_HOLDER), {in.dir.path(), kKey, dbName});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(other.readLine()).trimmed(), QStringLiteral("ready"));
        QCOMPARE(act(), held);
        QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt WHERE zt_sn='100002'"), QStringLiteral("1"));
        QCOMPARE(workOf(), QStringLiteral("before/1"));
        if (!otherSet)
            QCOMPARE(work(in.dm.ADOConn()), QStringLiteral("before/1"));

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(act(), free);
        if (action == QLatin1String("delete")) {
            QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt WHERE zt_sn='100002'"), QStringLiteral("0"));
            QVERIFY(!QFile::exists(in.dataFile(dbName)));
            return;
        }
        // Restored from the backup taken before the other copy's work, or cleared, or settled.
        QVERIFY(workOf().endsWith("/0"));
        if (otherSet)
            return;
        QVERIFY(work(in.dm.ADOConn()).endsWith("/0"));
        QCOMPARE(checkInvariants(in.dm.ADOConn()), QStringList());
        // This copy shares the set again: another copy opens it, and none may take it alone.
        QCOMPARE(fileUseRefusal(in.dataFile(dbName)), QStringLiteral("帐套正被其他操作员使用，请稍后再试。"));
        QProcess again;
        again.start(QStringLiteral(JXC_SET_HOLDER), {in.dir.path(), kKey, dbName});
        QVERIFY(again.waitForStarted());
        QVERIFY(again.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(again.readLine()).trimmed(), QStringLiteral("ready"));
        again.closeWriteChannel();
        QVERIFY(again.waitForFinished(30000));
    }

    // A catalogue row naming a file outside data/ is never deleted, copied or restored to.
    void fileNamesOutsideTheDataFolderAreRefused_data()
    {
        QTest::addColumn<QString>("dbName");
        QTest::newRow("parent folder") << "../victim.txt";
        QTest::newRow("absolute") << "/tmp/x.mdb";
        QTest::newRow("backslash") << "..\\x.mdb";
        QTest::newRow("empty") << "";
    }
    void fileNamesOutsideTheDataFolderAreRefused()
    {
        QFETCH(QString, dbName);
        Installation in;
        writeFile(in.dir.file("victim.txt"), "keep");
        in.zt().exec("INSERT INTO jxc_xtzt(zt_sn, zt_name, zt_dbname) VALUES('100009', 'x', ?)", {dbName});
        QVERIFY_THROWS_EXCEPTION(DbError, deleteAccountSet(in.zt(), "100009"));
        QCOMPARE(in.ztValue("SELECT count(*) FROM jxc_xtzt WHERE zt_sn='100009'"), QStringLiteral("1"));
        QVERIFY(QFile::exists(in.dir.file("victim.txt")));
    }

    void restoreRefusal_data()
    {
        QTest::addColumn<QString>("dbName");
        QTest::addColumn<bool>("refused");
        QTest::newRow("set in use") << "jxc.mdb" << true;
        QTest::newRow("another set") << "jxc_100002.mdb" << false;
    }
    void restoreRefusal()
    {
        QFETCH(QString, dbName);
        QFETCH(bool, refused);
        AccountSetRow set;
        set.dbName = dbName;
        QCOMPARE(jxc::restoreRefusal(set, "jxc.mdb"),
                 refused ? QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n"
                                          "打开“备份恢复数据”窗口进行恢复操作！")
                         : QString());
    }

    // A set that is not connected is backed up from its file, named after the set.
    void backupOfASetThatIsNotConnected()
    {
        Installation in;
        in.create("分公司");
        {
            Database db;
            db.open(in.dataFile("jxc_100002.mdb"), kKey);
            Installation::mark(db, "branch");
        }
        QVERIFY(QDir().mkpath(in.dir.file("bak")));
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        const AccountSetRow set = *findAccountSet(in.zt(), "100002");
        const BackupResult r = backupAccountSetFile(set, kKey, in.dir.file("bak"), when);
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QCOMPARE(r.file, in.dir.file("bak/分公司14_07_06_15_30_45.DAT"));
        Database copy;
        copy.open(r.file, kKey);
        QCOMPARE(Installation::marker(copy), QStringLiteral("branch"));

        // Its file gone: a failure, no backup file.
        QVERIFY(QFile::remove(in.dataFile("jxc_100002.mdb")));
        const BackupResult gone = backupAccountSetFile(set, kKey, in.dir.file("bak"), when.addSecs(1));
        QCOMPARE(int(gone.kind), int(BackupResult::Failed));
        QVERIFY(!QFile::exists(gone.file));
    }

    void backupSettings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::newRow("trimmed") << "  /srv/bak  " << "/srv/bak";
        QTest::newRow("128 characters") << "/" + QString(127, 'a') << "/" + QString(127, 'a');
        QTest::newRow("129 characters: not stored") << "/" + QString(128, 'a') << "";
        QTest::newRow("empty") << "" << "";
    }
    void backupSettings()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        test::AccountSet a;
        QVERIFY(!loadBackupSettings(a.db()).has_value());
        a.db().exec("INSERT INTO jxc_backup(back_auto, back_sj, back_path, back_exit) VALUES(0, 3, 'old', 0),"
                    " (0, 4, 'older', 0)");
        saveBackupSettings(a.db(), {true, 5, path, true});
        QCOMPARE(a.value("SELECT count(*) FROM jxc_backup"), QStringLiteral("1"));
        const std::optional<BackupSettings> s = loadBackupSettings(a.db());
        QVERIFY(s.has_value());
        QCOMPARE(s->path, stored);
        QVERIFY(s->autoBackup);
        QVERIFY(s->onExit);
        QCOMPARE(s->hours, 5);
    }

    // Only a file that opens with the installation's key as an account set serves.
    void accountSetFileCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("serves");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("text file") << "text" << false;
        QTest::newRow("empty file") << "empty" << false;
        QTest::newRow("other key") << "otherKey" << false;
        QTest::newRow("database of another kind") << "otherDb" << false;
        QTest::newRow("the catalogue") << "catalogue" << false;
        QTest::newRow("a backup of a set") << "backup" << true;
    }
    void accountSetFileCheck()
    {
        QFETCH(QString, kind);
        QFETCH(bool, serves);
        Installation in;
        QString file = in.dir.file("candidate.DAT");
        if (kind == "text")
            writeFile(file, "not a database at all");
        else if (kind == "empty")
            writeFile(file, QByteArray());
        else if (kind == "otherKey" || kind == "otherDb") {
            Database db;
            db.open(file, kind == "otherKey" ? QStringLiteral("other") : kKey, true);
            db.exec("CREATE TABLE t(x)");
            if (kind == "otherKey")
                for (const char *t : {"jxc_xtcs", "jxc_admin", "jxc_role", "jxc_goods", "jxc_backup"})
                    db.exec(QStringLiteral("CREATE TABLE %1(x)").arg(t));
        } else if (kind == "catalogue")
            file = in.dataFile("codeinfo.dll");
        else if (kind == "backup")
            in.dm.ADOConn().backupTo(file);
        Database db;
        const QString problem = openAccountSetFile(db, file, kKey);
        QCOMPARE(problem.isEmpty(), serves);
        QCOMPARE(db.isOpen(), serves);
    }

    // Restoring another set: a bad file leaves the set's file as it was; a backup
    // replaces it whole.
    void restoreAnotherSet()
    {
        Installation in;
        in.create("分公司");
        const QString target = in.dataFile("jxc_100002.mdb");
        const QByteArray before = in.bytes(target);
        const QString bad = in.dir.file("bad.DAT");
        writeFile(bad, "garbage");
        QVERIFY(!restoreAccountSetFile(bad, target, kKey).isEmpty());
        QCOMPARE(in.bytes(target), before);

        Installation::mark(in.dm.ADOConn(), "from the built-in set");
        const QString backup = in.dir.file("good.DAT");
        in.dm.ADOConn().backupTo(backup);
        QCOMPARE(restoreAccountSetFile(backup, target, kKey), QString());
        QCOMPARE(in.markerOf("jxc_100002.mdb"), QStringLiteral("from the built-in set"));
        QVERIFY(!QFile::exists(target + ".part"));
        // The catalogue is not touched.
        QCOMPARE(in.ztValue("SELECT group_concat(zt_sn || ':' || zt_name) FROM jxc_xtzt"),
                 QStringLiteral("100001:默认帐套,100002:分公司"));
    }

    // Restoring the connected set returns its data to the time of the backup and leaves
    // it connected; a bad file changes nothing and leaves it connected too.
    void restoreTheConnectedSet()
    {
        Installation in;
        Database &db = in.dm.ADOConn();
        Installation::mark(db, "at backup time");
        QVERIFY(QDir().mkpath(in.dir.file("bak")));
        const QDateTime when(QDate(2014, 7, 6), QTime(15, 30, 45));
        const BackupResult b = backupAccountSet(db, in.dir.file("bak"), "默认帐套", when);
        QCOMPARE(int(b.kind), int(BackupResult::Done));
        db.exec("UPDATE jxc_dw SET dw_name='changed later' WHERE dw_sn='9001'");

        const QString bad = in.dir.file("bad.DAT");
        writeFile(bad, "garbage");
        QVERIFY(!restoreCurrentAccountSet(in.dm, bad).isEmpty());
        QVERIFY(db.isOpen());
        QCOMPARE(Installation::marker(db), QStringLiteral("changed later"));
        QVERIFY(!restoreCurrentAccountSet(in.dm, in.dir.file("bak/none.DAT")).isEmpty());
        QVERIFY(db.isOpen());

        QCOMPARE(restoreCurrentAccountSet(in.dm, b.file), QString());
        QVERIFY(db.isOpen());
        QCOMPARE(in.dm.currentDbName(), QStringLiteral("jxc.mdb"));
        QCOMPARE(Installation::marker(db), QStringLiteral("at backup time"));
        QVERIFY(QFile::exists(b.file)); // the backup stays
        QStringList leftovers = QDir(in.dir.file("data")).entryList({"*.part"}, QDir::Files);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(',')));
        // Restoring from the set's own file keeps it as it is.
        QCOMPARE(restoreCurrentAccountSet(in.dm, in.dataFile("jxc.mdb")), QString());
        QCOMPARE(Installation::marker(db), QStringLiteral("at backup time"));
    }
    // A journal left beside a set's file (by a process cut off mid-write) is never replayed
    // into the file that replaces it: the restored set holds exactly the backup, whole, and no
    // journal stays behind; the same when the set's file is damaged and replaced as a file.
    void restoreNeverReplaysAStaleJournal_data()
    {
        QTest::addColumn<bool>("damagedTarget");
        QTest::newRow("set file whole") << false;
        QTest::newRow("set file damaged") << true;
    }
    void restoreNeverReplaysAStaleJournal()
    {
        QFETCH(bool, damagedTarget);
        Installation in;
        in.create("分公司");
        const QString dbName = QStringLiteral("jxc_100002.mdb");
        const QString target = in.dataFile(dbName);
        {
            Database db;
            db.open(target, kKey);
            Installation::mark(db, "old");
        }
        // The backup: another content, grown by many rows so its pages differ throughout.
        const QString backup = in.dir.file("good.DAT");
        {
            Database src;
            src.open(in.dataFile("jxc_100002.mdb"), kKey);
            src.backupTo(backup);
        }
        {
            Database b;
            b.open(backup, kKey);
            b.exec("UPDATE jxc_dw SET dw_name='restored' WHERE dw_sn='9001'");
            for (int i = 0; i < 300; ++i)
                b.exec("INSERT INTO jxc_goodslist(gl_djh, g_xlh) VALUES('RESTORED', ?)", {QString(200, QChar('r'))});
        }
        const QByteArray journal = hotJournalOf(target);
        QVERIFY(journal.size() > 4096);
        if (damagedTarget)
            writeFile(target, QByteArray(8192, 'z'));
        writeFile(journalOf(target), journal);
        QCOMPARE(restoreAccountSetFile(backup, target, kKey), QString());
        QVERIFY(!QFile::exists(journalOf(target)));
        QCOMPARE(integrityOf(target), QStringLiteral("ok"));
        QCOMPARE(in.markerOf(dbName), QStringLiteral("restored"));
        Database db;
        db.open(target, kKey);
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'RESTORED'").toInt(), 300);
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'JOURNAL'").toInt(), 0);
    }

    // Deleting a set removes its file's journal with the file, so a set made later under
    // that file name never receives it.
    void deleteRemovesTheJournalWithTheFile()
    {
        Installation in;
        in.create("分公司");
        in.zt().exec("UPDATE jxc_xtzt SET zt_default=0 WHERE zt_sn='100002'");
        const QString file = in.dataFile("jxc_100002.mdb");
        writeFile(journalOf(file), hotJournalOf(file));
        deleteAccountSet(in.zt(), "100002");
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(journalOf(file)));
        QVERIFY(QDir(in.dir.file("data")).entryList({"jxc_100002*"}, QDir::Files).isEmpty());
    }

    // At start, data/ is tidied after an interrupted run: a set file moved aside while the
    // catalogue still lists the set goes back; one no set names, leftover ".part" files and
    // journals without their file go; everything else stays.
    void startTidiesTheDataFolder()
    {
        Installation in;
        in.create("分公司");
        in.create("门市");
        Installation::mark(in.dm.ADOConn(), "kept");
        const QString listed = in.dataFile("jxc_100002.mdb");
        QVERIFY(QFile::rename(listed, listed + ".deleted"));
        in.zt().exec("DELETE FROM jxc_xtzt WHERE zt_sn='100003'");
        const QString unlisted = in.dataFile("jxc_100003.mdb");
        QVERIFY(QFile::rename(unlisted, unlisted + ".deleted"));
        for (const char *name : {"jxc_100002.mdb.part", "jxc_100002.mdb.part-journal", "jxc_100009.mdb-journal",
                                 "jxc.mdb.part"})
            writeFile(in.dataFile(QString::fromLatin1(name)), "left over");
        writeFile(in.dataFile("readme.txt"), "keep");

        TF_DataModule again(kKey);
        QStringList files = QDir(in.dir.file("data")).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({"codeinfo.dll", "jxc.mdb", "jxc_100002.mdb", "readme.txt"}));
        QCOMPARE(integrityOf(listed), QStringLiteral("ok"));
        QCOMPARE(Installation::marker(again.ADOConn()), QStringLiteral("kept"));
    }

    // What a copy that ended (killed in the middle of a write) left under a temporary name
    // goes, with its journal, when the next copy starts (data/ and the program folder, where
    // a clearing puts its copy first) or logs in (the backup folder). A file another copy is
    // writing there now stays with its journal, and goes once that copy has ended.
    void startTidiesWhatEndedCopiesLeft_data()
    {
        QTest::addColumn<QString>("folder"); // in the program folder
        QTest::addColumn<QString>("ended");  // a file whose writer ended
        QTest::addColumn<QString>("live");   // a file a running copy is writing
        QTest::newRow("a new set in data/") << "data" << "jxc_100008.mdb.part" << "jxc_100009.mdb.part";
        QTest::newRow("the copy before a clearing")
            << "" << "系统数据库24_03_05_07_08_09.Dat.part" << "系统数据库24_03_05_07_08_10.Dat.part";
        QTest::newRow("a backup in the backup folder")
            << "bak" << "默认帐套14_07_06_15_30_45.DAT.part" << "默认帐套14_07_06_15_30_46.DAT.part";
        QTest::newRow("the files of a first start") << "data" << "codeinfo.dll.new" << "jxc.mdb.new";
    }
    void startTidiesWhatEndedCopiesLeft()
    {
        QFETCH(QString, folder);
        QFETCH(QString, ended);
        QFETCH(QString, live);
        Installation in;
        QVERIFY(QDir().mkpath(in.dir.file("bak")));
        BackupSettings settings;
        settings.path = in.dir.file("bak");
        saveBackupSettings(in.dm.ADOConn(), settings);
        const QString dir = folder.isEmpty() ? in.dir.path() : in.dir.file(folder);
        const QString endedFile = dir + '/' + ended;
        const QString liveFile = dir + '/' + live;
        writeFile(endedFile, "left over");
        writeFile(journalOf(endedFile), "left over");
        QProcess writer;
        writer.start(QStringLiteral(JXC_SET_HOLDER), {"--writing", liveFile});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(writer.readLine()).trimmed(), QStringLiteral("ready"));
        writeFile(journalOf(liveFile), "being written");
        const auto startAndLogIn = [&] {
            TF_DataModule next(kKey);
            tidyBackupFolder(next.ADOConn());
        };

        startAndLogIn();
        QVERIFY(!QFile::exists(endedFile));
        QVERIFY(!QFile::exists(journalOf(endedFile)));
        QCOMPARE(in.bytes(liveFile), QByteArray("in progress\n"));
        QCOMPARE(in.bytes(journalOf(liveFile)), QByteArray("being written"));

        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        startAndLogIn();
        QVERIFY(!QFile::exists(liveFile));
        QVERIFY(!QFile::exists(journalOf(liveFile)));
        QCOMPARE(integrityOf(in.dataFile("jxc.mdb")), QStringLiteral("ok"));
    }

    // The catalogue and the built-in set are built under "<file>.new" on a first start; what
    // a start cut off there left goes at the next start, with its journal, whether the files
    // are then in place or built again. Other files ending in ".new" are not ours and stay.
    void startRemovesFirstStartLeftovers_data()
    {
        QTest::addColumn<bool>("filesInPlace");
        QTest::newRow("files in place") << true;
        QTest::newRow("files built again") << false;
    }
    void startRemovesFirstStartLeftovers()
    {
        QFETCH(bool, filesInPlace);
        test::TempProgramDir dir;
        QVERIFY(QDir().mkpath(dir.file("data")));
        if (filesInPlace)
            test::copyBuiltInFiles(dir, kKey);
        const QStringList leftovers{"codeinfo.dll.new", "codeinfo.dll.new-journal", "jxc.mdb.new",
                                    "jxc.mdb.new-journal"};
        for (const QString &name : leftovers + QStringList{"notes.new", "jxc_100002.mdb.new"})
            writeFile(dir.file("data/" + name), "left over");
        TF_DataModule dm(kKey);
        QStringList files = QDir(dir.file("data")).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({"codeinfo.dll", "jxc.mdb", "jxc_100002.mdb.new", "notes.new"}));
        QCOMPARE(integrityOf(dir.file("data/jxc.mdb")), QStringLiteral("ok"));
        QCOMPARE(integrityOf(dir.file("data/codeinfo.dll")), QStringLiteral("ok"));
    }

    // A backup cut off earlier leaves "<name>.DAT.part" and its journal in the backup
    // folder; the next backup there removes them and nothing else.
    void backupRemovesLeftoverPartFiles()
    {
        Installation in;
        const QString folder = in.dir.file("bak");
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"默认帐套14_07_06_15_30_45.DAT.part", "默认帐套14_07_06_15_30_45.DAT.part-journal"})
            writeFile(folder + "/" + QString::fromUtf8(name), "left over");
        writeFile(folder + "/notes.part", "keep");
        const BackupResult r = backupAccountSet(in.dm.ADOConn(), folder, "默认帐套",
                                                QDateTime(QDate(2014, 7, 7), QTime(8, 0, 0)));
        QCOMPARE(int(r.kind), int(BackupResult::Done));
        QStringList files = QDir(folder).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({QStringLiteral("notes.part"), QStringLiteral("默认帐套14_07_07_08_00_00.DAT")}));
    }
};
QTEST_MAIN(TstAccountSets)
#include "tst_ztgl.moc"
