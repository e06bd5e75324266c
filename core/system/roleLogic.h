#pragma once
// Roles (jxc_role) and the rights tree: the six groups of rights with their
// entries, the rights strings stored per group, and adding, changing and
// deleting roles.
#include "core/Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace jxc {

// One group of the rights tree: the column of jxc_role holding its string,
// the tree text, and its rights in position order (right n is character n).
struct RightsGroup {
    QString column;
    QString caption;
    QStringList rights;
};

// The six groups in tree order: cggl, xsgl, kcgl, tjgl, wlzk, qtcz.
const QVector<RightsGroup> &rightsTree();

// Rights strings keyed by group column.
using RightsStrings = QMap<QString, QString>;
// Checked state of every right: one list per group in tree order, one flag per
// right in position order.
using RightsChecks = QVector<QVector<bool>>;

// The strings of the checked rights: per group one "1" or "0" per right. A
// group or right missing from `checks` counts as unchecked.
RightsStrings rightsStringsFromChecks(const RightsChecks &checks);
// Which rights the stored strings grant: right n of a group when character n
// of its string is "1". A short string leaves the rest unchecked; characters
// beyond the group's size are ignored.
RightsChecks rightsChecksFromStrings(const RightsStrings &strings);

// The built-in role 系统管理员.
inline constexpr const char *kAdminRoleSn = "100001";

struct RoleRecord {
    qint64 id = 0;
    QString sn;
    QString name;
    RightsStrings rights;
};

// The role row with this id, or nothing.
std::optional<RoleRecord> readRole(Database &db, qint64 id);

// The refusal of a role name entry ("角色名称必须填写！" when empty once
// trimmed); empty text when it may be saved.
QString roleNameRefusal(const QString &nameEntry);
// The same, and "角色名称不能重复！" when a role other than the one with id
// `exceptId` (0: none) already has the name: operators choose a role by its
// name, so two roles of one name could not be told apart.
QString roleNameRefusal(Database &db, const QString &nameEntry, qint64 exceptId = 0);
// The stored form of a name entry: trimmed, then safeSqlName.
QString roleNameText(const QString &nameEntry);

// Appends a role with the next serial number, the stored form of the name,
// the six strings and an empty rcgl. Returns the new r_sn. Throws DbError with
// the refusal for an empty or taken name.
QString addRole(Database &db, const QString &nameEntry, const RightsStrings &rights);
// Rewrites the name and the six strings of the role with this id; the number
// stays. Throws DbError with the refusal for an empty or taken name or the
// built-in role.
void modifyRole(Database &db, qint64 id, const QString &nameEntry, const RightsStrings &rights);

// "系统管理员不能修改！" for the built-in role, else empty text.
QString roleModifyRefusal(const QString &roleSn);
// Why the role may not be deleted: "该角色已在使用，不能删除！" when an
// operator has it, "系统管理员不能删除！" for the built-in role; else empty text.
QString roleDeleteRefusal(Database &db, const QString &roleSn);
// Deletes the role with this id; throws DbError with the refusal when it may
// not be deleted. Checked and deleted in one transaction.
void deleteRole(Database &db, qint64 id);

} // namespace jxc
