// A backup or a restore cut off midway by a disk that fills up: the operator reads why, the
// backup made before is as it was, nothing half-written is left beside it, and the account
// set opens, sound and unchanged, with its books keeping their rules. Plain and encrypted sets.
#include "core/dataModule.h"
#include "core/system/backupLogic.h"
#include "documents/invariants.h"
#include "tests/support/booksWriter.h"
#include "tests/support/fullDisk.h"
#include "tests/support/testSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace jxc;

namespace {

const QDateTime kFirst(QDate(2025, 3, 20), QTime(9, 30, 0));

QByteArray digestOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList filesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

// An account set with books of every kind, keyed with `key`.
struct Books {
    test::TempProgramDir dir;
    struct Files {
        Files(const test::TempProgramDir &d, const QString &key) { test::copyBuiltInFiles(d, key); }
    } files;
    TF_DataModule dm;
    explicit Books(const QString &key) : files(dir, key), dm(key)
    {
        test::BooksWriter(dm.ADOConn()).writeSample();
    }
    Database &db() { return dm.ADOConn(); }
    QString setFile() const { return TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")); }
    // The books' marks: a log row written now, found later only in this version of the set.
    void mark(const QString &note)
    {
        db().exec(QStringLiteral("INSERT INTO jxc_log(log_time, a_name, log_note) VALUES('2025-03-20 09:30:00', 'admin', ?)"),
                  {note});
    }
    QStringList marks()
    {
        QStringList out;
        for (const auto &row : db().query(QStringLiteral("SELECT log_note FROM jxc_log WHERE log_note LIKE 'mark:%'"
                                                         " ORDER BY id")).rows)
            out << row.at(0).toString();
        return out;
    }
    // The set is sound and keeps the books' rules.
    void checkSound()
    {
        QVERIFY(db().isOpen());
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const QStringList broken = checkInvariants(db());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }
};

} // namespace

class TstFullDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cases_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("plain set") << QString();
        QTest::newRow("encrypted set") << QStringLiteral("k3y");
    }

    // The disk fills while the set is copied over the backup made earlier under the same
    // name (a second backup in the same second): that backup stays as it was.
    void backupOnAFullDisk_data() { cases_data(); }
    void backupOnAFullDisk()
    {
        QFETCH(QString, key);
        Books books(key);
        const QString folder = books.dir.file(QStringLiteral("bak"));
        QVERIFY(QDir().mkpath(folder));
        books.mark(QStringLiteral("mark:backed up"));
        const BackupResult first = backupAccountSet(books.db(), folder, QStringLiteral("默认帐套"), kFirst);
        QCOMPARE(int(first.kind), int(BackupResult::Done));
        const QByteArray before = digestOf(first.file);
        books.mark(QStringLiteral("mark:later"));

        BackupResult r;
        {
            test::FullDisk disk(folder, QFileInfo(books.setFile()).size() / 2);
            r = backupAccountSet(books.db(), folder, QStringLiteral("默认帐套"), kFirst);
            QVERIFY(disk.refused() > 0);
        }
        QCOMPARE(int(r.kind), int(BackupResult::Failed));
        QVERIFY2(r.error.contains(QStringLiteral("磁盘空间已满")), qPrintable(r.error));
        QCOMPARE(digestOf(first.file), before);
        QCOMPARE(filesIn(folder), QStringList{QFileInfo(first.file).fileName()});
        books.checkSound();
        QCOMPARE(books.marks(), (QStringList{"mark:backed up", "mark:later"}));

        // With room again the backup is made.
        QCOMPARE(int(backupAccountSet(books.db(), folder, QStringLiteral("默认帐套"), kFirst).kind),
                 int(BackupResult::Done));
        QVERIFY(digestOf(first.file) != before);
    }

    // The disk fills while a larger backup is written over the connected set: the set is
    // left as it was before the restore, whole, and the backup file is untouched.
    void restoreOnAFullDisk_data() { cases_data(); }
    void restoreOnAFullDisk()
    {
        QFETCH(QString, key);
        Books books(key);
        const QString backup = books.dir.file(QStringLiteral("bak/larger.DAT"));
        QVERIFY(QDir().mkpath(QFileInfo(backup).path()));
        books.mark(QStringLiteral("mark:in the backup"));
        books.db().backupTo(backup);
        {
            Database b;
            b.open(backup, key);
            Transaction tx(b);
            for (int i = 0; i < 4000; ++i)
                b.exec(QStringLiteral("INSERT INTO jxc_log(log_time, a_name, log_note) VALUES('2025-03-01 09:30:00', 'admin', ?)"),
                       {QString(200, QChar(u'备'))});
            tx.commit();
        }
        books.db().exec(QStringLiteral("DELETE FROM jxc_log WHERE log_note LIKE 'mark:%'"));
        books.mark(QStringLiteral("mark:in the set"));
        const QByteArray backupBefore = digestOf(backup);
        const qint64 setSize = QFileInfo(books.setFile()).size();
        const qint64 backupSize = QFileInfo(backup).size();
        QVERIFY(backupSize > 2 * setSize);

        QString error;
        {
            // Room for the journal of the set's pages and half of what the set would grow by.
            test::FullDisk disk(QFileInfo(books.setFile()).path(),
                                setSize + setSize / 10 + 16384 + (backupSize - setSize) / 2);
            error = restoreCurrentAccountSet(books.dm, backup);
            QVERIFY(disk.refused() > 0);
            QCOMPARE(disk.firstRefusedFile(), books.setFile());
        }
        QVERIFY2(error.contains(QStringLiteral("磁盘空间已满")), qPrintable(error));
        QCOMPARE(books.dm.currentDbName(), QStringLiteral("jxc.mdb"));
        books.checkSound();
        QCOMPARE(books.marks(), QStringList{"mark:in the set"});
        QCOMPARE(QFileInfo(books.setFile()).size(), setSize);
        // Beside the set only the lock file this copy holds while it enters documents.
        QCOMPARE(filesIn(QFileInfo(books.setFile()).path()), (QStringList{"codeinfo.dll", "jxc.mdb", "jxc.mdb.copies"}));
        QCOMPARE(digestOf(backup), backupBefore);

        // With room again the restore goes through.
        QCOMPARE(restoreCurrentAccountSet(books.dm, backup), QString());
        books.checkSound();
        QCOMPARE(books.marks(), QStringList{"mark:in the backup"});
    }
};
QTEST_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
