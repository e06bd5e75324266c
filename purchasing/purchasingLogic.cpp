#include "purchasing/purchasingLogic.h"

#include "core/Comm.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"

namespace jxc {

namespace {

QString logText(const QString &a, const QString &number, const QString &b = QString())
{
    return a + number + b;
}

// Every goods of the document's lines other than the discount goods, in line
// order, gets `set` (an assignment list over jxc_goods and the line `l`).
void updateLineGoods(Database &db, const HookContext &ctx, const QString &set)
{
    const DocKindInfo &k = ctx.info;
    PreparedStatement update(db, QStringLiteral("UPDATE jxc_goods SET %1 WHERE g_sn = :g").arg(set));
    const ResultSet lines = db.query(
        QStringLiteral("SELECT g_sn, %1 FROM %2 WHERE gl_djh = ? AND g_sn <> '00000000' ORDER BY id")
            .arg(k.lPrice, k.lineTable),
        {ctx.header.number});
    for (const auto &line : lines.rows) {
        QVariantMap values{{QStringLiteral("g"), line.at(0)},
                           {QStringLiteral("price"), line.at(1)},
                           {QStringLiteral("party"), ctx.header.partySn}};
        if (!set.contains(QLatin1String(":price")))
            values.remove(QStringLiteral("price"));
        if (!set.contains(QLatin1String(":party")))
            values.remove(QStringLiteral("party"));
        if (update.exec(values) != 1)
            throw DbError(QStringLiteral("单据‘%1’中的商品‘%2’已不存在！").arg(ctx.header.number, line.at(0).toString()));
    }
}

// --- purchase receipt -------------------------------------------------------

void approveReceipt(Database &db, const HookContext &ctx)
{
    const DocHeader &h = ctx.header;
    const ApproveOptions &o = ctx.options;
    Decimal due = h.due;
    Decimal paid = h.paid;
    int settlement = h.settlement;
    QString note = h.note;
    QString uSn;
    QString text = QStringLiteral("采购进货单");

    if (o.dialog) {
        // The approval dialog: the amount paid, mode and note as the operator
        // left them.
        paid = o.dialog->paid;
        settlement = o.dialog->settlement;
        note = cutText(safeSqlText(o.dialog->note.trimmed()), 100);
        text = QStringLiteral("采购进货单审核");
        uSn = db.scalar(QStringLiteral("SELECT u_sn FROM jxc_jhd WHERE gl_djh = ?"), {h.number}).toString();
        db.exec(QStringLiteral("UPDATE jxc_jhd SET j_sfje = ?, j_yhje = 0, j_jsfs = ?, j_note = ? WHERE gl_djh = ?"),
                {paid, settlement, note, h.number});
        if (settlement == 0) {
            // Balance only what the lines do not balance already: a document
            // balanced at its save is not balanced a second time.
            const Decimal lines = Decimal::fromVariant(
                db.scalar(QStringLiteral("SELECT sum(jh_zje) FROM jxc_jhsp WHERE gl_djh = ?"), {h.number}));
            if (paid != lines)
                balanceCgJe(db, h.number, lines, paid, o.xsjgts, o.czyName);
        }
    }
    if (settlement == 0)
        db.exec(QStringLiteral("UPDATE jxc_jhd SET j_yfje = ?, j_yhje = ? WHERE gl_djh = ?"), {paid, due - paid, h.number});
    setHeaderApproved(db, ctx, true);

    AccountRowSpec row;
    row.due = settlement == 0 ? paid : due;
    row.paid = paid;
    row.balanceChange = settlement == 0 ? Decimal() : due - paid;
    row.text = text;
    row.note = note;
    row.uSn = uSn;
    writeAccountRow(db, ctx, row);

    writeMovementRows(db, ctx, MovementSpec{1, note, h.partySn, h.partyName});
    updateLineGoods(db, ctx,
                    QStringLiteral("g_cgpl = coalesce(g_cgpl, 0) + 1, g_scjj = :price, ghs_sn = :party"));
    writeLog(db, o.czyName,
             logText(QStringLiteral("进货单"), h.number,
                 QStringLiteral("通过审核，共%1种商品").arg(goodsLineCount(db, ctx.info.kind, h.number))));
}

void unapproveReceipt(Database &db, const HookContext &ctx)
{
    updateLineGoods(db, ctx, QStringLiteral("g_cgpl = coalesce(g_cgpl, 0) - 1"));
    setHeaderApproved(db, ctx, false);
    deleteAccountRows(db, ctx);
    writeLog(db, ctx.options.czyName, logText(QStringLiteral("取消审核采购入库单："), ctx.header.number));
}

// --- purchase return --------------------------------------------------------


void approveReturn(Database &db, const HookContext &ctx)
{
    const DocHeader &h = ctx.header;
    setHeaderApproved(db, ctx, true);

    AccountRowSpec row;
    row.due = h.due;   // stored negative
    row.paid = h.paid; // stored negative
    row.balanceChange = h.due - h.paid;
    row.text = QStringLiteral("采购退货单");
    row.note = h.note;
    writeAccountRow(db, ctx, row);

    writeMovementRows(db, ctx, MovementSpec{-1, h.note, h.partySn, h.partyName});
    updateLineGoods(db, ctx, QStringLiteral("g_cgpl = coalesce(g_cgpl, 0) + 1, ghs_sn = :party"));
    const int lines =
        db.scalar(QStringLiteral("SELECT count(*) FROM jxc_thsp WHERE gl_djh = ?"), {h.number}).toInt();
    writeLog(db, ctx.options.czyName,
             logText(QStringLiteral("采购退货单"), h.number, QStringLiteral("通过审核，共%1种商品").arg(lines)));
}

void unapproveReturn(Database &db, const HookContext &ctx)
{
    updateLineGoods(db, ctx, QStringLiteral("g_cgpl = coalesce(g_cgpl, 0) - 1"));
    setHeaderApproved(db, ctx, false);
    deleteAccountRows(db, ctx);
    writeLog(db, ctx.options.czyName, logText(QStringLiteral("取消审核采购退货单："), ctx.header.number));
}

} // namespace

void registerPurchasingLogic()
{
    DocHooks receipt;
    receipt.approve = approveReceipt;
    receipt.unapprove = unapproveReceipt;
    registerDocHooks(DocKind::Cgjh, receipt);

    DocHooks back;
    back.approvalRefusal = returnApprovalRefusal;
    back.approve = approveReturn;
    back.unapprove = unapproveReturn;
    registerDocHooks(DocKind::Cgth, back);
}

} // namespace jxc
