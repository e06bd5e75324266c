#pragma once
// Backup copies of the current account set: <back_path>/<account set name><yy_MM_dd_hh_mm_ss>.DAT,
// the backup settings (jxc_backup), and restoring an account-set file from a backup.
#include "core/Database.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jxc {

class TF_DataModule;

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
// replacing a file of that name in one step once the copy is complete. A
// failure leaves `file` as it was, no partial file, and is returned, never thrown.
BackupResult backupToFile(Database &db, const QString &file);

// Removes what a backup cut off earlier left in the backup folder of the settings of `db`
// (the ".DAT.part" files and their journals), as the program starts work with the set. A
// folder that is unset, missing or unreadable is passed over.
void tidyBackupFolder(Database &db);

// The timed backup and the backup on exit: backupAccountSet into the folder of the settings.
BackupResult backupDatabase(Database &db, const QString &ztName, const QDateTime &when);

// ---------------------------------------------------------------------------
// Backup settings: the one row of jxc_backup

struct BackupSettings {
    bool autoBackup = false; // back_auto: timed backup on
    int hours = 1;           // back_sj: hours between timed backups
    QString path;            // back_path: backup folder
    bool onExit = false;     // back_exit: backup when the program ends
};

// The longest backup folder that is stored; a longer one is used once but stored empty.
inline constexpr int kMaxStoredBackupPath = 128;

// The settings row, or nothing when jxc_backup has no row.
std::optional<BackupSettings> loadBackupSettings(Database &db);
// Replaces every row of jxc_backup by one row of these settings (one transaction). The
// folder is stored trimmed, and only when it has at most kMaxStoredBackupPath characters.
void saveBackupSettings(Database &db, const BackupSettings &settings);

// ---------------------------------------------------------------------------
// Restoring an account set

// Opens `file` with the installation's key into `db` and checks that it holds an
// account set. Returns empty text, or why it cannot serve (db is then closed).
QString openAccountSetFile(Database &db, const QString &file, const QString &key);

// Replaces the account-set file `target` (not connected) by a consistent copy of the
// account set in the file `source`. Nothing is replaced unless `source` opens with `key`
// as an account set and the whole copy is written. Returns empty text or the reason.
QString restoreAccountSetFile(const QString &source, const QString &target, const QString &key);

// Restores the account set the data module is connected to from the file `source`: checks
// the file, disconnects, replaces the set's file, connects again and brings the restored
// set's schema up to date. On any failure the set's file is unchanged (or fully restored)
// and the data module is connected again. Returns empty text or the reason.
QString restoreCurrentAccountSet(TF_DataModule &dm, const QString &source);

} // namespace jxc
