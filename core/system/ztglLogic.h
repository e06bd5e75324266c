#pragma once
// Account sets: the rows of the catalogue (jxc_xtzt) with their data files in data/.
// Creating a set copies the built-in set's file; deleting one removes its file; a set
// can be backed up to a folder and restored from a backup file.
//
// Refusals come back as the text to show (empty text: done); database and file
// failures throw DbError.
#include "core/Database.h"
#include "core/system/backupLogic.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jxc {

class TF_DataModule;

// The built-in account set: its number and its data file.
inline constexpr const char *kBuiltInZtSn = "100001";
inline constexpr const char *kBuiltInZtDbName = "jxc.mdb";

struct AccountSetRow {
    QString sn;     // zt_sn
    QString name;   // zt_name
    QString note;   // zt_note
    QString dbName; // zt_dbname: the data file in data/
    bool isDefault = false;
};

// The catalogue row of the set numbered `sn`, or nothing.
std::optional<AccountSetRow> findAccountSet(Database &zt, const QString &sn);

// The path of an account set's data file in data/. A name that is not a plain file
// name (empty, or with a folder part) throws DbError.
QString accountSetPath(const QString &dbName);

// "帐套名称必须填写！" when the trimmed name is empty, else empty text.
QString accountSetNameRefusal(const QString &name);

// A new set: the next catalogue number, the data file "jxc_<number>.mdb" as a copy of the
// built-in set's file with its present data, then its catalogue row (name and note trimmed
// and sanitized, not default, not forbidden). The catalogue never lists a set whose file
// could not be made. Returns the refusal or empty text; `newSn` receives the number.
QString createAccountSet(TF_DataModule &dm, const QString &name, const QString &note, QString *newSn = nullptr);

// Stores the trimmed, sanitized name and note of the set `sn`. The built-in set keeps its
// name and note. Returns the refusal or empty text.
QString modifyAccountSet(Database &zt, const QString &sn, const QString &name, const QString &note);

// When no set carries the default flag, the built-in set gets it.
void applyDefaultRule(Database &zt);

// Why the set may not be deleted ("默认帐套不能删除！", "系统内置帐套不能删除！", the set
// whose file `currentDbName` is in use, or one another copy of the program has open:
// setInUseMessage()), or empty text.
QString deleteRefusal(Database &zt, const QString &sn, const QString &currentDbName);
// Deletes the set's catalogue row (with the default rule, one transaction), then its data
// file and the file's journal, holding the file alone throughout (FileUse). Returns the
// refusal, with nothing changed, while another copy has the set open (setInUseMessage()),
// else empty text. When the catalogue change fails, row and file stay.
QString deleteAccountSet(Database &zt, const QString &sn);

// The refusal of restoring the set whose file `currentDbName` is in use (that set is
// restored in the backup window) or a set another copy has open (setInUseMessage()), or
// empty text.
QString restoreRefusal(const AccountSetRow &set, const QString &currentDbName);

// A backup copy of a set that is not connected: its file opened with `key` and copied
// to the backup file for its name under `folder`.
BackupResult backupAccountSetFile(const AccountSetRow &set, const QString &key, const QString &folder,
                                  const QDateTime &when);

} // namespace jxc
