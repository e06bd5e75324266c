/*
 * Reads and writes the component rows of kits and keeps a kit from containing itself. The single
 * add and the copy both run kitWouldCycle before they insert, because a cycle can only come from a
 * new link; changing a quantity or deleting a row needs no such check. A single add reports a
 * refusal by throwing DbError, while a copy collects the refused codes and carries on.
 */
#include "masterdata/kitLogic.h"

#include "masterdata/spxxglLogic.h"

namespace jxc {

namespace {

QString t(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The left join keeps a row whose goods record is gone, with empty goods columns, so it can still
// be seen and deleted.
BoundSql kitListQuery(const QString &owner)
{
    return {QStringLiteral("select p.pl_gsn, g.g_name, g.dw_name, g.gg_name, p.pl_sl, p.id, p.g_sn, p.pl_note,"
                           " p.a_name from jxc_plxx p left join jxc_goods g on g.g_sn = p.pl_gsn where p.g_sn = ?"
                           " order by p.id"),
            {owner}};
}

QString kitPanelSql(KitPanelMode mode)
{
    return QStringLiteral("select g_sn, g_name, dw_name, gg_name, color_name, g_jm, g_bz from jxc_goods"
                          " where g_sn <> '00000000' and g_jy = 0%1 order by g_sn")
        .arg(mode == KitPanelMode::Copy ? QStringLiteral(" and g_tssp <> 0") : QString());
}

// The search starts with the component itself, so a kit offered as its own component is found too.
// Example: for kit A and component B, where B contains C and C contains A, the set grows from B to
// C to A, and the match on A gives true.
bool kitWouldCycle(Database &db, const QString &kitSn, const QString &componentSn)
{
    // Every goods the component contains, at any depth; UNION stops at a cycle already stored.
    return db.scalar(QStringLiteral("with recursive inside(sn) as (select ? union select p.pl_gsn from jxc_plxx p"
                                    " join inside on p.g_sn = inside.sn)"
                                    " select 1 from inside where sn = ? collate nocase limit 1"),
                     {componentSn, kitSn})
        .isValid();
}

// The first failing check supplies the text. The two that need no database come first and the
// recursive search comes last.
QString kitComponentRefusal(Database &db, const QString &owner, const QString &componentSn, Decimal qty)
{
    if (qty <= Decimal())
        return t("配料数量必须大于0，重新输入！");
    if (QString::compare(componentSn, owner, Qt::CaseInsensitive) == 0)
        return t("该配料信息不能加入！");
    if (db.scalar(QStringLiteral("select 1 from jxc_plxx where g_sn = ? and pl_gsn = ? limit 1"), {owner, componentSn})
            .isValid())
        return t("配料信息已存在，不能加入！");
    if (!db.scalar(QStringLiteral("select 1 from jxc_goods where g_sn = ? limit 1"), {componentSn}).isValid())
        return t("商品不存在：%1").arg(componentSn);
    if (kitWouldCycle(db, owner, componentSn))
        return t("该配料中包含当前商品，不能加入！");
    return {};
}

qint64 addKitComponent(Database &db, const QString &owner, const QString &componentSn, Decimal qty,
                       const QString &czyName)
{
    // Checked again here, so a caller that skipped kitComponentRefusal cannot store a refused row.
    if (const QString refusal = kitComponentRefusal(db, owner, componentSn, qty); !refusal.isEmpty())
        throw DbError(refusal);
    db.exec(QStringLiteral("insert into jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) values (?, ?, ?, ?)"),
            {owner, componentSn, qty.toVariant(), czyName});
    return db.lastInsertId();
}

Decimal kitLineQuantity(Database &db, qint64 id)
{
    return Decimal::fromVariant(db.scalar(QStringLiteral("select pl_sl from jxc_plxx where id = ?"), {id}));
}

void setKitLineQuantity(Database &db, qint64 id, Decimal qty)
{
    if (qty <= Decimal())
        throw DbError(t("配料数量必须大于0，重新输入！"));
    db.exec(QStringLiteral("update jxc_plxx set pl_sl = ? where id = ?"), {qty.toVariant(), id});
}

void deleteKitLine(Database &db, qint64 id)
{
    db.exec(QStringLiteral("delete from jxc_plxx where id = ?"), {id});
}

KitCopyResult copyKit(Database &db, const QString &fromKit, const QString &owner, const QString &czyName)
{
    KitCopyResult result;
    Transaction tx(db);
    // The source rows are read in full before the loop inserts into the same table.
    const ResultSet rows = db.query(
        QStringLiteral("select pl_gsn, pl_sl, pl_note from jxc_plxx where g_sn = ? order by id"), {fromKit});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString component = rows.text(r, QStringLiteral("pl_gsn"));
        if (db.scalar(QStringLiteral("select 1 from jxc_plxx where g_sn = ? and pl_gsn = ? limit 1"), {owner, component})
                .isValid())
            continue;
        // Example: A already has B, and the copied kit holds B and C, where C contains A. B was
        // skipped above without a report, C lands in refused, and added stays 0.
        if (QString::compare(component, owner, Qt::CaseInsensitive) == 0 || kitWouldCycle(db, owner, component)) {
            result.refused << component;
            continue;
        }
        db.exec(QStringLiteral("insert into jxc_plxx (g_sn, pl_gsn, pl_sl, pl_note, a_name) values (?, ?, ?, ?, ?)"),
                {owner, component, rows.value(r, QStringLiteral("pl_sl")), rows.value(r, QStringLiteral("pl_note")),
                 czyName});
        ++result.added;
    }
    tx.commit();
    return result;
}

} // namespace jxc
