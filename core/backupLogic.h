#pragma once
// Backup copies of the current account set: <back_path>/<account set name><yy_MM_dd_hh_mm_ss>.DAT
#include "core/Database.h"

#include <QDateTime>
#include <QString>

namespace jxc {

// The backup file for an account set at a moment: folder + "/" (unless it ends
// with one) + name + two-digit year, month, day, hour, minute, second joined by "_" + ".DAT".
QString backupFileName(const QString &folder, const QString &ztName, const QDateTime &when);

// back_path of the backup settings (jxc_backup); empty text when unset or there is no row.
QString backupFolder(Database &db);

struct BackupResult {
    enum Kind { Skipped, Done, Failed } kind = Skipped;
    QString file;  // the backup file (Done, Failed)
    QString error; // the reason (Failed)
};

// Copies the open account set `db` (a consistent copy, same key) to the backup
// file under `folder`, replacing a file of that name. An empty folder does nothing.
// A failure leaves no partial file and is returned, never thrown.
BackupResult backupAccountSet(Database &db, const QString &folder, const QString &ztName, const QDateTime &when);

// Copies the open database `db` (a consistent copy, same key) to `file`,
// replacing a file of that name. A failure leaves no partial file and is
// returned, never thrown.
BackupResult backupToFile(Database &db, const QString &file);

// The timed backup and the backup on exit: backupAccountSet into the folder of the settings.
BackupResult backupDatabase(Database &db, const QString &ztName, const QDateTime &when);

} // namespace jxc
