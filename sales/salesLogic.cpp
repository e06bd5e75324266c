/*
 * Supplies the rules that make the shared document pattern act as a sale or a customer return, and
 * the price, line and kit helpers used by the sales windows. The registration fills one set of
 * hooks per document kind. A price runs from the customer's own price or level price into
 * saleLineValues, whose result a dialog or issueKit then writes. Only rememberPrices, which runs
 * as an approval hook, and issueKit write to the database.
 */
#include "sales/salesLogic.h"

#include "core/Comm.h"
#include "core/amounts.h"
#include "core/ledgers.h"

#include <array>

namespace jxc {

namespace {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The customer's latest price of each goods sold at a price: lines of the
// discount goods and gift lines (price 0) leave the remembered price alone.
void rememberPrices(Database &db, const HookContext &ctx)
{
    const QString customer = ctx.header.partySn;
    const QString today = dateText(ctx.options.today);
    const QString note = QStringLiteral("最近交易价");
    PreparedStatement update(db, QStringLiteral("UPDATE jxc_khbj SET kb_dj = ?, kb_date = ?, kb_note = ?"
                                                " WHERE kh_sn = ? AND g_sn = ?"));
    PreparedStatement insert(db, QStringLiteral("INSERT INTO jxc_khbj (g_sn, kh_sn, kb_dj, kb_note, kb_date, a_name)"
                                                " VALUES (?, ?, ?, ?, ?, ?)"));
    // Rows come in id order, so when a goods stands on two lines the later price is the one kept:
    // 10 and then 9 leaves 9. The coalesce lets a NULL gift mark count as no gift.
    const ResultSet lines = db.query(QStringLiteral("SELECT g_sn, ls_dj FROM jxc_lsxssp WHERE gl_djh = ?"
                                                    " AND g_sn <> '00000000' AND coalesce(t_zp, '') = ''"
                                                    " AND ls_dj > 0 ORDER BY id"),
                                     {ctx.header.number});
    for (const auto &line : lines.rows) {
        const QVariant goods = line.at(0);
        const Decimal price = Decimal::fromVariant(line.at(1));
        // No updated row means the customer has no price for this goods yet, so one is inserted.
        // The insert lists its values in another order than the update.
        if (update.exec({price, today, note, customer, goods}) == 0)
            insert.exec({goods, customer, price, note, today, ctx.options.czyName});
    }
}

Decimal barcodePrice(Database &db, const DocKindInfo &, const QString &goodsSn, const QString &customerSn)
{
    return proposedSalePrice(db, goodsSn, customerSn, true);
}

Decimal goodsValue(Database &db, const QString &column, const QString &goodsSn)
{
    // The column name goes into the SQL text because a placeholder can bind only values. Callers
    // must pass a fixed name or one from levelPriceColumn. If a goods number occurs twice, the
    // lowest id wins.
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT %1 FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1").arg(column), {goodsSn}));
}

} // namespace

void registerSalesLogic()
{
    DocHooks sale;
    sale.accountText = QStringLiteral("商品销售单");
    sale.dialogAccountText = QStringLiteral("商品销售单审核");
    sale.approvedLog = QStringLiteral("审核销售单%1，共%2种商品");
    sale.dialogApprovedLog = QStringLiteral("销售单%1通过审核，共%2种商品");
    sale.unapprovedLog = QStringLiteral("取消审核商品销售单：");
    sale.logLeavesOutDiscountGoods = true;
    sale.movementProfit = true;
    sale.movementSerials = true;
    sale.counter = QStringLiteral("g_xspl");
    sale.counterTakenBack = true;
    sale.afterApproval = rememberPrices;
    sale.barcodePrice = barcodePrice;
    registerDocHooks(DocKind::Spxs, sale);

    DocHooks back;
    back.approvalRefusal = returnApprovalRefusal;
    back.accountText = QStringLiteral("顾客退货单");
    back.approvedLog = QStringLiteral("顾客退货单%1通过审核，共%2种商品");
    back.unapprovedLog = QStringLiteral("取消审核顾客退货单：");
    back.movementProfit = true;
    back.movementSerials = true;
    // Returns raise the same counter as sales, and kitListQuery sorts by it.
    back.counter = QStringLiteral("g_xspl");
    back.counterTakenBack = true;
    registerDocHooks(DocKind::Xsth, back);
}

// ---------------------------------------------------------------------------
// Prices

QString levelPriceColumn(const QString &level)
{
    static const std::array<const char *, 6> columns{"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"};
    bool ok = false;
    // "1003" gives 3 and so g_sj3. "1006" gives 6, which is past the end, and text that is no
    // number leaves ok false; both fall back to g_sj.
    const int n = level.trimmed().toInt(&ok) - 1000;
    return QString::fromLatin1(ok && n >= 0 && n < int(columns.size()) ? columns[size_t(n)] : columns[0]);
}

Decimal levelPrice(Database &db, const QString &goodsSn, const QString &customerSn)
{
    return goodsValue(db, levelPriceColumn(getKtSn(db, customerSn)), goodsSn);
}

Decimal proposedSalePrice(Database &db, const QString &goodsSn, const QString &customerSn, bool newLine)
{
    if (newLine) {
        // The test is on the text, not the number, so an own price of "0" still replaces the level
        // price.
        const QString own = getKhbjDj(db, customerSn, goodsSn);
        if (!own.isEmpty())
            return Decimal::fromString(own);
    }
    return levelPrice(db, goodsSn, customerSn);
}

LineValues saleLineValues(Decimal price, Decimal rate, Decimal quantity, const QString &note, bool scratch,
                          int amountDecimals)
{
    LineValues v;
    v.price = price;
    v.quantity = quantity;
    // Price 10 at rate 0.8 for quantity 3 gives the amount 24 and, in the extras below, the net
    // price 8.
    v.amount = amountFromPrice(price, quantity, rate, amountDecimals);
    v.note = note;
    v.extra.insert(scratch ? QStringLiteral("ts_dzl") : QStringLiteral("ls_dzl"), rate.toVariant());
    // Both column names receive the net price of one unit, not a line total, and it is not rounded
    // to the amount decimals.
    v.extra.insert(scratch ? QStringLiteral("ts_zhdj") : QStringLiteral("ls_zhje"), (price * rate).toVariant());
    v.extra.insert(QStringLiteral("t_zp"), QString(QLatin1String("")));
    return v;
}

LineValues giftLineValues(Decimal quantity, const QString &note, bool scratch)
{
    LineValues v = saleLineValues(0, 1, quantity, note, scratch);
    // Replaces the empty mark that saleLineValues has just stored under the same key.
    v.extra.insert(QStringLiteral("t_zp"), kGiftMark);
    return v;
}

QString saleLineRefusal(Decimal rate, Decimal quantity)
{
    if (!(rate > Decimal(0)))
        return QStringLiteral("打折率错误，重新输入！");
    if (!(quantity > Decimal(0)))
        return QStringLiteral("数量不能为0或负数，重新输入！");
    return {};
}

bool belowCost(Database &db, const QString &goodsSn, Decimal netPrice)
{
    // Equal counts as below cost: with a cost of 8, a net price of 8 gives true and 8.01 gives
    // false.
    return netPrice <= goodsValue(db, QStringLiteral("g_pjjj"), goodsSn);
}

SqlQuery lastSalesQuery(const QString &goodsSn)
{
    // Newest goes by line id, not by sale date. The inner join fetches the date from the header,
    // so a line without a header is left out.
    return {QStringLiteral("SELECT h.ls_xsrq, l.gl_djh, l.ls_dj, l.ls_sl, l.ls_zje FROM jxc_lsxssp l"
                           " JOIN jxc_lsxsd h ON h.gl_djh = l.gl_djh WHERE l.g_sn = ? ORDER BY l.id DESC LIMIT 10"),
            {goodsSn}};
}

// ---------------------------------------------------------------------------
// Kits

SqlQuery kitListQuery()
{
    return {QStringLiteral("SELECT g.*, g.g_kc AS kc_sl FROM jxc_goods g WHERE coalesce(g.g_jy, 0) = 0"
                           " AND coalesce(g.g_tssp, 0) <> 0 AND g.g_sn <> '00000000' ORDER BY g.g_xspl DESC, g.id"),
            {}};
}

SqlQuery kitComponentsQuery(const QString &kitSn)
{
    // issueKit reads these columns by position (1 pl_gsn, 2 pl_sl, 6 g_sj), so a changed order
    // must be followed there. A component without a goods row drops out of the join.
    return {QStringLiteral("SELECT p.id, p.pl_gsn, p.pl_sl, g.g_name, g.dw_name, g.gg_name, g.g_sj, g.g_pjjj, g.g_kc"
                           " FROM jxc_plxx p JOIN jxc_goods g ON g.g_sn = p.pl_gsn WHERE p.g_sn = ? ORDER BY p.id"),
            {kitSn}};
}

QString kitPickRefusal(Database &db, const QString &kitSn, Decimal count, bool allowZeroStock)
{
    if (!allowZeroStock && goodsValue(db, QStringLiteral("g_kc"), kitSn).toInt64() <= 0)
        return QStringLiteral("库存为零不能销售！");
    if (!(count > Decimal(0)))
        return QStringLiteral("数量不能为0或负数，重新输入！");
    return {};
}

QString kitCountText(Decimal count)
{
    return count.toString();
}

KitIssueResult issueKit(Database &db, const QString &number, const QString &kitSn, Decimal count,
                        const QString &czyName)
{
    requireEntry(number);
    KitIssueResult result;
    const SqlQuery q = kitComponentsQuery(kitSn);
    const ResultSet components = db.query(q.sql, q.params);
    // Must come before the delete, or a kit without components would empty the document.
    if (components.isEmpty())
        return result;
    const QString kitName =
        db.scalar(QStringLiteral("SELECT g_name FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {kitSn}).toString();
    const int decimals = amountDecimals(db);
    // The delete and the new lines share one commit, so a failure on a later component does not
    // commit the loss of the old lines.
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ?"), {number});
    for (const auto &c : components.rows) {
        // A component needed 2 times per kit, issued for 2.5 kits, gives quantity 5; at price 12
        // the line amount is 60.
        const Decimal quantity = Decimal::fromVariant(c.at(2)) * count;
        const Decimal price = Decimal::fromVariant(c.at(6));
        addLine(db, DocKind::Spxs, number, c.at(1).toString(),
                saleLineValues(price, 1, quantity, QString(), false, decimals), czyName);
        ++result.lines;
    }
    tx.commit();
    result.changed = true;
    result.note = kitName + QStringLiteral("：【数量：") + kitCountText(count) + QStringLiteral("】 配料出库。");
    return result;
}

} // namespace jxc
