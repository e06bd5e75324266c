// Broken and hostile files around the account sets: damaged set files at
// login and at restore, empty files at start, a broken catalogue, the wrong
// database password, control characters in names that become file names, and
// the privacy of jxc.ini. A damaged file is refused with a plain message that
// names it, and is never written to.
#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/system/backupLogic.h"
#include "core/system/ztglLogic.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace jxc;

namespace {

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// The damage done to a copy of a good set file.
QByteArray damaged(const QByteArray &good, const QString &how)
{
    QByteArray d = good;
    if (how == "truncated to half")
        d.truncate(d.size() / 2);
    else if (how == "truncated to 100 bytes")
        d.truncate(100);
    else if (how == "header overwritten")
        d.replace(0, 100, QByteArray(100, 'x'));
    else if (how == "pages overwritten")
        for (int at = 4096 + 100; at < d.size(); at += 4096)
            d.replace(at, 64, QByteArray(64, '\x5a'));
    else if (how == "all junk")
        d.fill('\xa5');
    return d;
}

int fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A program folder (plain or keyed) whose built-in set holds enough rows to fill many pages.
struct Installation {
    test::TempProgramDir dir;
    TF_DataModule dm;
    explicit Installation(const QString &key) : dm(key)
    {
        Transaction tx(dm.ADOConn());
        for (int i = 0; i < 600; ++i)
            dm.ADOConn().exec(QStringLiteral("INSERT INTO jxc_goods(g_sn, g_name) VALUES(?, ?)"),
                              {QStringLiteral("G%1").arg(i), QStringLiteral("商品名称%1").arg(i).repeated(4)});
        tx.commit();
    }
    QString dataFile(const QString &name) const { return dir.file(QStringLiteral("data/") + name); }
    // A copy of the built-in set's file, consistent (taken through the engine).
    QByteArray goodSet()
    {
        const QString copy = dir.file(QStringLiteral("good.mdb"));
        dm.ADOConn().backupTo(copy);
        return bytes(copy);
    }
};

} // namespace

class TstBrokenSets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedSetIsRefusedAtLogin_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        for (const QString &key : {QString(), QStringLiteral("k3y")})
            for (const char *how : {"truncated to half", "truncated to 100 bytes", "header overwritten",
                                    "pages overwritten", "all junk"})
                QTest::newRow(qPrintable(QString::fromLatin1(how) + (key.isEmpty() ? " plain" : " keyed")))
                    << key << QString::fromLatin1(how);
    }
    void damagedSetIsRefusedAtLogin()
    {
        QFETCH(QString, key);
        QFETCH(QString, how);
        Installation in(key);
        const QByteArray bad = damaged(in.goodSet(), how);
        const QString file = in.dataFile(QStringLiteral("jxc_100009.mdb"));
        writeFile(file, bad);
        try {
            in.dm.connectDb(QStringLiteral("jxc_100009.mdb"));
            QFAIL("a damaged set was opened");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("损坏")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("malformed")) && !e.message().contains(QStringLiteral("not a database")),
                     qPrintable(e.message()));
        }
        QVERIFY(!in.dm.ADOConn().isOpen());
        QCOMPARE(bytes(file), bad);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
        // The good set opens as before.
        in.dm.connectDb(QStringLiteral("jxc.mdb"));
        QCOMPARE(in.dm.getSqlValue(QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn LIKE 'G%'")), QStringLiteral("600"));
    }

    void damagedBackupIsRefusedAtRestore_data() { damagedSetIsRefusedAtLogin_data(); }
    void damagedBackupIsRefusedAtRestore()
    {
        QFETCH(QString, key);
        QFETCH(QString, how);
        Installation in(key);
        const QString backup = in.dir.file(QStringLiteral("备份.DAT"));
        writeFile(backup, damaged(in.goodSet(), how));
        // Into the connected set: refused, the set unchanged and connected again.
        const QByteArray before = bytes(in.dataFile(QStringLiteral("jxc.mdb")));
        QVERIFY(!restoreCurrentAccountSet(in.dm, backup).isEmpty());
        QCOMPARE(bytes(in.dataFile(QStringLiteral("jxc.mdb"))), before);
        QCOMPARE(in.dm.getSqlValue(QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn LIKE 'G%'")), QStringLiteral("600"));
        // Into a set that is not connected: refused, its file unchanged.
        const QString other = in.dataFile(QStringLiteral("jxc_100002.mdb"));
        QVERIFY(QFile::copy(in.dataFile(QStringLiteral("jxc.mdb")), other));
        const QByteArray otherBefore = bytes(other);
        const QString refusal = restoreAccountSetFile(backup, other, key);
        QVERIFY(!refusal.isEmpty());
        QVERIFY2(refusal.contains(backup), qPrintable(refusal));
        QCOMPARE(bytes(other), otherBefore);
    }

    // A start cut short can leave the catalogue empty: it is built anew. An empty built-in
    // set has lost what it held: it is kept aside, never overwritten (nor one kept aside
    // before), a new set is built, and the start says so, naming both files.
    void emptyFilesAtStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("keptBefore"); // an empty set kept aside at an earlier start
        QTest::addColumn<QString>("aside");      // where the empty file is kept; empty: not kept
        QTest::newRow("catalogue") << "data/codeinfo.dll" << "" << "";
        QTest::newRow("built-in set") << "data/jxc.mdb" << "" << "data/jxc.mdb.empty";
        QTest::newRow("built-in set, empty again") << "data/jxc.mdb" << "data/jxc.mdb.empty" << "data/jxc.mdb.empty2";
    }
    void emptyFilesAtStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, keptBefore);
        QFETCH(QString, aside);
        test::TempProgramDir dir;
        TF_DataModule::ensureProgramFiles(QString());
        writeFile(dir.file(file), QByteArray());
        if (!keptBefore.isEmpty())
            writeFile(dir.file(keptBefore), QByteArray("kept before"));
        TF_DataModule dm{QString()};
        dm.connectZT();
        QCOMPARE(dm.getSqlValueZT(QStringLiteral("SELECT zt_dbname FROM jxc_xtzt WHERE zt_sn='100001'")),
                 QStringLiteral("jxc.mdb"));
        QCOMPARE(dm.getSqlValue(QStringLiteral("SELECT a_name FROM jxc_admin ORDER BY id LIMIT 1")), QStringLiteral("admin"));
        if (aside.isEmpty()) {
            QCOMPARE(dm.startNotice(), QString());
            return;
        }
        QVERIFY(QFileInfo::exists(dir.file(aside)));
        QCOMPARE(QFileInfo(dir.file(aside)).size(), 0);
        if (!keptBefore.isEmpty())
            QCOMPARE(bytes(dir.file(keptBefore)), QByteArray("kept before"));
        const QString notice = dm.startNotice();
        QVERIFY2(notice.contains(QDir::toNativeSeparators(dir.file(file))) && notice.contains(QDir::toNativeSeparators(dir.file(aside)))
                     && notice.contains(QStringLiteral("0字节")),
                 qPrintable(notice));
    }

    // A set a newer version of the program wrote (a later upgrade stamp, a column of one of
    // its tables this version does not make) is refused when it is opened, naming the file
    // and why, and nothing is written to it. A backup such a version wrote is refused at
    // restore the same way: the set restored into stays as it was.
    void newerSetIsRefusedAtOpen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named"); // what the refusal names
        QTest::newRow("a later upgrade stamp") << "UPDATE jxc_xtcs SET cs_employdate='2015-06-01'" << "2015-06-01";
        QTest::newRow("a column this version does not know")
            << "ALTER TABLE jxc_jhsp ADD COLUMN jh_future NUMERIC NOT NULL DEFAULT 0" << "jh_future";
    }
    void newerSetIsRefusedAtOpen()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        test::TempProgramDir dir;
        TF_DataModule dm{QString()};
        const QString file = dir.file(QStringLiteral("data/jxc_100009.mdb"));
        dm.ADOConn().backupTo(file);
        {
            Database newer;
            newer.open(file, QString());
            newer.exec(change);
        }
        const QByteArray before = bytes(file);
        try {
            dm.connectDb(QStringLiteral("jxc_100009.mdb"));
            QFAIL("a set of a newer version was opened");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)) && e.message().contains(named)
                         && e.message().contains(QStringLiteral("较新版本")),
                     qPrintable(e.message()));
        }
        QVERIFY(!dm.ADOConn().isOpen());
        QCOMPARE(bytes(file), before);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));

        dm.connectDb(QStringLiteral("jxc.mdb"));
        const QString set = dir.file(QStringLiteral("data/jxc.mdb"));
        const QByteArray setBefore = bytes(set);
        const QString refusal = restoreCurrentAccountSet(dm, file);
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        QCOMPARE(bytes(set), setBefore);
        QVERIFY(dm.ADOConn().isOpen());
        // This version's own sets open as before.
        QCOMPARE(newerLayoutReason(dm.ADOConn()), QString());
    }

    // An empty catalogue beside sets of its own is not rebuilt (it would forget them) but named.
    void emptyCatalogueBesideOtherSetsIsNamed()
    {
        test::TempProgramDir dir;
        TF_DataModule::ensureProgramFiles(QString());
        QVERIFY(QFile::copy(dir.file(QStringLiteral("data/jxc.mdb")), dir.file(QStringLiteral("data/jxc_100002.mdb"))));
        writeFile(dir.file(QStringLiteral("data/codeinfo.dll")), QByteArray());
        TF_DataModule dm{QString()};
        try {
            dm.connectZT();
            QFAIL("an empty catalogue was used");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("codeinfo.dll")) && e.message().contains(QStringLiteral("损坏")),
                     qPrintable(e.message()));
        }
        QCOMPARE(QFileInfo(dir.file(QStringLiteral("data/codeinfo.dll"))).size(), 0);
    }

    void brokenFilesAtStartAreNamedNotRebuilt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("built-in set") << QStringLiteral("data/jxc.mdb");
        QTest::newRow("catalogue") << QStringLiteral("data/codeinfo.dll");
    }
    void brokenFilesAtStartAreNamedNotRebuilt()
    {
        QFETCH(QString, file);
        test::TempProgramDir dir;
        TF_DataModule::ensureProgramFiles(QString());
        const QByteArray junk(8192, '\x3c');
        writeFile(dir.file(file), junk);
        try {
            TF_DataModule dm{QString()};
            dm.connectZT();
            QFAIL("a broken file was used");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(dir.file(file))), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("密码不正确")), qPrintable(e.message()));
        }
        QCOMPARE(bytes(dir.file(file)), junk);
    }

    // A catalogue that opens but lacks its table is damaged, not a login failure.
    void catalogueWithoutItsTableIsDamaged()
    {
        test::TempProgramDir dir;
        TF_DataModule dm{QString()};
        {
            Database zt;
            zt.open(TF_DataModule::catalogueFile());
            zt.exec(QStringLiteral("DROP TABLE jxc_xtzt"));
        }
        try {
            dm.connectZT();
            QFAIL("a catalogue without its table was opened");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("codeinfo.dll")) && e.message().contains(QStringLiteral("损坏")),
                     qPrintable(e.message()));
        }
    }

    // The engine's words for a key that does not fit become what to do about jxc.ini.
    void wrongPasswordNamesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("fileKey");
        QTest::addColumn<QString>("iniKey");
        QTest::addColumn<QString>("says");
        QTest::newRow("plain file, password set") << QString() << QStringLiteral("k3y") << QStringLiteral("没有加密");
        QTest::newRow("keyed file, no password") << QStringLiteral("k3y") << QString() << QStringLiteral("没有数据库密码");
        QTest::newRow("keyed file, other password") << QStringLiteral("k3y") << QStringLiteral("other")
                                                    << QStringLiteral("不符");
    }
    void wrongPasswordNamesTheSettingsFile()
    {
        QFETCH(QString, fileKey);
        QFETCH(QString, iniKey);
        QFETCH(QString, says);
        test::TempProgramDir dir;
        TF_DataModule::ensureProgramFiles(fileKey);
        try {
            TF_DataModule dm{iniKey};
            QFAIL("a set was opened with the wrong password");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("jxc.ini")) && e.message().contains(says)
                         && e.message().contains(QStringLiteral("jxc.mdb")),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("not a database")), qPrintable(e.message()));
        }
    }

    void controlCharactersAreRefusedInSetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("NUL") << QStringLiteral("分公司") + QChar(0) + QStringLiteral("/../../x");
        QTest::newRow("line feed") << QStringLiteral("分\n公司");
        QTest::newRow("tab") << QStringLiteral("分公司\t");
        QTest::newRow("escape") << QStringLiteral("分公司\x1b[2J");
        QTest::newRow("unit separator") << QStringLiteral("a\x1f");
        QTest::newRow("DEL") << QStringLiteral("a\x7f");
    }
    void controlCharactersAreRefusedInSetNames()
    {
        QFETCH(QString, name);
        test::AccountSet set;
        set.dm.connectZT();
        const QString count = QStringLiteral("SELECT count(*) FROM jxc_xtzt");
        const QString before = set.dm.getSqlValueZT(count);
        const QStringList files = QDir(set.dir.file(QStringLiteral("data"))).entryList(QDir::Files);
        const QString refusal = createAccountSet(set.dm, name, QString());
        QVERIFY2(refusal.contains(QStringLiteral("控制字符")), qPrintable(refusal));
        QCOMPARE(set.dm.getSqlValueZT(count), before);
        QCOMPARE(QDir(set.dir.file(QStringLiteral("data"))).entryList(QDir::Files), files);
        QVERIFY(modifyAccountSet(set.dm.ADOConnZT(), QStringLiteral("100001"), name, QString()).contains(QStringLiteral("控制字符")));

        // A set whose stored name already holds one is not backed up under it.
        const QString folder = set.dir.file(QStringLiteral("bak/inner"));
        QVERIFY(QDir().mkpath(folder));
        const BackupResult r = backupAccountSet(set.db(), folder, name, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        QCOMPARE(r.kind, BackupResult::Failed);
        QVERIFY2(r.error.contains(QStringLiteral("控制字符")), qPrintable(r.error));
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(QDir(set.dir.file(QStringLiteral("bak"))).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(set.dir.path()).entryList({QStringLiteral("*.DAT")}, QDir::Files), QStringList());
    }

    void settingsFileIsPrivate()
    {
        test::TempProgramDir dir;
        const QString ini = AppPaths::path(QStringLiteral("jxc.ini"));
        InstallSettings s = InstallSettings::load(); // written with the defaults
        QCOMPARE(fileMode(ini), 0600);
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther));
        QCOMPARE(fileMode(ini), 0644);
        s = InstallSettings::load(); // tightened when found looser
        QCOMPARE(fileMode(ini), 0600);
        s.dbPassword = QStringLiteral("k3y");
        s.save();
        QCOMPARE(fileMode(ini), 0600);
        QCOMPARE(InstallSettings::load().dbPassword, QStringLiteral("k3y"));
    }
};

QTEST_GUILESS_MAIN(TstBrokenSets)
#include "tst_brokensets.moc"
