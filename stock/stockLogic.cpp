/*
 * Supplies the rules by which the document pattern handles stock documents. Four kinds are
 * described by table data, one of them with a stock test added, while DocKind::Kcpd brings its own
 * functions for refusals, batch order, totals and movement rows. On approval of a Kcpd document a
 * book position and a count go through stockCountOf, and the resulting position is the starting
 * point for a later line of the same goods. Refusals travel as text, where an empty string lets
 * the step go on. kitRequisition stands apart and rewrites the lines of one entry in its own
 * transaction.
 */
#include "stock/stockLogic.h"

#include "core/amounts.h"
#include "core/Comm.h"
#include "core/ledgers.h"

#include <QHash>

#include <algorithm>

namespace jxc {

namespace {

// Year, month and day are zero-padded in that order, so comparing two such texts gives the same
// result as comparing the dates.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// What the four department members (production, rework, requisition,
// return) differ in; the pattern's approval does the rest.
struct DepartmentMember {
    DocKind kind;
    const char *counter;       // goods counter each line raises; empty for none
    bool keepsLastPrice;       // the line's unit cost becomes the goods' last receipt price
    const char *approvedLog;   // + number + "通过审核，共n种商品"
    const char *unapprovedLog; // + number
    bool stockTest;            // refused while a goods' stock is below the document's need
};

const DepartmentMember kDepartmentMembers[] = {
    {DocKind::Scrk, "g_cgpl", true, "生产入库单", "取消审核生产入库单：", false},
    {DocKind::Sctk, "g_jgpl", false, "次品返工单", "取消审核次品返工单：", false},
    {DocKind::Bmly, "", false, "部门领用单", "取消审核部门领用单：", true},
    {DocKind::Bmth, "", false, "部门退回单", "取消审核部门退回单：", false},
};

// The first goods whose stock is below the document's total quantity of it.
QString requisitionRefusal(Database &db, const HookContext &ctx)
{
    // Lines are summed per goods before the comparison, so splitting a quantity over lines does
    // not get past it: with stock 5, two lines of 3 make 6 and are refused, while a total of
    // exactly 5 passes. Goods '00000000' is left out of the test.
    const ResultSet short_ = db.query(
        QStringLiteral("SELECT l.g_sn, g.g_name FROM jxc_bmlysp l JOIN jxc_goods g ON g.g_sn = l.g_sn"
                       " WHERE l.gl_djh = ? AND l.g_sn <> '00000000'"
                       " GROUP BY l.g_sn HAVING coalesce(max(g.g_kc), 0) < sum(l.ly_sl) ORDER BY l.g_sn LIMIT 1"),
        {ctx.header.number});
    if (!short_.isEmpty())
        return QStringLiteral("商品：") + short_.text(0, QStringLiteral("g_sn")) + QStringLiteral("--")
            + short_.text(0, QStringLiteral("g_name")) + QStringLiteral("\n\n领用数量大于库存数量，不能领用！");
    // The general approval check still has to run for a requisition, so its answer becomes the
    // result once stock suffices.
    return canCheckDj(db, ctx.header.number, ctx.header.date);
}

// --- stock-taking -------------------------------------------------------------

Decimal lineSumOf(Database &db, const QString &column, const QString &number)
{
    // The column name is spliced into the SQL because a placeholder can stand only for a value;
    // callers pass fixed names, never input. A document without lines makes sum() yield NULL.
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT sum(%1) FROM jxc_kcpdsp WHERE gl_djh = ?").arg(column), {number}));
}

// Writes the line sums to the stored header. It serves as the pendingTotals hook and is also
// called by stockTakingRows once the book quantities have been replaced.
void stockTakingTotals(Database &db, const DocKindInfo &, const QString &number)
{
    db.exec(QStringLiteral("UPDATE jxc_kcpd SET pd_sl = ?, kc_sl = ? WHERE gl_djh = ?"),
            {lineSumOf(db, QStringLiteral("pd_sl"), number), lineSumOf(db, QStringLiteral("kc_sl"), number), number});
}

// Puts the same two sums into the header map instead of the table. They are read by input.number,
// so the lines must already be stored under that number.
void stockTakingSaveHeader(Database &db, const DocKindInfo &, const SaveInput &input, QVariantMap &header)
{
    header.insert(QStringLiteral("pd_sl"), lineSumOf(db, QStringLiteral("pd_sl"), input.number).toVariant());
    header.insert(QStringLiteral("kc_sl"), lineSumOf(db, QStringLiteral("kc_sl"), input.number).toVariant());
}

// No stock-taking may be saved while a stock-taking or a movement lies after its date.
QString stockTakingSaveRefusal(Database &db, const DocKindInfo &, const SaveInput &input)
{
    const QString d = dateText(input.date);
    // The comparison is strict: for a count dated 2024-03-25, another one of the same day passes
    // and one of 2024-03-26 refuses it.
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE pd_rq > ? LIMIT 1"), {d}).isValid())
        return QStringLiteral("在【%1】日期之后已有盘点单，不能再次盘点！").arg(d);
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_kdrq > ? LIMIT 1"), {d}).isValid())
        return QStringLiteral("在【%1】日期之后已发生业务，不能盘点！").arg(d);
    return {};
}

// The stock-taking's movement rows: counted minus book quantity of each line.
void stockTakingRows(Database &db, const HookContext &ctx)
{
    const QString number = ctx.header.number;
    const QString date = ctx.header.date;
    PreparedStatement setBook(db, QStringLiteral("UPDATE jxc_kcpdsp SET kc_sl = ? WHERE id = ?"));
    // Names, unit and supplier are copied from the goods record as it stands at approval. LIMIT 1
    // keeps it to one movement row per execution even if several records share the g_sn.
    PreparedStatement insertRow(
        db, QStringLiteral(
                "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,"
                " gl_dj, gl_sl, gl_zje, gl_lr, a_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_note,"
                " gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, t_ph)"
                " SELECT 'pd', :n, :d, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name,"
                " :cost, :diff, :amount, 0, :a, g.ghs_sn, '库存盘点', :diff, '', 0, '库存盘点',"
                " 0, :cost, 0, :checker, :today, 0, 0, ''"
                " FROM jxc_goods g WHERE g.g_sn = :g ORDER BY g.id LIMIT 1"));
    // The book quantity of a goods is the ledger's stock at the date, and the
    // difference is booked at the value the ledger moves for it; a goods
    // counted twice on the document starts its second line from the first
    // line's count, so the last count stands.
    QHash<QString, StockPosition> running;
    // The LEFT JOIN keeps a line whose goods record is gone, with a null last column, so the loop
    // can reject it; an inner join would drop the line silently.
    const ResultSet lines = db.query(
        QStringLiteral("SELECT l.id, l.g_sn, l.pd_sl, l.a_name, g.g_sn FROM jxc_kcpdsp l"
                       " LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id"),
        {number});
    for (const auto &line : lines.rows) {
        const QString goods = line.at(1).toString();
        if (line.at(4).isNull())
            throw DbError(QStringLiteral("单据‘%1’中的商品‘%2’已不存在，不能审核！").arg(number, goods));
        const Decimal counted = Decimal::fromVariant(line.at(2));
        // With a book stock of 8 and counts of 6 and then 7 for one goods, the first line books -2
        // and the second starts from 6 and books +1, which leaves 7.
        const StockPosition book =
            running.contains(goods) ? running.value(goods) : stockPositionAt(db, goods, date, number);
        const StockCount c = stockCountOf(book, counted);
        // Replaces the book quantity entered on the line with the one the difference was really
        // computed from.
        setBook.exec({book.stock, line.at(0)});
        insertRow.exec(QVariantMap{{QStringLiteral("n"), number},
                                   {QStringLiteral("d"), date},
                                   {QStringLiteral("cost"), c.cost.toVariant()},
                                   {QStringLiteral("diff"), c.difference.toVariant()},
                                   {QStringLiteral("amount"), c.value.toVariant()},
                                   {QStringLiteral("a"), line.at(3)},
                                   {QStringLiteral("checker"), ctx.options.czyName},
                                   {QStringLiteral("today"), dateText(ctx.options.today)},
                                   {QStringLiteral("g"), goods}});
        running.insert(goods, c.after);
    }
    // Must follow the loop, because the header's kc_sl is the sum of the line values just
    // rewritten.
    stockTakingTotals(db, ctx.info, number);
}

// Stock-takings approved oldest first (date, then number): each books against
// the stock the ones before it left.
QStringList stockTakingOrder(Database &db, const QStringList &numbers)
{
    QStringList ordered;
    // Walks the headers in the wanted order and picks out the requested numbers; equal dates are
    // settled by id. A number given twice is listed once.
    for (const auto &row : db.query(QStringLiteral("SELECT gl_djh FROM jxc_kcpd ORDER BY pd_rq, id")).rows)
        if (numbers.contains(row.at(0).toString()) && !ordered.contains(row.at(0).toString()))
            ordered << row.at(0).toString();
    // Numbers without a header row go to the end in the order given, so they are not lost from the
    // batch.
    for (const QString &n : numbers)
        if (!ordered.contains(n))
            ordered << n;
    return ordered;
}

// Strictly later movements count, so business on the same day blocks neither approval nor
// un-approval here.
bool movementAfter(Database &db, const QString &date)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_kdrq > ? LIMIT 1"), {date}).isValid();
}

} // namespace

// ---------------------------------------------------------------------------

void registerStockLogic()
{
    for (const DepartmentMember &m : kDepartmentMembers) {
        DocHooks hooks;
        if (m.stockTest)
            hooks.approvalRefusal = requisitionRefusal;
        // The table's text is narrow UTF-8 and needs fromUtf8. The markers %1 and %2 stay in the
        // string to be filled in later.
        hooks.approvedLog = QString::fromUtf8(m.approvedLog) + QStringLiteral("%1通过审核，共%2种商品");
        hooks.unapprovedLog = QString::fromUtf8(m.unapprovedLog);
        hooks.counter = QString::fromLatin1(m.counter);
        hooks.keepsLastPrice = m.keepsLastPrice;
        registerDocHooks(m.kind, hooks);
    }

    DocHooks taking;
    taking.approvalRefusal = [](Database &db, const HookContext &ctx) {
        return stockTakingApprovalRefusal(db, ctx.header.number, ctx.header.date);
    };
    taking.unapprovalRefusal = [](Database &db, const HookContext &ctx) {
        return stockTakingUnapprovalRefusal(db, ctx.header.number, ctx.header.date);
    };
    taking.approvedLog = QStringLiteral("库存盘点单通过%1审核，共%2个商品");
    taking.unapprovedLog = QStringLiteral("取消审核库存盘点单：");
    taking.movementRows = stockTakingRows;
    taking.batchOrder = stockTakingOrder;
    taking.pendingTotals = stockTakingTotals;
    taking.saveRefusal = stockTakingSaveRefusal;
    taking.saveHeader = stockTakingSaveHeader;
    registerDocHooks(DocKind::Kcpd, taking);
}

// ---------------------------------------------------------------------------
// Kit requisition

QString kitRequisition(Database &db, const QString &number, const QString &kitSn, Decimal kitCount,
                       const QString &czyName)
{
    // Comes before the transaction and the DELETE, so a number that is no entry key throws while
    // the old lines are still untouched.
    requireEntry(number);
    Transaction tx(db);
    const QString kitName =
        db.scalar(QStringLiteral("SELECT g_name FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {kitSn}).toString();
    db.exec(QStringLiteral("DELETE FROM jxc_bmlysp WHERE gl_djh = ?"), {number});
    // The inner join leaves out components without a goods record. A kit with no components still
    // empties the entry, since the old lines are already deleted.
    const ResultSet parts = db.query(
        QStringLiteral("SELECT p.pl_gsn, p.pl_sl, g.g_pjjj FROM jxc_plxx p JOIN jxc_goods g ON g.g_sn = p.pl_gsn"
                       " WHERE p.g_sn = ? ORDER BY p.id"),
        {kitSn});
    const int decimals = amountDecimals(db);
    for (const auto &part : parts.rows) {
        LineValues v;
        v.price = Decimal::fromVariant(part.at(2));
        // A component used 2 per kit, for 3 kits, gives quantity 6; at a cost of 1.50 the amount
        // is 9.
        v.quantity = Decimal::fromVariant(part.at(1)) * kitCount;
        v.amount = amountFromPrice(v.price, v.quantity, decimals);
        addLine(db, DocKind::Bmly, number, part.at(0).toString(), v, czyName);
    }
    tx.commit();
    return kitName + QStringLiteral("：【数量：") + kitCount.toString() + QStringLiteral("】  配料领用出库。");
}

// ---------------------------------------------------------------------------
// Stock-taking

StockCount stockCountOf(const StockPosition &book, Decimal counted)
{
    // For a book stock of 8 worth 16 and a count of 6, the difference is -2 at cost 2; with a
    // moved value of -4, the position after it is 6 worth 12 at cost 2.
    StockCount c;
    c.difference = counted - book.stock;
    // Dividing by a zero stock is avoided by taking the stored cost.
    c.cost = book.stock.isZero() ? book.cost : book.value / book.stock;
    c.value = movedValue(book, c.difference);
    c.after.stock = counted;
    c.after.value = book.value + c.value;
    // A count of zero leaves nothing to average over, so the earlier cost is carried on for the
    // next receipt.
    c.after.cost = counted.isZero() ? book.cost : c.after.value / counted;
    return c;
}

QString stockTakingApprovalRefusal(Database &db, const QString &number, const QString &date)
{
    if (movementAfter(db, date))
        return QStringLiteral("在【%1】日期之后已发生业务，不能盘点，该盘点单 %2 已作废！").arg(date, number);
    return {};
}

QString stockTakingUnapprovalRefusal(Database &db, const QString &number, const QString &date)
{
    // This test comes first, so its message wins when both reasons apply.
    if (movementAfter(db, date))
        return QStringLiteral("在【%1】日期之后已发生业务，该盘点单 %2 不能撤销！").arg(date, number);
    // A stock-taking approved after this one on the same date counted the
    // stock this one set; it has to go first.
    return canUnCheckDj(db, number);
}

} // namespace jxc
