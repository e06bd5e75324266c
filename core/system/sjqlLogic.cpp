/*
 * Clears the open account set in one of four modes, makes the copy offered beforehand, and reads
 * and writes the company details for the guide. Windows go through clearCurrentAccountSet, which
 * holds the set alone around clearAccountSet. Failures are thrown as DbError, while refusals come
 * back as text, empty meaning success.
 */
#include "core/system/sjqlLogic.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/menuRights.h"
#include "core/system/backupLogic.h"
#include "core/dbObjects.h"

namespace jxc {

QString clearingBackupFile(const QString &folder, const QDateTime &when)
{
    // "/data" and "/data/" give the same path, as the slash is added only when missing.
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("系统数据库") + when.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) +
           QStringLiteral(".Dat");
}

QString backupBeforeClearing(Database &db, const QString &folder, const QDateTime &when)
{
    const BackupResult r = backupToFile(db, clearingBackupFile(folder, when));
    // Every outcome other than Done becomes an exception, so a caller that gets a file name back
    // can rely on the copy being finished.
    if (r.kind != BackupResult::Done)
        throw DbError(QStringLiteral("备份失败：") + r.error);
    return r.file;
}

QStringList goodsTables()
{
    return {QStringLiteral("jxc_goodsclass"), QStringLiteral("jxc_goods"), QStringLiteral("jxc_color"),
            QStringLiteral("jxc_dw"), QStringLiteral("jxc_ggxh")};
}

void initDatabaseKeepPartners(Database &db)
{
    Transaction tx(db);
    initDatabaseKeepBasic(db);
    // A table that cannot be recreated throws before the commit, so goods are not left half reset.
    for (const QString &table : goodsTables())
        if (!createTableByName(db, table))
            throw DbError(QStringLiteral("数据表不存在：%1").arg(table));
    tx.commit();
}

void clearAccountSet(Database &db, ClearMode mode)
{
    // A new mode needs its own case: without one nothing would be cleared, yet
    // clearCurrentAccountSet would still return the empty text of success.
    switch (mode) {
    case ClearMode::KeepBasic:
        initDatabaseKeepBasic(db);
        return;
    case ClearMode::KeepGoods:
        initDatabaseKeepGoods(db);
        return;
    case ClearMode::KeepPartners:
        initDatabaseKeepPartners(db);
        return;
    case ClearMode::All:
        initDatabase(db);
        return;
    }
}

QString clearCurrentAccountSet(TF_DataModule &dm, ClearMode mode)
{
    // The empty text from the callback means cleared; a refusal by withSetAlone is passed on
    // unchanged.
    return dm.withSetAlone([&] {
        clearAccountSet(dm.ADOConn(), mode);
        return QString();
    });
}

CompanyInfo readCompany(Database &db)
{
    const ResultSet rs =
        db.query(QStringLiteral("SELECT c_name, c_jc, c_tele, c_address FROM jxc_company ORDER BY id LIMIT 1"));
    if (rs.isEmpty())
        return {};
    // The order must match the fields of CompanyInfo, which are filled by position.
    return {rs.text(0, QStringLiteral("c_name")), rs.text(0, QStringLiteral("c_jc")),
            rs.text(0, QStringLiteral("c_tele")), rs.text(0, QStringLiteral("c_address"))};
}

QString saveGuideCompany(Database &db, const CompanyInfo &company, const QString &roleSn)
{
    const CompanyInfo typed{company.name.trimmed(), company.jc.trimmed(), company.tele.trimmed(),
                            company.address.trimmed()};
    const CompanyInfo stored = readCompany(db);
    // Tested before the right, so a role without it can still pass this step with the details
    // unchanged.
    if (typed.name.isEmpty()
        || (typed.name == stored.name && typed.jc == stored.jc && typed.tele == stored.tele
            && typed.address == stored.address))
        return QString();
    const MenuFunction *settings = findMenuFunction(QStringLiteral("btn_Menu6_Btn5"));
    if (const QString refusal = menuRefusal(*settings, [&](const QString &group, int position) {
            return checkRight(db, roleSn, group, position);
        });
        !refusal.isEmpty())
        return refusal;
    // The smallest id is the row readCompany reads, so the comparison above and this write concern
    // the same row.
    db.exec(QStringLiteral("UPDATE jxc_company SET c_name=?, c_jc=?, c_tele=?, c_address=? "
                           "WHERE id=(SELECT min(id) FROM jxc_company)"),
            {typed.name, typed.jc, typed.tele, typed.address});
    return QString();
}

} // namespace jxc
