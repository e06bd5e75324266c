/*
 * Names a backup file and fills it from an open database. The timed and exit backups read their
 * folder from the settings, backupAccountSet() checks it and builds the name, and backupToFile()
 * does the copying. A DbError from the copy and a failed file operation both come back as a Failed
 * result with the reason.
 */
#include "core/backupLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jxc {

QString backupFileName(const QString &folder, const QString &ztName, const QDateTime &when)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The time goes down to the second, so 14:07:09 ends the name in 14_07_09.DAT and a second
    // backup within that second takes the same name.
    return path + ztName + when.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString backupFolder(Database &db)
{
    return db.scalar(QStringLiteral("SELECT back_path FROM jxc_backup ORDER BY id LIMIT 1")).toString();
}

BackupResult backupAccountSet(Database &db, const QString &folder, const QString &ztName, const QDateTime &when)
{
    BackupResult r;
    // A folder of blanks counts as unset too; the result stays Skipped, with no file name.
    if (folder.trimmed().isEmpty())
        return r;
    r.file = backupFileName(folder, ztName, when);
    if (!QFileInfo(folder).isDir()) {
        r.kind = BackupResult::Failed;
        r.error = QStringLiteral("备份文件夹不存在：%1").arg(folder);
        return r;
    }
    return backupToFile(db, r.file);
}

BackupResult backupToFile(Database &db, const QString &file)
{
    BackupResult r;
    r.file = file;
    // Written under another name first, so a failure leaves no half-written backup.
    const QString tmp = r.file + QStringLiteral(".part");
    QFile::remove(tmp);
    try {
        db.backupTo(tmp);
    } catch (const DbError &e) {
        QFile::remove(tmp);
        r.kind = BackupResult::Failed;
        r.error = e.message();
        return r;
    }
    // QFile::rename() does not overwrite, so the old backup has to go first, and it goes only once
    // the new copy is complete.
    if (QFileInfo::exists(r.file) && !QFile::remove(r.file)) {
        QFile::remove(tmp);
        r.kind = BackupResult::Failed;
        r.error = QStringLiteral("无法覆盖文件：%1").arg(r.file);
        return r;
    }
    if (!QFile::rename(tmp, r.file)) {
        QFile::remove(tmp);
        r.kind = BackupResult::Failed;
        r.error = QStringLiteral("无法写入文件：%1").arg(r.file);
        return r;
    }
    r.kind = BackupResult::Done;
    return r;
}

BackupResult backupDatabase(Database &db, const QString &ztName, const QDateTime &when)
{
    return backupAccountSet(db, backupFolder(db), ztName, when);
}

} // namespace jxc
