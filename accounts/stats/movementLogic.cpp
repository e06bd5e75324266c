#include "accounts/stats/movementLogic.h"

#include "core/Comm.h"
#include "core/report/reportBuilder.h"

namespace jxc {

namespace {

// The movement kinds of the detail and the summary, with their side and label.
// Receipts and stock-takings count in as stored; sales and requisitions out as
// stored; returns are stored negative and count negated on the other side.
struct MovementKind {
    const char *flag;
    const char *label;
    bool in;
    bool negated;
};

const MovementKind kMovementKinds[] = {
    {"cj", "采购入库单", true, false},  {"sc", "生产入库单", true, false},  {"ct", "采购退货单", false, true},
    {"st", "次品返工单", false, true},  {"xs", "商品销售单", false, false}, {"ly", "部门领用单", false, false},
    {"xt", "顾客退货单", true, true},   {"lt", "部门退回单", true, true},   {"pd", "库存盘点单", true, false},
};

// "'cj', 'sc', ..." of the kinds that pass `pick` (codes are written in code, never typed).
template <class Pick>
QString codes(Pick pick)
{
    QStringList out;
    for (const MovementKind &k : kMovementKinds)
        if (pick(k))
            out << QStringLiteral("'%1'").arg(QLatin1String(k.flag));
    return out.join(QStringLiteral(", "));
}

// A signed quantity or amount of one side: `column` as stored for the side's
// kinds, negated for its returns, 0 for the other side.
QString sideValue(bool in, const QString &column)
{
    return QStringLiteral("CASE WHEN l.gl_flag IN (%1) THEN l.%3 WHEN l.gl_flag IN (%2) THEN -l.%3 ELSE 0 END")
        .arg(codes([in](const MovementKind &k) { return k.in == in && !k.negated; }),
             codes([in](const MovementKind &k) { return k.in == in && k.negated; }), column);
}

// The side's price: as stored for the side's kinds, 0 for the other side.
QString sidePrice(bool in)
{
    return QStringLiteral("CASE WHEN l.gl_flag IN (%1) THEN l.gl_dj ELSE 0 END")
        .arg(codes([in](const MovementKind &k) { return k.in == in; }));
}

QString kindLabels()
{
    QString out = QStringLiteral("CASE l.gl_flag");
    for (const MovementKind &k : kMovementKinds)
        out += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(k.flag), QString::fromUtf8(k.label));
    return out + QStringLiteral(" ELSE '' END");
}

// The goods the filter asks for, other than the discount goods, with their category.
QString goodsCte(const MovementFilter &f, QVariantMap *params)
{
    QString sql = QStringLiteral(
        "goods AS (SELECT g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, c.gc_name"
        " FROM jxc_goods g JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn WHERE g.g_sn <> '00000000'");
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" AND substr(g.gc_sn, 1, length(:cls)) = :cls");
        params->insert(QStringLiteral("cls"), f.classSn);
    }
    const QString key = safeSqlText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" AND (g.g_sn LIKE :key ESCAPE '\\' OR g.g_jm LIKE :key ESCAPE '\\'"
                              " OR g.g_name LIKE :key ESCAPE '\\' OR g.gg_name LIKE :key ESCAPE '\\')");
        params->insert(QStringLiteral("key"), likeContains(key));
    }
    return sql + QLatin1Char(')');
}

// The id of a goods' last movement before the period (op "<", d1) or up to its end (op "<=", d2).
QString lastRowId(const char *op, const char *bound)
{
    return QStringLiteral("(SELECT x.id FROM jxc_goodslist x WHERE x.g_sn = g.g_sn AND x.gl_kdrq %1 :%2"
                          " ORDER BY x.gl_kdrq DESC, x.id DESC LIMIT 1)")
        .arg(QLatin1String(op), QLatin1String(bound));
}

// The detail's columns in the order shown: the goods' category, unit, model and colour, all
// else from the movement.
QString detailColumns()
{
    const QStringList fromGoods{"gc_name", "dw_name", "gg_name", "color_name"};
    QStringList out;
    for (const char *c : {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name",
                          "color_name", "dnote", "rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc", "gl_pjjj",
                          "gl_kczje", "a_name", "gl_checker", "gl_chkrq", "t_ph", "id", "gl_flag"}) {
        const QString column = QLatin1String(c);
        const QString table = fromGoods.contains(column) ? QStringLiteral("g") : QStringLiteral("m");
        out << QStringLiteral("%1.%2 AS %2").arg(table, column);
    }
    return out.join(QStringLiteral(", "));
}

const char *const kMovedInPeriod =
    "EXISTS (SELECT 1 FROM jxc_goodslist y WHERE y.g_sn = g.g_sn AND y.gl_kdrq >= :d1 AND y.gl_kdrq <= :d2)";

ListColumn column(const QString &caption, const char *field, double width, ListColumn::Footer footer,
                  const QString &group = QString(), bool number = false)
{
    ListColumn c;
    c.caption = caption;
    c.field = QString::fromLatin1(field);
    c.width = width;
    c.footer = footer;
    c.group = group;
    if (footer == ListColumn::Text)
        c.footerText = QStringLiteral("合计");
    if (number) {
        c.align = ReportHAlign::Right;
        c.format = QStringLiteral("#,##0.00");
    }
    return c;
}

Report listReport(ListReportBuilder &b, const QString &title, const StatsPeriod &period, const ResultSet &rows,
                  const QDateTime &printedAt)
{
    b.setTitle(title);
    b.setPaper(ReportOrientation::Landscape, 10);
    b.addHeaderLine(QStringLiteral("统计日期：%1至%2").arg(period.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                          period.to.toString(QStringLiteral("yyyy-MM-dd"))),
                    QStringLiteral("打印时间：") + printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    r.setDataset(b.dataset(), rows);
    return r;
}

} // namespace

QString movementKindLabel(const QString &flag)
{
    for (const MovementKind &k : kMovementKinds)
        if (flag == QLatin1String(k.flag))
            return QString::fromUtf8(k.label);
    return QString();
}

StatsQuery movementDetailQuery(const MovementFilter &f)
{
    QVariantMap params{{QStringLiteral("d1"), f.period.d1()}, {QStringLiteral("d2"), f.period.d2()}};
    const QString allKinds = codes([](const MovementKind &) { return true; });
    QString sql = QStringLiteral("WITH ") + goodsCte(f, &params) + QStringLiteral(", moves AS (");
    sql += QStringLiteral("SELECT l.id, l.gl_flag, l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, l.g_name, %1 AS dnote,"
                          " %2 AS rksl, %3 AS rkdj, %4 AS rkje, %5 AS cksl, %6 AS ckdj, %7 AS ckje,"
                          " l.gl_kc, l.gl_pjjj, l.gl_kczje, l.a_name, l.gl_checker, l.gl_chkrq, l.t_ph"
                          " FROM jxc_goodslist l WHERE l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2 AND l.gl_flag IN (%8)")
               .arg(kindLabels(), sideValue(true, QStringLiteral("gl_sl")), sidePrice(true),
                    sideValue(true, QStringLiteral("gl_zje")), sideValue(false, QStringLiteral("gl_sl")),
                    sidePrice(false), sideValue(false, QStringLiteral("gl_zje")), allKinds);
    if (!f.periodOnly) {
        // A goods that did not move in the period carries the balance of its last row before it.
        sql += QStringLiteral(" UNION ALL SELECT l.id, l.gl_flag, '', '', '', l.g_sn, l.g_name, '', 0, 0, 0, 0, 0, 0,"
                              " l.gl_kc, l.gl_pjjj, l.gl_kczje, '', '', '', l.t_ph"
                              " FROM goods g JOIN jxc_goodslist l ON l.id = %1 WHERE NOT %2")
                   .arg(lastRowId("<", "d1"), QLatin1String(kMovedInPeriod));
    }
    sql += QStringLiteral(
               ") SELECT %1 FROM goods g %2 JOIN moves m ON m.g_sn = g.g_sn ORDER BY m.gl_kdrq, m.id, g.g_sn")
               .arg(detailColumns(), f.periodOnly ? QString() : QStringLiteral("LEFT"));
    return {sql, Params(params)};
}

StatsQuery movementSummaryQuery(const MovementFilter &f)
{
    QVariantMap params{{QStringLiteral("d1"), f.period.d1()}, {QStringLiteral("d2"), f.period.d2()}};
    const QString in = codes([](const MovementKind &k) { return k.in; });
    const QString out = codes([](const MovementKind &k) { return !k.in; });
    QString sql = QStringLiteral("WITH ") + goodsCte(f, &params);
    // The period's movements per goods; a row's value is the change of stock value it made.
    sql += QStringLiteral(", moves AS (SELECT l.g_sn, round(sum(%1), 6) AS rksl,"
                          " round(sum(CASE WHEN l.gl_flag IN (%3) THEN l.gl_kczje - l.gl_sqje ELSE 0 END), 6) AS rkzje,"
                          " round(sum(%2), 6) AS cksl,"
                          " round(sum(CASE WHEN l.gl_flag IN (%4) THEN l.gl_sqje - l.gl_kczje ELSE 0 END), 6) AS ckzje"
                          " FROM jxc_goodslist l WHERE l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2 GROUP BY l.g_sn)")
               .arg(sideValue(true, QStringLiteral("gl_sl")), sideValue(false, QStringLiteral("gl_sl")), in, out);
    sql += QStringLiteral(", ends AS (SELECT g.*, %1 AS oid, %2 AS cid FROM goods g)")
               .arg(lastRowId("<", "d1"), lastRowId("<=", "d2"));
    sql += QStringLiteral(
        " SELECT e.g_sn AS g_sn, e.g_name AS g_name, e.dw_name AS dw_name, e.gg_name AS gg_name,"
        " e.color_name AS color_name, e.gc_name AS gc_name,"
        " coalesce(o.gl_kc, 0) AS gl_kc, coalesce(o.gl_kczje, 0) AS gl_kczje,"
        " coalesce(m.rksl, 0) AS rksl, coalesce(m.rkzje, 0) AS rkzje,"
        " coalesce(m.cksl, 0) AS cksl, coalesce(m.ckzje, 0) AS ckzje,"
        " coalesce(c.gl_kc, 0) AS glkc, coalesce(c.gl_kczje, 0) AS glkczje"
        " FROM ends e LEFT JOIN moves m ON m.g_sn = e.g_sn"
        " LEFT JOIN jxc_goodslist o ON o.id = e.oid LEFT JOIN jxc_goodslist c ON c.id = e.cid");
    sql += f.periodOnly ? QStringLiteral(" WHERE m.g_sn IS NOT NULL")
                        : QStringLiteral(" WHERE m.g_sn IS NOT NULL OR e.oid IS NOT NULL");
    sql += QStringLiteral(" ORDER BY e.g_sn");
    return {sql, Params(params)};
}

Report movementDetailReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt)
{
    const QString info = QStringLiteral("商品信息");
    const QString in = QStringLiteral("入库");
    const QString out = QStringLiteral("出库");
    const QString balance = QStringLiteral("结存");
    const QString price = QStringLiteral("单价");
    const QString qty = QStringLiteral("数量");
    const QString amount = QStringLiteral("金额");
    ListReportBuilder b(QStringLiteral("frxDBDataset1"));
    b.addColumn(column(QStringLiteral("单据号"), "gl_djh", 30, ListColumn::Text, info));
    b.addColumn(column(QStringLiteral("开单日期"), "gl_kdrq", 20, ListColumn::Count, info));
    b.addColumn(column(QStringLiteral("相关单位"), "ghs_name", 28, ListColumn::Dash, info));
    b.addColumn(column(QStringLiteral("商品名称"), "g_name", 36, ListColumn::Dash, info));
    b.addColumn(column(price, "rkdj", 18, ListColumn::Dash, in, true));
    b.addColumn(column(qty, "rksl", 18, ListColumn::Sum, in, true));
    b.addColumn(column(amount, "rkje", 18, ListColumn::Sum, in, true));
    b.addColumn(column(price, "ckdj", 18, ListColumn::Dash, out, true));
    b.addColumn(column(qty, "cksl", 18, ListColumn::Sum, out, true));
    b.addColumn(column(amount, "ckje", 18, ListColumn::Sum, out, true));
    b.addColumn(column(price, "gl_pjjj", 18, ListColumn::Dash, balance, true));
    b.addColumn(column(qty, "gl_kc", 18, ListColumn::Sum, balance, true));
    b.addColumn(column(amount, "gl_kczje", 18, ListColumn::Sum, balance, true));
    return listReport(b, QStringLiteral("进销存明细表"), period, rows, printedAt);
}

Report movementSummaryReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt)
{
    const QString info = QStringLiteral("商品信息");
    const QString qty = QStringLiteral("数量");
    const QString amount = QStringLiteral("金额");
    ListReportBuilder b(QStringLiteral("frxDBDataset1"));
    b.addColumn(column(QStringLiteral("商品编号"), "g_sn", 26, ListColumn::Text, info));
    b.addColumn(column(QStringLiteral("商品名称"), "g_name", 40, ListColumn::Count, info));
    b.addColumn(column(QStringLiteral("单位"), "dw_name", 14, ListColumn::Dash, info));
    b.addColumn(column(QStringLiteral("规格型号"), "gg_name", 26, ListColumn::Dash, info));
    b.addColumn(column(QStringLiteral("商品类别"), "gc_name", 26, ListColumn::Dash, info));
    for (const auto &[group, q, a] : {std::tuple{"本期入库", "rksl", "rkzje"}, std::tuple{"本期出库", "cksl", "ckzje"},
                                       std::tuple{"期末存量", "glkc", "glkczje"}}) {
        b.addColumn(column(qty, q, 22, ListColumn::Sum, QString::fromUtf8(group), true));
        b.addColumn(column(amount, a, 24, ListColumn::Sum, QString::fromUtf8(group), true));
    }
    return listReport(b, QStringLiteral("进销存汇总表"), period, rows, printedAt);
}

} // namespace jxc
