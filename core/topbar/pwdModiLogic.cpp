/*
 * Finds the operator's row in jxc_admin by name, verifies an entry against its stored password
 * and, for a change, writes the new hash back to that same row.
 */
#include "core/topbar/pwdModiLogic.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// The id and stored password of the operator, as the login finds it.
ResultSet operatorRow(Database &db, const QString &czyName)
{
    return db.query(QStringLiteral("SELECT id, a_pwd FROM jxc_admin WHERE a_name=? ORDER BY id LIMIT 1"), {czyName});
}

} // namespace

bool operatorPasswordOk(Database &db, const QString &czyName, const QString &entry)
{
    const ResultSet rs = operatorRow(db, czyName);
    // The test for a row comes first, since reading row 0 needs one.
    return !rs.isEmpty() && verifyPassword(passwordText(entry), rs.text(0, QStringLiteral("a_pwd")));
}

PasswordChange changeOperatorPassword(Database &db, const QString &czyName, const QString &currentEntry,
                                      const QString &newEntry, const QString &confirmEntry)
{
    if (newEntry.trimmed() != confirmEntry.trimmed())
        return PasswordChange::Mismatch;
    const ResultSet rs = operatorRow(db, czyName);
    if (rs.isEmpty() || !verifyPassword(passwordText(currentEntry), rs.text(0, QStringLiteral("a_pwd"))))
        return PasswordChange::WrongCurrent;
    // Updates by id, so just the verified row changes even if several share the name; value(0, 0)
    // is the id because the query selects it first.
    db.exec(QStringLiteral("UPDATE jxc_admin SET a_pwd=? WHERE id=?"),
            {hashPassword(passwordText(newEntry)), rs.value(0, 0)});
    return PasswordChange::Changed;
}

} // namespace jxc
