#include "accounts/stats/movementLogic.h"

#include "core/Comm.h"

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

// "cj sc ..." of the kinds that pass `pick`, each "-cj" when negated, for a list of jxc_sum_by.
template <class Pick>
QString plainCodes(Pick pick, bool negated)
{
    QStringList out;
    for (const MovementKind &k : kMovementKinds)
        if (pick(k))
            out << (negated ? QStringLiteral("-") : QString()) + QLatin1String(k.flag);
    return out.join(QLatin1Char(' '));
}

// A signed quantity or amount of one side: `column` as stored for the side's
// kinds, negated for its returns, 0 for the other side.
QString sideValue(bool in, const QString &column)
{
    return QStringLiteral("CASE WHEN l.gl_flag IN (%1) THEN l.%3 WHEN l.gl_flag IN (%2) THEN -l.%3 ELSE 0 END")
        .arg(codes([in](const MovementKind &k) { return k.in == in && !k.negated; }),
             codes([in](const MovementKind &k) { return k.in == in && k.negated; }), column);
}

// The lists of jxc_sum_by (core/Database.h) that sum a figure by side in one call per row: the
// in side first, then the out side, each side's kinds as stored and its returns negated.
QString sideLists()
{
    QStringList sides;
    for (bool in : {true, false}) {
        QStringList list;
        for (const MovementKind &k : kMovementKinds)
            if (k.in == in)
                list << (k.negated ? QStringLiteral("-") : QString()) + QLatin1String(k.flag);
        sides << list.join(QLatin1Char(' '));
    }
    return sides.join(QStringLiteral("|"));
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

// The goods the filter asks for, other than the discount goods, with their category
// (or only its code gc_sn, to be joined with the category later).
QString goodsCte(const MovementFilter &f, QVariantMap *params, bool withCategory = true)
{
    QString sql = withCategory
        ? QStringLiteral("goods AS (SELECT g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, c.gc_name"
                         " FROM jxc_goods g JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn WHERE g.g_sn <> '00000000'")
        : QStringLiteral("goods AS (SELECT g.id, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.gc_sn"
                         " FROM jxc_goods g WHERE g.g_sn <> '00000000'");
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" AND g.gc_sn = :cls");
        params->insert(QStringLiteral("cls"), f.classSn);
    }
    const QString key = safeSqlText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" AND ")
            + anyContainsCondition({QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
                                    QStringLiteral("g.gg_name")},
                                   QStringLiteral("key"));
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

} // namespace

QString movementKindLabel(const QString &flag)
{
    for (const MovementKind &k : kMovementKinds)
        if (flag == QLatin1String(k.flag))
            return QString::fromUtf8(k.label);
    return QString();
}

namespace {

// The period's movements of the goods asked for, each on its side ("FROM jxc_goodslist l ...
// WHERE ..." with its columns, as the CTE `moves`). Read through the date index in the detail's
// order, or (`straight`) with the table read straight, for another order over a long period.
QString periodMoves(bool straight)
{
    const QString allKinds = codes([](const MovementKind &) { return true; });
    return QStringLiteral("moves AS (SELECT l.id, l.gl_flag, l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, l.g_name,"
                          " %1 AS dnote, %2 AS rksl, %3 AS rkdj, %4 AS rkje, %5 AS cksl, %6 AS ckdj, %7 AS ckje,"
                          " l.gl_kc, l.gl_pjjj, l.gl_kczje, l.a_name, l.gl_checker, l.gl_chkrq, l.t_ph"
                          " FROM jxc_goodslist l%9 WHERE l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2 AND +l.gl_flag IN (%8))")
        .arg(kindLabels(), sideValue(true, QStringLiteral("gl_sl")), sidePrice(true),
             sideValue(true, QStringLiteral("gl_zje")), sideValue(false, QStringLiteral("gl_sl")), sidePrice(false),
             sideValue(false, QStringLiteral("gl_zje")), allKinds,
             straight ? QStringLiteral(" NOT INDEXED") : QString());
}

// Whether goods g has a movement of the detail's kinds in the period.
QString listedInPeriod()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM jxc_goodslist y WHERE y.g_sn = g.g_sn AND y.gl_kdrq >= :d1"
                          " AND y.gl_kdrq <= :d2 AND y.gl_flag IN (%1))")
        .arg(codes([](const MovementKind &) { return true; }));
}

// The period's rows of the detail, goods side joined, without an order: with periodOnly off
// they also give the goods' number apart (goods_sn), the last term of the list's order.
// The movements are the outer loop ("CROSS JOIN" keeps them there).
QString periodPart(const QString &goods, bool straight, bool goodsSn, bool allGoods)
{
    if (!straight)
        return QStringLiteral("WITH %1, %2 SELECT %3%4 FROM moves m CROSS JOIN goods g ON g.g_sn = m.g_sn")
            .arg(goods, periodMoves(false), detailColumns(), goodsSn ? QStringLiteral(", g.g_sn AS goods_sn") : QString());
    // Read for another order: each movement's goods looked for in the goods asked for, and its
    // category, unit, model and colour read only where they are asked for (a sort on them).
    QString columns = detailColumns();
    for (const char *c : {"gc_name", "dw_name", "gg_name", "color_name"})
        columns.replace(QStringLiteral("g.%1 AS %1").arg(QLatin1String(c)),
                        QStringLiteral("(SELECT g.%1 FROM goods g WHERE g.g_sn = m.g_sn) AS %1").arg(QLatin1String(c)));
    if (!allGoods)
        return QStringLiteral("WITH %1, %2 SELECT %3%4 FROM moves m WHERE m.g_sn IN (SELECT g_sn FROM goods)")
            .arg(goods, periodMoves(true), columns, goodsSn ? QStringLiteral(", m.g_sn AS goods_sn") : QString());
    // Every goods asked for: a movement is listed unless it is of the discount goods, as long as
    // every goods number of the ledger is one of a goods with its category (found once, by
    // stepping through the ledger's goods numbers in their index); else each movement's goods
    // is looked for as above.
    return QStringLiteral(
               "WITH RECURSIVE %1, %2, ledger(g) AS (SELECT (SELECT min(g_sn) FROM jxc_goodslist) UNION ALL"
               " SELECT (SELECT min(x.g_sn) FROM jxc_goodslist x WHERE x.g_sn > ledger.g) FROM ledger"
               " WHERE ledger.g IS NOT NULL)"
               " SELECT %3%4 FROM moves m WHERE CASE WHEN (SELECT count(*) FROM ledger k WHERE k.g IS NOT NULL"
               " AND k.g <> '00000000' AND k.g NOT IN (SELECT g_sn FROM goods)) = 0 THEN m.g_sn <> '00000000'"
               " ELSE m.g_sn IN (SELECT g_sn FROM goods) END")
        .arg(goods, periodMoves(true), columns, goodsSn ? QStringLiteral(", m.g_sn AS goods_sn") : QString());
}

// The goods that did not move in the period (periodOnly off), each once: with the balance of its
// last row before the period (carried: no number, date, party or kind, nothing in or out), or
// with nothing but its category, unit and model when it has no such row. A goods that moved
// in the period, in a kind the detail does not list, carries nothing.
QString idlePart(const QString &goods)
{
    const QString blank = QStringLiteral("CASE WHEN l.id IS NULL THEN NULL ELSE '' END");
    const QString zero = QStringLiteral("CASE WHEN l.id IS NULL THEN NULL ELSE 0 END");
    QStringList columns;
    for (const char *c : {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name",
                          "color_name", "dnote", "rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc", "gl_pjjj",
                          "gl_kczje", "a_name", "gl_checker", "gl_chkrq", "t_ph", "id", "gl_flag"}) {
        const QString column = QLatin1String(c);
        QString value;
        if (QStringList{"gc_name", "dw_name", "gg_name", "color_name"}.contains(column))
            value = QStringLiteral("i.") + column;
        else if (QStringList{"gl_djh", "gl_kdrq", "ghs_name", "dnote", "a_name", "gl_checker", "gl_chkrq"}.contains(column))
            value = blank;
        else if (QStringList{"rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje"}.contains(column))
            value = zero;
        else
            value = QStringLiteral("l.") + column;
        columns << QStringLiteral("%1 AS %2").arg(value, column);
    }
    columns << QStringLiteral("i.g_sn AS goods_sn");
    return QStringLiteral("WITH %1, idle AS (SELECT g.*, CASE WHEN %2 THEN NULL ELSE %3 END AS oid FROM goods g"
                          " WHERE NOT %4) SELECT %5 FROM idle i LEFT JOIN jxc_goodslist l ON l.id = i.oid")
        .arg(goods, QLatin1String(kMovedInPeriod), lastRowId("<", "d1"), listedInPeriod(),
             columns.join(QStringLiteral(", ")));
}

} // namespace

QueryModel::PagedQuery movementDetailPaged(const MovementFilter &f)
{
    QVariantMap params{{QStringLiteral("d1"), f.period.d1()}, {QStringLiteral("d2"), f.period.d2()}};
    const QString goods = goodsCte(f, &params);
    // Over a long period most of the ledger is the period's: a sort reads the table straight.
    const bool longPeriod = f.period.from.daysTo(f.period.to) >= kStatsIndexedDays;
    const bool goodsSn = !f.periodOnly;
    QueryModel::PagedQuery q;
    if (!f.periodOnly)
        q.parts << QueryModel::Part{idlePart(goods), QString()};
    // The period's rows are read in the order of the date index (date, then id), which is the
    // list's order, so whole rows are never sorted and a page goes on from the date and id where
    // the last ended; the code test is kept off that index ("+") for this reason.
    const bool allGoods = f.classSn.isEmpty() && safeSqlText(f.key.trimmed()).isEmpty();
    q.parts << QueryModel::Part{periodPart(goods, false, goodsSn, allGoods),
                                longPeriod ? periodPart(goods, true, goodsSn, allGoods) : QString()};
    q.params = Params(params);
    // Rows with no date (goods that did not move) come first: none, then carried ones by id,
    // goods without any row by number.
    q.order = {{QStringLiteral("gl_kdrq"), false, true}, {QStringLiteral("id"), false, true}};
    if (!f.periodOnly)
        q.order << QueryModel::OrderTerm{QStringLiteral("goods_sn"), false, true};
    else
        q.key = QStringLiteral("id"); // every row a movement
    return q;
}

StatsQuery movementDetailQuery(const MovementFilter &f)
{
    const QueryModel::PagedQuery q = movementDetailPaged(f);
    QStringList parts;
    for (const QueryModel::Part &p : q.parts)
        parts << (q.parts.size() > 1 ? QStringLiteral("SELECT * FROM (%1)").arg(p.sql) : p.sql);
    return {parts.join(QStringLiteral(" UNION ALL "))
                + (f.periodOnly ? QStringLiteral(" ORDER BY m.gl_kdrq, m.id") : QStringLiteral(" ORDER BY gl_kdrq, id, goods_sn")),
            q.params};
}

StatsQuery movementDetailSums(const MovementFilter &f)
{
    QVariantMap params{{QStringLiteral("d1"), f.period.d1()}, {QStringLiteral("d2"), f.period.d2()}};
    // The goods asked for are walked in number order and their period's rows read from the
    // index of goods and dates, which holds every figure summed: no row of the table is read.
    // Each listed kind is on one side, so the rows the two sides take are the detail's rows.
    // With periodOnly off, each goods that did not move adds one row and nothing to the sums.
    const QString idle = f.periodOnly
        ? QString()
        : QStringLiteral(" + (SELECT count(*) FROM goods g WHERE NOT %1)").arg(listedInPeriod());
    const QString sql =
        QStringLiteral("WITH ") + goodsCte(f, &params)
        + QStringLiteral(", sides AS (SELECT jxc_sum_by(l.gl_flag, '%1', l.gl_sl, '%1', l.gl_zje) AS s"
                         " FROM goods g CROSS JOIN jxc_goodslist l ON l.g_sn = g.g_sn"
                         " WHERE l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2)"
                         " SELECT jxc_rows(s, 0) + jxc_rows(s, 1)%2 AS \"rows\", jxc_part(s, 0) AS rksl,"
                         " jxc_part(s, 2) AS rkje, jxc_part(s, 1) AS cksl, jxc_part(s, 3) AS ckje FROM sides")
              .arg(sideLists(), idle);
    return {sql, Params(params)};
}

StatsQuery movementSummaryQuery(const MovementFilter &f)
{
    QVariantMap params{{QStringLiteral("d1"), f.period.d1()}, {QStringLiteral("d2"), f.period.d2()}};
    const QString in = plainCodes([](const MovementKind &k) { return k.in; }, false);
    const QString out = plainCodes([](const MovementKind &k) { return !k.in; }, true);
    // A goods' movements of the period summed by side (quantities as the detail counts them;
    // values as the changes of stock value they made, out negated) in one call per row, read from
    // the index of goods and dates, which holds every figure summed: neither sorting nor the
    // table. With them the ids of its last rows before the period and up to its end.
    const QString sums = QStringLiteral("jxc_sum_by(l.gl_flag, '%1', l.gl_sl, '%2|%3', l.gl_kczje - l.gl_sqje)")
                             .arg(sideLists(), in, out);
    const QString goodsColumns = QStringLiteral("g.g_sn AS g_sn, g.g_name AS g_name, g.dw_name AS dw_name,"
                                                " g.gg_name AS gg_name, g.color_name AS color_name, g.gc_sn AS gc_sn");
    QString sql = QStringLiteral("WITH ") + goodsCte(f, &params, false);
    QString where;
    if (f.period.from.daysTo(f.period.to) >= kStatsIndexedDays) {
        // A long period: most goods moved in it. Each goods is summed apart (no rows of another
        // goods to tell apart); one that did not move gets an empty sum and, with periodOnly off,
        // the balance of its last row before the period. Grouping by the unique id keeps each
        // goods' figures worked out once.
        sql += QStringLiteral(", totals AS (SELECT %1, (SELECT %2 FROM jxc_goodslist l WHERE l.g_sn = g.g_sn"
                              " AND l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2) AS s, %3 AS oid, %4 AS cid"
                              " FROM goods g GROUP BY g.id")
                   .arg(goodsColumns, sums, lastRowId("<", "d1"), lastRowId("<=", "d2"));
        where = f.periodOnly ? QStringLiteral(" WHERE length(t.s) > 0")
                             : QStringLiteral(" WHERE length(t.s) > 0 OR t.oid IS NOT NULL");
    } else {
        // A short period: the goods that moved in it, walked in the order of their ids ("CROSS
        // JOIN" keeps them the outer loop), so that each goods' rows come together and are told
        // apart by an integer.
        sql += QStringLiteral(", totals AS (SELECT %1, %2 AS s, %3 AS oid, %4 AS cid"
                              " FROM goods g CROSS JOIN jxc_goodslist l ON l.g_sn = g.g_sn"
                              " WHERE l.gl_kdrq >= :d1 AND l.gl_kdrq <= :d2 GROUP BY g.id")
                   .arg(goodsColumns, sums, lastRowId("<", "d1"), lastRowId("<=", "d2"));
        if (!f.periodOnly) {
            // Goods that did not move in the period carry the balance of their last row before it.
            sql += QStringLiteral(" UNION ALL SELECT g_sn, g_name, dw_name, gg_name, color_name, gc_sn, NULL, oid, oid"
                                  " FROM (SELECT g.*, %1 AS oid FROM goods g WHERE NOT %2) WHERE oid IS NOT NULL")
                       .arg(lastRowId("<", "d1"), QLatin1String(kMovedInPeriod));
        }
    }
    // The goods rows alone are sorted by number at the end.
    sql += QStringLiteral(
        ") SELECT t.g_sn AS g_sn, t.g_name AS g_name, t.dw_name AS dw_name, t.gg_name AS gg_name,"
        " t.color_name AS color_name, k.gc_name AS gc_name,"
        " coalesce(o.gl_kc, 0) AS gl_kc, coalesce(o.gl_kczje, 0) AS gl_kczje,"
        " jxc_part(t.s, 0) AS rksl, jxc_part(t.s, 2) AS rkzje, jxc_part(t.s, 1) AS cksl,"
        " jxc_part(t.s, 3) AS ckzje,"
        " coalesce(c.gl_kc, 0) AS glkc, coalesce(c.gl_kczje, 0) AS glkczje"
        " FROM totals t CROSS JOIN jxc_goodsclass k ON k.gc_sn = t.gc_sn"
        " LEFT JOIN jxc_goodslist o ON o.id = t.oid LEFT JOIN jxc_goodslist c ON c.id = t.cid%1 ORDER BY t.g_sn")
               .arg(where);
    return {sql, Params(params)};
}

Report movementDetailReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt)
{
    const QString info = QStringLiteral("商品信息");
    ListReportBuilder b(QStringLiteral("frxDBDataset1"));
    b.addColumn(statsPrintColumn(QStringLiteral("单据号"), "gl_djh", 30, ListColumn::Text, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("开单日期"), "gl_kdrq", 20, ListColumn::Count, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("相关单位"), "ghs_name", 28, ListColumn::Dash, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("商品名称"), "g_name", 36, ListColumn::Dash, false, info));
    // Each side: price (a dash under it), quantity and amount (their sums).
    for (const auto &[group, price, qty, amount] :
         {std::tuple{"入库", "rkdj", "rksl", "rkje"}, std::tuple{"出库", "ckdj", "cksl", "ckje"},
          std::tuple{"结存", "gl_pjjj", "gl_kc", "gl_kczje"}}) {
        const QString g = QString::fromUtf8(group);
        b.addColumn(statsPrintColumn(QStringLiteral("单价"), price, 18, ListColumn::Dash, true, g));
        b.addColumn(statsPrintColumn(QStringLiteral("数量"), qty, 18, ListColumn::Sum, true, g));
        b.addColumn(statsPrintColumn(QStringLiteral("金额"), amount, 18, ListColumn::Sum, true, g));
    }
    return statsPrint(b, QStringLiteral("进销存明细表"), true, period, rows, printedAt);
}

Report movementSummaryReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt)
{
    const QString info = QStringLiteral("商品信息");
    ListReportBuilder b(QStringLiteral("frxDBDataset1"));
    b.addColumn(statsPrintColumn(QStringLiteral("商品编号"), "g_sn", 26, ListColumn::Text, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("商品名称"), "g_name", 40, ListColumn::Count, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("单位"), "dw_name", 14, ListColumn::Dash, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("规格型号"), "gg_name", 26, ListColumn::Dash, false, info));
    b.addColumn(statsPrintColumn(QStringLiteral("商品类别"), "gc_name", 26, ListColumn::Dash, false, info));
    for (const auto &[group, qty, amount] : {std::tuple{"本期入库", "rksl", "rkzje"},
                                             std::tuple{"本期出库", "cksl", "ckzje"},
                                             std::tuple{"期末存量", "glkc", "glkczje"}}) {
        const QString g = QString::fromUtf8(group);
        b.addColumn(statsPrintColumn(QStringLiteral("数量"), qty, 22, ListColumn::Sum, true, g));
        b.addColumn(statsPrintColumn(QStringLiteral("金额"), amount, 24, ListColumn::Sum, true, g));
    }
    b.addFooterLine(QString::fromUtf8(kMovementSummaryCostNote));
    return statsPrint(b, QStringLiteral("进销存汇总表"), true, period, rows, printedAt);
}

} // namespace jxc
