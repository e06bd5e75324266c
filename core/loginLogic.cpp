/*
 * Answers two questions about an operator's row in jxc_admin: whether its stored password counts
 * as empty, and whether a typed one opens a login. Both take the row with the lowest id, so with
 * duplicate names the hint and the login speak of the same operator.
 */
#include "core/loginLogic.h"

#include "core/Comm.h"
#include "core/entryKeys.h"

namespace jxc {

bool operatorHasEmptyPassword(Database &db, const QString &operatorName)
{
    const QVariant stored = db.scalar(QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name=? ORDER BY id LIMIT 1"),
                                      {operatorName});
    // An unknown operator gives an invalid value and so false.
    return stored.isValid() && passwordIsEmpty(stored.toString());
}

std::optional<OperatorLogin> loginOperator(Database &db, const QString &operatorName, const QString &typedPassword,
                                           const QDateTime &now)
{
    const ResultSet rs = db.query(
        QStringLiteral("SELECT a_name, r_sn, a_pwd FROM jxc_admin WHERE a_name=? ORDER BY id LIMIT 1"), {operatorName});
    if (rs.isEmpty() || !verifyPassword(passwordText(typedPassword), rs.text(0, QStringLiteral("a_pwd"))))
        return std::nullopt;
    // The stored name is returned, not the one passed in; the log entry below uses it too.
    OperatorLogin login{rs.text(0, QStringLiteral("a_name")).trimmed(), rs.text(0, QStringLiteral("r_sn")), {}};
    login.sharedNumbers = upgradeDatabase(db);
    tidyLeftScratch(db);
    writeLog(db, login.czyName, QStringLiteral("登录系统"), now);
    return login;
}

} // namespace jxc
