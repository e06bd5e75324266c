/*
 * Holds the rules and SQL for operators in jxc_admin. Add and change pass through one entry check,
 * while paste tests only the name and delete has a refusal check of its own, which the window also
 * calls before asking. Expected refusals come back as text for the user, but a row that no longer
 * exists raises DbError in change, copy and delete. Add, change and paste write inside a
 * transaction that counts only once commit() is reached.
 */
#include "core/system/adminLogic.h"

#include "core/Comm.h"

namespace jxc {

namespace {

const QString kNameRequired = QStringLiteral("用户名称必须填写！");
const QString kPasswordsDiffer = QStringLiteral("两次密码输入不一致！");
const QString kNameTaken = QStringLiteral("用户名称不能重复！");
// Limits pasted names, which can outgrow the 16 characters allowed for typing because they gain a
// prefix and a number.
constexpr int kNameColumnMax = 32;

// Whether another operator than `exceptId` (0: none) has the name; names
// compare as the column does, without regard to case.
bool nameTaken(Database &db, const QString &name, qint64 exceptId = 0)
{
    // With exceptId 0 the id condition excludes nobody, as long as no row has id 0. A change
    // passes its own id, so an operator can keep its name.
    return db.scalar(QStringLiteral("select count(*) from jxc_admin where a_name=? and id<>?"), {name, exceptId})
               .toLongLong()
        > 0;
}

// The refusal of an entry, or empty text; `name` receives the name to store.
QString checkEntry(Database &db, const OperatorEntry &entry, qint64 exceptId, QString *name)
{
    // A name of blanks only counts as empty. On this refusal and the next, *name is left
    // untouched.
    if (entry.name.trimmed().isEmpty())
        return kNameRequired;
    // Outer blanks are ignored in the comparison: "abc " and "abc" agree.
    if (entry.password.trimmed() != entry.confirm.trimmed())
        return kPasswordsDiffer;
    *name = safeSqlName(entry.name.trimmed());
    // Tests the sanitized name, since that is the one to be stored; the typed form could hide a
    // duplicate.
    if (nameTaken(db, *name, exceptId))
        return kNameTaken;
    return QString();
}

// Whether two operator names are one operator's (names compare as the column
// does, without regard to case).
bool sameOperator(const QString &a, const QString &b)
{
    // An empty b, as when no login name is known, matches nobody.
    return !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString operatorListSql()
{
    return QStringLiteral("select a.id, a.a_sn, a.a_name, a.r_sn, r.r_name from jxc_admin a "
                          "join jxc_role r on r.r_sn = a.r_sn order by a.id");
}

bool isAdminName(const QString &name)
{
    // Blanks and case are ignored, so " Admin " is the built-in operator too.
    return name.trimmed().compare(QLatin1String(kAdminName), Qt::CaseInsensitive) == 0;
}

QString addOperator(Database &db, const OperatorEntry &entry)
{
    QString name;
    if (const QString refusal = checkEntry(db, entry, 0, &name); !refusal.isEmpty())
        return refusal;
    Transaction tx(db);
    const QString sn = getNewSn(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    db.exec(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd) values (?,?,?,0,?)"),
            {sn, name, entry.roleSn, hashPassword(passwordText(entry.password))});
    tx.commit();
    return QString();
}

QString modifyOperator(Database &db, qint64 id, const OperatorEntry &entry, const QString &czyName)
{
    // The protection rules use the stored name, not the one on screen, which may be out of date.
    const QVariant current = db.scalar(QStringLiteral("select a_name from jxc_admin where id=?"), {id});
    if (!current.isValid())
        throw DbError(QStringLiteral("操作员不存在"));
    if (isAdminName(current.toString()))
        return QStringLiteral("系统管理员不能修改！");
    QString name;
    if (const QString refusal = checkEntry(db, entry, id, &name); !refusal.isEmpty())
        return refusal;
    // The second comparison is case-sensitive: a logged-in "Li" may not become "li" either, though
    // sameOperator treats both as one operator.
    if (sameOperator(current.toString(), czyName) && name != current.toString())
        return QStringLiteral("当前登录的操作员不能修改用户名称！");
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_admin set a_name=?, r_sn=? where id=?"), {name, entry.roleSn, id});
    // A blank password means no change, so a_pwd is written separately; the shared transaction
    // keeps both updates together.
    if (!entry.password.trimmed().isEmpty())
        db.exec(QStringLiteral("update jxc_admin set a_pwd=? where id=?"),
                {hashPassword(passwordText(entry.password)), id});
    tx.commit();
    return QString();
}

CopiedOperator copyOperator(Database &db, qint64 id)
{
    const ResultSet rs =
        db.query(QStringLiteral("select a_name, r_sn, a_pwd, a_zreoje from jxc_admin where id=?"), {id});
    if (rs.isEmpty())
        throw DbError(QStringLiteral("操作员不存在"));
    CopiedOperator copy;
    copy.name = QStringLiteral("复制 ") + rs.text(0, QStringLiteral("a_name"));
    copy.roleSn = rs.text(0, QStringLiteral("r_sn"));
    copy.storedPwd = rs.text(0, QStringLiteral("a_pwd"));
    copy.zreoje = Decimal::fromVariant(rs.value(0, QStringLiteral("a_zreoje")));
    return copy;
}

QString pasteOperator(Database &db, const CopiedOperator &copy, QString *newSn)
{
    Transaction tx(db);
    const QString sn = getNewSn(db, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // Room for the number is reserved first: with a 4-character sn the copied part is limited to
    // 32 - 4 = 28. "复制 Li" and "0007" give "复制 Li0007".
    const QString name = cutText(copy.name, kNameColumnMax - sn.size()) + sn;
    if (nameTaken(db, name))
        return kNameTaken;
    // storedPwd is already hashed and goes in as it is; hashing it again would make the copied
    // password unusable.
    db.exec(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd) values (?,?,?,?,?)"),
            {sn, name, copy.roleSn, copy.zreoje.toVariant(), copy.storedPwd});
    tx.commit();
    // Set after the commit, so the caller receives a number only for a stored operator.
    if (newSn)
        *newSn = sn;
    return QString();
}

QString operatorDeleteRefusal(Database &db, const QString &name, const QString &czyName)
{
    // Receipts and sales refer to the operator by name, hence the same name for both tables. The
    // query yields a row only if one of them matches, so a valid value means the operator is in
    // use.
    const QVariant used = db.scalar(QStringLiteral("select 1 where exists (select 1 from jxc_jhd where a_name=?) "
                                                   "or exists (select 1 from jxc_lsxsd where a_name=?)"),
                                    {name, name});
    if (used.isValid())
        return QStringLiteral("该操作员已发生过业务，不能删除！");
    if (isAdminName(name))
        return QStringLiteral("系统管理员不能删除！");
    if (sameOperator(name, czyName))
        return QStringLiteral("当前登录的操作员不能删除！");
    return QString();
}

QString deleteOperator(Database &db, const QString &aSn, const QString &czyName)
{
    // Looks up the name by number, so that the refusal check runs on the stored name.
    const QVariant name = db.scalar(QStringLiteral("select a_name from jxc_admin where a_sn=? order by id limit 1"),
                                    {aSn});
    if (!name.isValid())
        throw DbError(QStringLiteral("操作员不存在"));
    if (const QString refusal = operatorDeleteRefusal(db, name.toString(), czyName); !refusal.isEmpty())
        return refusal;
    db.exec(QStringLiteral("delete from jxc_admin where a_sn=?"), {aSn});
    return QString();
}

} // namespace jxc
