#pragma once
// The login rule without its window: the operator is looked up in the chosen
// account set, the typed password checked against the stored one, and on
// success the set is brought up to date and the login written to the log.
#include "core/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace jxc {

struct OperatorLogin {
    QString czyName; // the operator's name as stored, trimmed
    QString roleSn;  // the operator's role
    // Numbers that two documents of the set share (left as they are), for the operator to check.
    QStringList sharedNumbers;
};

// True when the operator exists and has no password (the login window then
// says so beside the password field).
bool operatorHasEmptyPassword(Database &db, const QString &operatorName);

// Logs `operatorName` in with the password typed into the login field: nothing
// when there is no such operator or the password is wrong (the set is left
// untouched); else the schema upgrades run and "登录系统" is logged at `now`, and
// the operator and role are returned. A failure of the upgrade or the log
// throws DbError and leaves the previous login as it was.
std::optional<OperatorLogin> loginOperator(Database &db, const QString &operatorName, const QString &typedPassword,
                                           const QDateTime &now);

} // namespace jxc
