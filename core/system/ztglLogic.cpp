/*
 * Works on the catalogue table jxc_xtzt and on the database files that its rows name. Broken rules
 * are returned as text for the user, with empty text meaning no objection, while failures are
 * mostly thrown as DbError. Creating and deleting order their steps so that a listed set has its
 * file: the file is copied before the row is inserted, and removed after the row's deletion is
 * committed.
 */
#include "core/system/ztglLogic.h"
#include "core/fileChecks.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/dbFiles.h"

#include <QFile>
#include <QFileInfo>

namespace jxc {

std::optional<AccountSetRow> findAccountSet(Database &zt, const QString &sn)
{
    // Ordering by id makes the answer definite even if two rows carry the same number: the lower
    // id wins.
    const ResultSet rs = zt.query(QStringLiteral("SELECT zt_sn, zt_name, zt_note, zt_dbname, zt_default FROM jxc_xtzt"
                                                 " WHERE zt_sn=? ORDER BY id LIMIT 1"),
                                  {sn});
    if (rs.isEmpty())
        return std::nullopt;
    AccountSetRow row;
    row.sn = rs.text(0, QStringLiteral("zt_sn"));
    row.name = rs.text(0, QStringLiteral("zt_name"));
    row.note = rs.text(0, QStringLiteral("zt_note"));
    row.dbName = rs.text(0, QStringLiteral("zt_dbname"));
    // A null flag converts to 0 and reads as not default. Other non-zero values count as default,
    // which agrees with the zt_default<>0 test in applyDefaultRule.
    row.isDefault = rs.value(0, QStringLiteral("zt_default")).toInt() != 0;
    return row;
}

QString accountSetPath(const QString &dbName)
{
    // The name is meant to be a bare file name in the account-set folder; separators and the dot
    // names could point elsewhere. So jxc_100002.mdb passes, while ../x.mdb throws.
    if (dbName.trimmed().isEmpty() || dbName.contains(QLatin1Char('/')) || dbName.contains(QLatin1Char('\\'))
        || dbName == QLatin1String(".") || dbName == QLatin1String(".."))
        throw DbError(QStringLiteral("帐套文件名无效：%1").arg(dbName));
    return TF_DataModule::accountSetFile(dbName);
}

QString accountSetNameRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("帐套名称必须填写！");
    // The name becomes part of the set's backup file names.
    if (hasControlCharacter(name))
        return QStringLiteral("帐套名称不能含有控制字符（如换行符、制表符）！");
    return QString();
}

QString createAccountSet(TF_DataModule &dm, const QString &name, const QString &note, QString *newSn)
{
    if (const QString refusal = accountSetNameRefusal(name); !refusal.isEmpty())
        return refusal;
    if (!dm.ADOConnZT().isOpen())
        dm.connectZT();
    Database &zt = dm.ADOConnZT();
    const QString sn = getNewSnZT(dm, QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    // The file name follows from the number: 100002 would give jxc_100002.mdb.
    const QString dbName = QStringLiteral("jxc_") + sn + QStringLiteral(".mdb");
    const QString file = accountSetPath(dbName);

    // The file first: the catalogue never lists a set without its file.
    {
        // The new set starts as a copy of the built-in set's file. The inner scope ends this
        // Database object before the catalogue is written.
        Database tpl;
        tpl.open(accountSetPath(QString::fromLatin1(kBuiltInZtDbName)), dm.dbPassword(), false);
        if (const BackupResult r = backupToFile(tpl, file); r.kind != BackupResult::Done)
            throw DbError(r.error);
    }
    try {
        zt.exec(QStringLiteral("INSERT INTO jxc_xtzt(zt_sn, zt_name, zt_note, zt_dbname, zt_dbpwd, zt_default, zt_forbid)"
                               " VALUES(?,?,?,?,'',0,0)"),
                {sn, safeSqlName(name.trimmed()), safeSqlName(note.trimmed()), dbName});
    } catch (...) {
        // Without the row no set would name the copied file, so it is removed again. The bare
        // throw then passes the original error on unchanged.
        removeDatabaseFile(file);
        throw;
    }
    if (newSn)
        *newSn = sn;
    return QString();
}

QString modifyAccountSet(Database &zt, const QString &sn, const QString &name, const QString &note)
{
    if (const QString refusal = accountSetNameRefusal(name); !refusal.isEmpty())
        return refusal;
    // Reported as success although nothing is written; the name check above still applies to the
    // built-in set.
    if (sn == QLatin1String(kBuiltInZtSn))
        return QString();
    zt.exec(QStringLiteral("UPDATE jxc_xtzt SET zt_name=?, zt_note=? WHERE zt_sn=?"),
            {safeSqlName(name.trimmed()), safeSqlName(note.trimmed()), sn});
    return QString();
}

void applyDefaultRule(Database &zt)
{
    // Only the presence of a row matters, not the selected 1. An existing default is left alone;
    // without one, the built-in set takes the role.
    if (zt.scalar(QStringLiteral("SELECT 1 FROM jxc_xtzt WHERE zt_default<>0 LIMIT 1")).isValid())
        return;
    zt.exec(QStringLiteral("UPDATE jxc_xtzt SET zt_default=1 WHERE zt_sn=?"), {QString::fromLatin1(kBuiltInZtSn)});
}

QString deleteRefusal(Database &zt, const QString &sn, const QString &currentDbName)
{
    const std::optional<AccountSetRow> set = findAccountSet(zt, sn);
    // An unknown number is no reason to refuse; deleteAccountSet then finds no row either and does
    // nothing.
    if (!set)
        return QString();
    if (set->isDefault)
        return QStringLiteral("默认帐套不能删除！");
    if (set->sn == QLatin1String(kBuiltInZtSn))
        return QStringLiteral("系统内置帐套不能删除！");
    // An empty currentDbName means that no set was in use, so this rule is skipped.
    if (!currentDbName.isEmpty() && set->dbName == currentDbName)
        return QStringLiteral("该帐套为当前正在使用帐套，不能删除！");
    return fileUseRefusal(accountSetPath(set->dbName));
}

QString deleteAccountSet(Database &zt, const QString &sn)
{
    // Looks the set up again but does not repeat the rules for the default, built-in or current
    // set, so callers must ask deleteRefusal first.
    const std::optional<AccountSetRow> set = findAccountSet(zt, sn);
    if (!set)
        return QString();
    const QString file = accountSetPath(set->dbName);
    // Held alone until it is gone: no copy opens it meanwhile.
    FileUse use;
    if (const QString refusal = use.takeAlone(file); !refusal.isEmpty())
        return refusal;
    // The catalogue change is committed first: an interruption after it leaves at most a
    // file no set names, never a listed set without its file.
    Transaction tx(zt);
    zt.exec(QStringLiteral("DELETE FROM jxc_xtzt WHERE zt_sn=?"), {sn});
    // Part of the same transaction, so the deletion and the choice of a new default take effect
    // together.
    applyDefaultRule(zt);
    tx.commit();
    // The row is already gone for good at this point, so a failure can only be reported, with the
    // path of the file left behind.
    if (!removeDatabaseFile(file))
        throw DbError(QStringLiteral("帐套已删除，但无法删除帐套文件：%1").arg(file));
    return QString();
}

QString restoreRefusal(const AccountSetRow &set, const QString &currentDbName)
{
    // For other sets the answer depends on whether the file is in use. The set in use always gets
    // the text below.
    if (set.dbName != currentDbName)
        return fileUseRefusal(accountSetPath(set.dbName));
    return QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n打开“备份恢复数据”窗口进行恢复操作！");
}

BackupResult backupAccountSetFile(const AccountSetRow &set, const QString &key, const QString &folder,
                                  const QDateTime &when)
{
    // Ends with a default result before the set's file is opened.
    if (folder.trimmed().isEmpty())
        return BackupResult();
    Database db;
    try {
        db.open(accountSetPath(set.dbName), key, false);
    } catch (const DbError &e) {
        // A file that cannot be opened, or an invalid file name from accountSetPath, becomes a
        // Failed result naming the intended backup file. The caller thus handles it like other
        // backup results and not as an exception.
        BackupResult r;
        r.kind = BackupResult::Failed;
        r.file = backupFileName(folder, set.name, when);
        r.error = e.message();
        return r;
    }
    return backupAccountSet(db, folder, set.name, when);
}

} // namespace jxc
