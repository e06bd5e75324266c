/*
 * Defines the tree of rights and stores roles in jxc_role, one text column per group with one
 * digit per right. The dialogs' ticks become such strings through rightsStringsFromChecks and
 * return through rightsChecksFromStrings, with rightsTree() fixing columns and positions for both.
 * The refusal functions answer with a text for the operator, or empty text when the action is
 * allowed. addRole, modifyRole and deleteRole call them again inside their transaction and throw
 * DbError on a refusal, before anything is written.
 */
#include "core/system/roleLogic.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// Gives "cggl,xsgl,kcgl,tjgl,wlzk,qtcz". These fixed names go straight into the SQL text, while
// names and rights are bound as values.
QString roleColumns()
{
    QStringList cols;
    for (const RightsGroup &g : rightsTree())
        cols << g.column;
    return cols.join(QLatin1Char(','));
}

// The bound values of the six strings, in tree order; a missing group is empty text.
QVariantList rightsValues(const RightsStrings &rights)
{
    QVariantList values;
    for (const RightsGroup &g : rightsTree())
        values << rights.value(g.column, QString());
    return values;
}

} // namespace

// A right's place in its group is its place in the stored string: 显示商品成本价 is the 13th of qtcz, so
// its digit is at index 12. Inserting, removing or reordering rights would give stored digits
// another meaning; a right added at the end of a group reads as off for existing roles.
const QVector<RightsGroup> &rightsTree()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QVector<RightsGroup> tree = [] {
        // Listed in five groups, each with its own digit: the 11th in cggl but the 3rd in kcgl.
        // Ticking it in one group does not tick it in the others.
        const QString stockQuery = QStringLiteral("商品库存查询");
        return QVector<RightsGroup>{
            {QStringLiteral("cggl"), QStringLiteral("入库管理"),
             {QStringLiteral("采购入库录入"), QStringLiteral("采购入库审核"), QStringLiteral("采购退货录入"),
              QStringLiteral("采购退货审核"), QStringLiteral("生产入库录入"), QStringLiteral("生产入库审核"),
              QStringLiteral("次品返工录入"), QStringLiteral("次品返工审核"), QStringLiteral("入库统计"),
              QStringLiteral("退货统计"), stockQuery}},
            {QStringLiteral("xsgl"), QStringLiteral("出库管理"),
             {QStringLiteral("商品销售录入"), QStringLiteral("商品销售审核"), QStringLiteral("顾客退货录入"),
              QStringLiteral("顾客退货审核"), QStringLiteral("部门领用录入"), QStringLiteral("部门领用审核"),
              QStringLiteral("部门退回录入"), QStringLiteral("部门退回审核"), QStringLiteral("出库统计"),
              QStringLiteral("退库统计"), stockQuery}},
            {QStringLiteral("kcgl"), QStringLiteral("库存管理"),
             {QStringLiteral("库存盘点录入"), QStringLiteral("库存盘点审核"), stockQuery, QStringLiteral("库存报警")}},
            {QStringLiteral("tjgl"), QStringLiteral("统计报表"),
             {QStringLiteral("进销存明细表"), QStringLiteral("进销存汇总表"), QStringLiteral("收货对帐单"),
              QStringLiteral("发货对帐单"), QStringLiteral("发货成本统计"), QStringLiteral("销售毛利统计"), stockQuery}},
            {QStringLiteral("wlzk"), QStringLiteral("往来帐款"),
             {QStringLiteral("应收登记"), QStringLiteral("收款登记"), QStringLiteral("应收帐表"),
              QStringLiteral("应付登记"), QStringLiteral("付款登记"), QStringLiteral("应付帐表"), stockQuery}},
            {QStringLiteral("qtcz"), QStringLiteral("其它操作"),
             {QStringLiteral("商品管理"), QStringLiteral("供货商设置"), QStringLiteral("客户设置"),
              QStringLiteral("部门管理"), QStringLiteral("系统设置"), QStringLiteral("操作员设置"),
              QStringLiteral("角色管理"), QStringLiteral("帐套管理"), QStringLiteral("报表设计"),
              QStringLiteral("备份/恢复数据库"), QStringLiteral("数据清理"), QStringLiteral("年终结算"),
              QStringLiteral("显示商品成本价")}},
        };
    }();
    return tree;
}

// Each string gets the full length of its group, with missing flags written as 0. For the four
// rights of kcgl, {true, false, true} gives "1010".
RightsStrings rightsStringsFromChecks(const RightsChecks &checks)
{
    RightsStrings out;
    const QVector<RightsGroup> &tree = rightsTree();
    for (int g = 0; g < tree.size(); ++g) {
        QString s;
        for (int n = 0; n < tree.at(g).rights.size(); ++n) {
            const bool on = g < checks.size() && n < checks.at(g).size() && checks.at(g).at(n);
            s += on ? QLatin1Char('1') : QLatin1Char('0');
        }
        out.insert(tree.at(g).column, s);
    }
    return out;
}

// Accepts strings of any length: for kcgl, "101" reads as on, off, on, off, and a fifth digit
// would be ignored. Characters other than 1 count as off, and so does a missing column.
RightsChecks rightsChecksFromStrings(const RightsStrings &strings)
{
    RightsChecks out;
    for (const RightsGroup &g : rightsTree()) {
        const QString s = strings.value(g.column);
        QVector<bool> flags;
        for (int n = 0; n < g.rights.size(); ++n)
            flags << (n < s.size() && s.at(n) == QLatin1Char('1'));
        out << flags;
    }
    return out;
}

// Returns nullopt when there is no row with this id, so callers must test the result before using
// it.
std::optional<RoleRecord> readRole(Database &db, qint64 id)
{
    const ResultSet rs = db.query(
        QStringLiteral("SELECT id, r_sn, r_name, %1 FROM jxc_role WHERE id=?").arg(roleColumns()), {id});
    if (rs.isEmpty())
        return std::nullopt;
    RoleRecord r;
    r.id = rs.value(0, 0).toLongLong();
    r.sn = rs.text(0, QStringLiteral("r_sn"));
    r.name = rs.text(0, QStringLiteral("r_name"));
    for (const RightsGroup &g : rightsTree())
        r.rights.insert(g.column, rs.text(0, g.column));
    return r;
}

// Needs no database. An entry of nothing but spaces counts as empty.
QString roleNameRefusal(const QString &nameEntry)
{
    return nameEntry.trimmed().isEmpty() ? QStringLiteral("角色名称必须填写！") : QString();
}

// A blank name is refused before the query runs. The comparison uses the text as roleNameText
// would store it, so surrounding spaces do not get a duplicate through. exceptId leaves out the
// role's own row.
QString roleNameRefusal(Database &db, const QString &nameEntry, qint64 exceptId)
{
    if (QString refusal = roleNameRefusal(nameEntry); !refusal.isEmpty())
        return refusal;
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_role WHERE r_name=? AND id<>? LIMIT 1"),
                  {roleNameText(nameEntry), exceptId})
            .isValid())
        return QStringLiteral("角色名称不能重复！");
    return QString();
}

// Used for the duplicate check as well as for both writes; if they differed, a name could pass the
// check and be stored as a duplicate.
QString roleNameText(const QString &nameEntry)
{
    return safeSqlName(nameEntry.trimmed());
}

QString addRole(Database &db, const QString &nameEntry, const RightsStrings &rights)
{
    Transaction tx(db);
    if (const QString refusal = roleNameRefusal(db, nameEntry); !refusal.isEmpty())
        throw DbError(refusal);
    // Drawn in the same transaction as the insert, so the number and the row that uses it belong
    // together.
    const QString sn = getNewSn(db, QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
    QVariantList values{sn, roleNameText(nameEntry)};
    values << rightsValues(rights) << QString();
    // Nine placeholders: number, name, the six rights columns and rcgl. The column list grows with
    // rightsTree() but the placeholders do not, so a seventh group needs one more here.
    db.exec(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, %1, rcgl) VALUES (?,?,?,?,?,?,?,?,?)")
                .arg(roleColumns()),
            Params(values));
    tx.commit();
    return sn;
}

void modifyRole(Database &db, qint64 id, const QString &nameEntry, const RightsStrings &rights)
{
    Transaction tx(db);
    if (const QString refusal = roleNameRefusal(db, nameEntry, id); !refusal.isEmpty())
        throw DbError(refusal);
    // The number is read by id from the table, so the administrator check does not depend on what
    // the caller's list showed.
    const QString sn = db.scalar(QStringLiteral("SELECT r_sn FROM jxc_role WHERE id=?"), {id}).toString();
    if (const QString refusal = roleModifyRefusal(sn); !refusal.isEmpty())
        throw DbError(refusal);
    QVariantList values{roleNameText(nameEntry)};
    // The order must match the SET list built below: name, rights in tree order, rcgl, and last
    // the id for WHERE.
    values << rightsValues(rights) << QString() << id;
    QStringList sets{QStringLiteral("r_name=?")};
    for (const RightsGroup &g : rightsTree())
        sets << g.column + QStringLiteral("=?");
    sets << QStringLiteral("rcgl=?");
    db.exec(QStringLiteral("UPDATE jxc_role SET %1 WHERE id=?").arg(sets.join(QLatin1Char(','))), Params(values));
    tx.commit();
}

QString roleModifyRefusal(const QString &roleSn)
{
    return roleSn == QLatin1String(kAdminRoleSn) ? QStringLiteral("系统管理员不能修改！") : QString();
}

// The check for use comes first, so an administrator role that has operators is refused with the
// in-use text.
QString roleDeleteRefusal(Database &db, const QString &roleSn)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_admin WHERE r_sn=? LIMIT 1"), {roleSn}).isValid())
        return QStringLiteral("该角色已在使用，不能删除！");
    if (roleSn == QLatin1String(kAdminRoleSn))
        return QStringLiteral("系统管理员不能删除！");
    return QString();
}

void deleteRole(Database &db, qint64 id)
{
    Transaction tx(db);
    // A role that is already gone is not an error: the function returns without deleting anything.
    const ResultSet rs = db.query(QStringLiteral("SELECT r_sn FROM jxc_role WHERE id=?"), {id});
    if (rs.isEmpty())
        return;
    if (const QString refusal = roleDeleteRefusal(db, rs.text(0, QStringLiteral("r_sn"))); !refusal.isEmpty())
        throw DbError(refusal);
    db.exec(QStringLiteral("DELETE FROM jxc_role WHERE id=?"), {id});
    tx.commit();
}

} // namespace jxc
