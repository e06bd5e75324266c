#pragma once
// The two running ledgers and the rules around document approval:
// - the stock movement ledger of one goods (running stock, average cost, stock value);
// - the account ledger of one customer or supplier (running balance, outstanding amount);
// - the approval guards that keep documents from crossing a stock-taking;
// - the payment-difference rule that balances a paid amount into a document's lines.
// Every routine takes the account-set connection and plain values; every write
// runs inside one Transaction guard (a savepoint inside the caller's own), so a
// failure leaves the ledgers as they were.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QString>

namespace jxc {

// The guards' answer when nothing stands in the way.
inline const QString kGuardOk = QStringLiteral("ok");

// Recomputes the running columns (gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) of
// goods `goodsSn` in jxc_goodslist, walking its rows dated `fromDate` or later
// in the order gl_kdrq then id, and sets the goods' stock g_kc, average cost
// g_pjjj and stock value g_hyj from its last row.
// The walk starts from the running stock, value and cost of the last row
// before `fromDate` (the opening-stock row, dated '', comes before every date;
// stock, value and cost 0 when the goods has no such row). An empty
// `fromDate` recomputes every dated row. Opening-stock rows are never rewritten.
// Each row: stock before, value before; the stock moves by the row's quantity
// with the sign of its movement code; a purchase ("cj") or production ("sc")
// row sets the average cost to (value before + amount) / stock after, rounded
// to `jeDecimals` decimals halves away from zero, when the stock before it is
// above 0, and to its own unit cost (amount / quantity, rounded alike) when the
// stock before is 0 or below; every other row carries the cost; value = stock x cost.
// A sale ("xs") or sales-return ("xt") row also gets its gross profit
// gl_lr = gl_zje - gl_sl x its cost, so a back-dated sale's profit follows the
// cost at its date (in date order that is the goods' cost at approval).
// `leaveOutDjh`, when not empty, leaves that document's rows out of the walk
// and out of the goods' values, as if they were already deleted.
// So the ledger after any order of approvals and un-approvals equals the
// ledger recomputed from scratch. The discount goods is never recomputed.
void recomputeStockLedger(Database &db, const QString &goodsSn, const QString &fromDate, int jeDecimals,
                          const QString &leaveOutDjh = QString());

// The recomputation for one document line: from the date of document `djh`'s
// row of goods `goodsSn` (every dated row when it has none).
// flag "0" (approval): the document's rows take part.
// flag "1" (un-approval, called before the rows are deleted): the document's rows
// are left out, as if they were already gone.
// Any other flag throws std::invalid_argument.
void updateKcPjjj(Database &db, const QString &djh, const QString &goodsSn, const QString &flag,
                  int jeDecimals);

// A party's running balance at `date`: k_ljje of its last account-ledger row with
// k_rq <= date (order k_rq then id), only among rows with id below `earlierThanId`
// unless that is "0" or empty; "0" when there is no such row.
// partyKind is "kh" (customer) or "ghs" (supplier).
QString getLjje(Database &db, const QString &partySn, const QString &partyKind,
                const QString &earlierThanId, const QString &date);

// Recomputes the party's running balances from `date` on and stores the last one
// as its outstanding amount (jxc_khxx.kh_lwje or jxc_ghsxx.ghs_lwje).
void updateLjje(Database &db, const QString &partySn, const QString &partyKind, const QString &date);

// Approval guard: "ok", or the refusal text when a stock-taking dated after
// `date` (yyyy-MM-dd) exists (a pending one is named first).
QString canCheckDj(Database &db, const QString &djh, const QString &date);

// A year-end settlement of year Y closes Y and every year before it: nothing
// dated then may be approved, un-approved or registered any more, since the
// settlement has folded those years' ledger rows. The year of `date`
// ("yyyy-MM-dd", a time may follow) when a settlement has closed it, else 0
// (also for an empty or malformed date).
int settledYearOf(Database &db, const QString &date);

// Empty text when something dated `date` may still be approved, un-approved or
// registered; else the refusal naming the settled year.
QString settledYearRefusal(Database &db, const QString &date);

// Un-approval guard: "ok", or the refusal text when a stock-taking row was
// approved after the document's last movement row, dated on or after it.
QString canUnCheckDj(Database &db, const QString &djh);

// Payment-difference rule for purchase receipts (jxc_jhd / jxc_jhsp) and sales
// (jxc_lsxsd / jxc_lsxssp). `xsjgts` is the parameter cs_xsjgts:
// "1" appends a line of the discount goods "00000000" with the amount paid - due
//     (operator `czyName`); the header is not changed;
// "0" spreads due - paid over the lines with a quantity above 0 (for sales, not
//     gift lines): shares of the difference rounded to three decimals; a share that
//     a line's amount cannot take goes to the lines that can, and the rounding
//     remainder to the largest line. When no line can take an equal share, the
//     lines give what they hold, largest first, so the lines absorb the whole
//     difference whenever their amounts allow, else every line ends at zero. Each changed line's unit price becomes its
//     amount / quantity rounded to three decimals. The header's amount due becomes
//     the sum of all the document's lines and its amount paid the amount paid;
// anything else changes nothing.
void balanceCgJe(Database &db, const QString &djh, Decimal due, Decimal paid, const QString &xsjgts,
                 const QString &czyName);
void balanceXsJe(Database &db, const QString &djh, Decimal due, Decimal paid, const QString &xsjgts,
                 const QString &czyName);

} // namespace jxc
