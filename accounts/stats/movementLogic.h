#pragma once
// The movement detail and the movement summary over the stock movement ledger:
// every receipt and issue of each goods in a period with its running balance,
// and per goods the opening stock, the period's receipts and issues and the
// closing stock, in quantity and value. Both read only, in one statement each.
#include "accounts/stats/statsLogic.h"

namespace jxc {

// What the detail and the summary are asked for.
struct MovementFilter {
    StatsPeriod period;
    // gc_sn of the chosen category: its own goods, not those of the categories
    // below it. Empty: all categories.
    QString classSn;
    // The goods key as typed; trimmed, sanitized like stored names and found
    // literally in the goods number, initials, name or model.
    QString key;
    // 统计本期: only goods that moved in the period. Off: also goods that did
    // not move in it, with the balance they carried into it.
    bool periodOnly = true;
};

// The kind label of a movement code in the detail ("采购入库单"...), empty for another code.
QString movementKindLabel(const QString &flag);

// The detail: one row per movement of the period, goods by goods in date order,
// with the in side (rksl, rkdj, rkje), the out side (cksl, ckdj, ckje) and the
// balance after it (gl_kc, gl_pjjj, gl_kczje). Returns are listed positive on
// their side: a purchase return as out, a sales return as in; a stock-taking
// counts as in, a loss negative. With periodOnly off, a goods that did not move
// in the period shows one row carrying its last balance, and a goods with no
// movement at all one row with its category, unit and model only.
StatsQuery movementDetailQuery(const MovementFilter &filter);
// The same rows as a statement read in pages, for the window's list: by date and id, with
// periodOnly off the goods that did not move first (their rows carry goods_sn, the goods'
// number, as the last term of the order).
QueryModel::PagedQuery movementDetailPaged(const MovementFilter &filter);
// The detail's footer in one row: "rows" its number of rows and the sums of rksl, rkje, cksl and
// ckje, read from the period's movements without listing them (with periodOnly off, each goods
// that did not move counted on).
StatsQuery movementDetailSums(const MovementFilter &filter);

// The summary: one row per goods with opening gl_kc, gl_kczje; in rksl, rkzje;
// out cksl, ckzje; closing glkc, glkczje. Opening and closing are the running
// stock and value of the goods' last movement before the period and up to its
// end; in and out values are the changes of stock value the movements made, so
// issues and returns count at cost and opening + in - out = closing holds in
// quantity and in value on every row.
StatsQuery movementSummaryQuery(const MovementFilter &filter);

// The print of the detail rows shown (A4 landscape, bands 商品信息, 入库, 出库, 结存).
Report movementDetailReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt);
// What the summary's window and print say of its amounts.
inline constexpr char kMovementSummaryCostNote[] = "出入库金额按成本计算";

// The print of the summary rows shown; the opening columns are not printed; a
// line under the rows says the amounts are at cost (kMovementSummaryCostNote).
Report movementSummaryReport(const StatsPeriod &period, const ResultSet &rows, const QDateTime &printedAt);

} // namespace jxc
