/*
 * Builds the SELECT statements for the stock windows as text with named placeholders and a
 * matching map of bound values; running them is left to the caller. Conditions are appended to a
 * WHERE clause that already holds a fixed test, so an added filter can start with AND. A filter's
 * text and its bound value are added in the same branch, which keeps placeholders and values in
 * step when a filter is left out.
 */
#include "stock/kccxLogic.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// Adds "AND (any of `columns` contains the key)" when the key is not empty.
void addKey(const QString &typed, const QStringList &columns, QString *where, QVariantMap *params)
{
    // Trimming comes before the empty test, so a key of blanks counts as no key and leaves both
    // the text and the map untouched.
    const QString key = safeSqlText(typed.trimmed());
    if (key.isEmpty())
        return;
    *where += QStringLiteral(" AND ") + anyContainsCondition(columns, QStringLiteral("key"));
    params->insert(QStringLiteral("key"), likeContains(key));
}

// A LIKE pattern of the texts starting with `prefix`, its wildcards escaped.
QString startingWith(const QString &prefix)
{
    // Drops the leading wildcard of the contains pattern: 01 gives %01%, then 01%, which matches
    // 01 and 0102 but not 1201.
    return likeContains(prefix).mid(1);
}

} // namespace

SqlQuery stockQuery(const QString &classSn, const QString &key, const std::optional<StockBounds> &bounds)
{
    // A NULL g_jy is read as 0, so goods without that mark are kept.
    QString where = QStringLiteral(" WHERE g.g_sn <> '00000000' AND coalesce(g.g_jy, 0) = 0");
    QVariantMap params;
    if (!classSn.isEmpty()) {
        where += QStringLiteral(" AND g.gc_sn LIKE :cls ESCAPE '\\'");
        params.insert(QStringLiteral("cls"), startingWith(classSn));
    }
    addKey(key,
           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.gg_name"),
            QStringLiteral("g.dw_name"), QStringLiteral("g.color_name")},
           &where, &params);
    // Both ends are inclusive. A NULL g_kc fails the comparison, so such goods drop out once
    // bounds are given, though hsje counts their stock as 0.
    if (bounds) {
        where += QStringLiteral(" AND g.g_kc >= :lower AND g.g_kc <= :upper");
        params.insert(QStringLiteral("lower"), bounds->lower.toVariant());
        params.insert(QStringLiteral("upper"), bounds->upper.toVariant());
    }
    return {QStringLiteral("SELECT g.*, c.gc_name, coalesce(g.g_kc, 0) * coalesce(g.g_pjjj, 0) AS hsje"
                           " FROM jxc_goods g JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn")
                + where + QStringLiteral(" ORDER BY g.g_sn"),
            Params(params)};
}

bool belowMinimum(const QVariant &stock, const QVariant &minimum)
{
    // Without a minimum there is nothing to fall below, which agrees with stockAlarmQuery, where a
    // NULL g_zdkc also fails the test.
    if (minimum.isNull() || !minimum.isValid())
        return false;
    return Decimal::fromVariant(stock) < Decimal::fromVariant(minimum);
}

SqlQuery stockClassesQuery()
{
    return {QStringLiteral("SELECT id, gc_sn, gc_name, gc_cid, gc_pid FROM jxc_goodsclass ORDER BY id"), {}};
}

SqlQuery goodsLedgerQuery(const QString &goodsSn, const QDate &from, const QDate &to, const QString &flag)
{
    // The upper limit gets a time of day: with `to` on the 31st, a movement at 15:20 that day is
    // still listed.
    QString sql = QStringLiteral("SELECT * FROM jxc_goodslist WHERE g_sn = :g AND gl_kdrq >= :from AND gl_kdrq <= :to");
    QVariantMap params{{QStringLiteral("g"), goodsSn},
                       {QStringLiteral("from"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("to"), to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")}};
    if (!flag.isEmpty()) {
        sql += QStringLiteral(" AND gl_flag = :flag");
        params.insert(QStringLiteral("flag"), flag);
    }
    return {sql + QStringLiteral(" ORDER BY id DESC"), Params(params)};
}

SqlQuery stockAlarmQuery(const QString &key)
{
    // The comparison is strict: stock 5 with minimum 5 is not listed, stock 4 is.
    QString where = QStringLiteral(" WHERE g_kc < g_zdkc AND g_sn <> '00000000'");
    QVariantMap params;
    addKey(key, {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("gg_name")},
           &where, &params);
    return {QStringLiteral("SELECT g_sn, g_name, dw_name, gg_name, color_name, g_zdkc, g_kc AS kc FROM jxc_goods")
                + where + QStringLiteral(" ORDER BY g_kc, g_sn"),
            Params(params)};
}

} // namespace jxc
