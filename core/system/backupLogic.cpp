#include "core/system/backupLogic.h"
#include "core/fileChecks.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/dbFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jxc {

QString backupFileName(const QString &folder, const QString &ztName, const QDateTime &when)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The name is one file name: a "/" in it would point into another folder.
    QString name = ztName;
    name.replace(QLatin1Char('/'), QChar(0xFF0F));
    return path + name + when.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString backupFolder(Database &db)
{
    return db.scalar(QStringLiteral("SELECT back_path FROM jxc_backup ORDER BY id LIMIT 1")).toString();
}

namespace {
// What a backup cut off in `folder` left: its ".DAT.part" files and their journals.
void removeBackupLeftovers(const QString &folder)
{
    removeLeftoverFiles(folder, QStringLiteral("*.DAT.part"));
}
} // namespace

BackupResult backupAccountSet(Database &db, const QString &folder, const QString &ztName, const QDateTime &when)
{
    BackupResult r;
    if (folder.trimmed().isEmpty())
        return r;
    r.file = backupFileName(folder, ztName, when);
    if (hasControlCharacter(ztName) || hasControlCharacter(folder)) {
        // A control character would change or cut short the file name the backup goes to.
        r.kind = BackupResult::Failed;
        r.file.clear();
        r.error = hasControlCharacter(ztName)
                      ? QStringLiteral("帐套名称含有控制字符，不能用作备份文件名。请先在帐套管理中修改帐套名称。")
                      : QStringLiteral("备份文件夹的名称含有控制字符，不能使用。");
        return r;
    }
    if (!QFileInfo(folder).isDir()) {
        r.kind = BackupResult::Failed;
        r.error = QStringLiteral("备份文件夹不存在：%1").arg(folder);
        return r;
    }
    // What an earlier backup left when it was cut off goes first.
    removeBackupLeftovers(folder);
    return backupToFile(db, r.file);
}

void tidyBackupFolder(Database &db)
{
    QString folder;
    try {
        folder = backupFolder(db);
    } catch (const DbError &) {
        return;
    }
    if (folder.trimmed().isEmpty() || hasControlCharacter(folder) || !QFileInfo(folder).isDir())
        return;
    removeBackupLeftovers(folder);
}

BackupResult backupDatabase(Database &db, const QString &ztName, const QDateTime &when)
{
    return backupAccountSet(db, backupFolder(db), ztName, when);
}

BackupResult backupToFile(Database &db, const QString &file)
{
    BackupResult r;
    r.file = file;
    // Written under another name first, so a failure leaves no half-written file; held
    // while it is written, so another copy's tidying at its start passes it over.
    const QString tmp = partFileOf(file);
    FileUse writing;
    if (const QString error = holdNewFile(writing, tmp); !error.isEmpty()) {
        r.kind = BackupResult::Failed;
        r.error = error;
        return r;
    }
    try {
        db.backupTo(tmp);
    } catch (const DbError &e) {
        removeDatabaseFile(tmp);
        r.kind = BackupResult::Failed;
        r.error = e.message();
        return r;
    }
    // Moved into place in one step, replacing a file of that name: the file is
    // either the old one or the complete copy, never a half-written one.
    if (const QString error = replaceDatabaseFile(tmp, file); !error.isEmpty()) {
        r.kind = BackupResult::Failed;
        r.error = error;
        return r;
    }
    r.kind = BackupResult::Done;
    return r;
}

std::optional<BackupSettings> loadBackupSettings(Database &db)
{
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT back_auto, back_sj, back_path, back_exit FROM jxc_backup ORDER BY id LIMIT 1"));
    if (rs.isEmpty())
        return std::nullopt;
    BackupSettings s;
    s.autoBackup = rs.value(0, 0).toInt() != 0;
    s.hours = rs.value(0, 1).toInt();
    s.path = rs.value(0, 2).toString();
    s.onExit = rs.value(0, 3).toInt() != 0;
    return s;
}

void saveBackupSettings(Database &db, const BackupSettings &settings)
{
    const QString path = settings.path.trimmed();
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM jxc_backup"));
    db.exec(QStringLiteral("INSERT INTO jxc_backup(back_auto, back_exit, back_sj, back_path) VALUES(?,?,?,?)"),
            {settings.autoBackup ? 1 : 0, settings.onExit ? 1 : 0, settings.hours,
             path.size() <= kMaxStoredBackupPath ? path : QString()});
    tx.commit();
}

QString openAccountSetFile(Database &db, const QString &file, const QString &key)
{
    const QString notASet = QStringLiteral("所选文件不是本系统的帐套数据文件，不能恢复：%1").arg(file);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("找不到文件：%1").arg(file);
    try {
        db.open(file, key, false);
        checkIntact(db);
        // The tables every account set has had from its first version on.
        for (const char *table : {"jxc_xtcs", "jxc_admin", "jxc_role", "jxc_goods", "jxc_backup"}) {
            if (!db.tableExists(QString::fromLatin1(table))) {
                db.close();
                return notASet;
            }
        }
        // A backup a newer version wrote could not be used once restored.
        if (const QString newer = newerLayoutReason(db); !newer.isEmpty()) {
            db.close();
            return newer;
        }
    } catch (const DbError &e) {
        db.close();
        return notASet + QLatin1Char('\n') + e.message();
    }
    return QString();
}

namespace {

// Copies the open account set `src` over the account-set file `target` (not connected).
// A target that opens is written through the online backup in one transaction of its own,
// so its journal stays right and an interruption leaves it whole; one that does not open
// (damaged) is replaced as a file.
QString copyOverAccountSet(Database &src, const QString &target, const QString &key)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(src.path()).canonicalFilePath())
        return QString();
    Database dst;
    if (targetInfo.exists()) {
        try {
            dst.open(target, key, false);
        } catch (const DbError &) {
            dst.close();
        }
    }
    if (!dst.isOpen())
        return backupToFile(src, target).error;
    try {
        src.copyInto(dst);
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

QString restoreAccountSetFile(const QString &source, const QString &target, const QString &key)
{
    Database src;
    const QString problem = openAccountSetFile(src, source, key);
    if (!problem.isEmpty())
        return problem;
    // Held alone while it is written: no copy has it open or opens it meanwhile.
    FileUse use;
    if (const QString refusal = use.takeAlone(target); !refusal.isEmpty())
        return refusal;
    return copyOverAccountSet(src, target, key);
}

QString restoreCurrentAccountSet(TF_DataModule &dm, const QString &source)
{
    const QString name = dm.currentDbName();
    if (name.isEmpty())
        return QStringLiteral("没有连接帐套，不能恢复");
    // The file is checked before the connection is touched.
    Database src;
    const QString problem = openAccountSetFile(src, source, dm.dbPassword());
    if (!problem.isEmpty())
        return problem;
    // Another copy of the program with the set open would go on with a file changed under it.
    return dm.withSetAlone([&] {
        dm.ADOConn().close();
        QString error = copyOverAccountSet(src, TF_DataModule::accountSetFile(name), dm.dbPassword());
        src.close();
        // Connected again in every case: to the restored file, or to the unchanged one.
        try {
            dm.connectDb(name);
        } catch (const DbError &e) {
            return error.isEmpty() ? e.message() : error + QLatin1Char('\n') + e.message();
        }
        if (!error.isEmpty())
            return error;
        // A backup of an older layout works on as a logged-in set only once it is up to date.
        try {
            upgradeDatabase(dm.ADOConn());
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    });
}

} // namespace jxc
