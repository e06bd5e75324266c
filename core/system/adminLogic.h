#pragma once
// Operators of the account set (jxc_admin): adding, changing, copying, pasting
// and deleting them under the operator password rule. Every routine returns the
// refusal the operator sees (empty text when the action was done) and writes
// nothing when it refuses.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QString>

namespace jxc {

// The built-in operator, which can be neither changed nor deleted.
inline constexpr const char *kAdminName = "admin";
// Width of an entered name or password.
inline constexpr int kOperatorEntryMax = 16;

// The statement of the operator list: operators with their roles (an operator
// whose role does not exist is left out), by id; fields id, a_sn, a_name,
// r_sn, r_name.
QString operatorListSql();

// What the add and change dialogs hand over: the entries as typed.
struct OperatorEntry {
    QString name;
    QString roleSn;
    QString password;
    QString confirm;
};

// Whether the operator name is the built-in operator's.
bool isAdminName(const QString &name);

// Adds an operator with the next serial a_sn, the trimmed and sanitized name,
// the role, a_zreoje 0 and the protected password (an empty one too).
// Refusals: "用户名称必须填写！", "两次密码输入不一致！", "用户名称不能重复！".
QString addOperator(Database &db, const OperatorEntry &entry);

// Changes operator `id`: name and role; the password only when one was
// entered; a_zreoje kept. Refusals: "系统管理员不能修改！", those of
// addOperator (the name may stay the operator's own), and
// "当前登录的操作员不能修改用户名称！" when the logged-in operator `czyName`
// would be renamed (the screen lock and the log know him by that name).
QString modifyOperator(Database &db, qint64 id, const OperatorEntry &entry, const QString &czyName);

// What 复制操作员 remembers of an operator.
struct CopiedOperator {
    QString name;      // "复制 " + the operator's name
    QString roleSn;
    QString storedPwd; // the stored value, never the clear text
    Decimal zreoje;
};

// The copy of operator `id`; throws DbError when it does not exist.
CopiedOperator copyOperator(Database &db, qint64 id);

// Appends an operator from a copy: the next serial a_sn, the copied name
// followed by that number (the copied part shortened so the name fits its
// column), the copied role, stored password and amount. Refuses
// "用户名称不能重复！" when the name is taken. `newSn` receives the number.
QString pasteOperator(Database &db, const CopiedOperator &copy, QString *newSn = nullptr);

// The refusal of deleting the operator named `name`, checked in this order:
// "该操作员已发生过业务，不能删除！" when a purchase receipt or sale names it,
// "系统管理员不能删除！" for the built-in operator, "当前登录的操作员不能删除！"
// for the logged-in operator `czyName`; else empty text.
QString operatorDeleteRefusal(Database &db, const QString &name, const QString &czyName);
// Deletes the operator with number `aSn` after operatorDeleteRefusal of its name passed.
QString deleteOperator(Database &db, const QString &aSn, const QString &czyName);

} // namespace jxc
