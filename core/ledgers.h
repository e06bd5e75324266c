#pragma once
// The two running ledgers and the rules around document approval:
// - the stock movement ledger of one goods (running stock, average cost, stock value);
// - the account ledger of one customer or supplier (running balance, outstanding amount);
// - the approval guards that keep documents from crossing a stock-taking;
// - the payment-difference rule that balances a paid amount into a document's lines.
// Every routine takes the account-set connection and plain values; every write
// runs inside one Transaction guard (a savepoint inside the caller's own, unless
// the caller's is a Transaction::Whole that undoes everything on a failure), so
// a failure leaves the ledgers as they were.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace jxc {

// The guards' answer when nothing stands in the way.
inline const QString kGuardOk = QStringLiteral("ok");

// A goods' running stock, stock value and average cost after one movement row.
struct StockPosition {
    Decimal stock;
    Decimal value;
    Decimal cost;
};

// The running values of goods `goodsSn` after its last movement row dated on or
// before `date` (the opening-stock row, dated '', counts as before every date),
// leaving out the rows of document `leaveOutDjh` when it is not empty; all 0
// when there is no such row.
StockPosition stockPositionAt(Database &db, const QString &goodsSn, const QString &date,
                              const QString &leaveOutDjh = QString());

// The value a movement that is not a receipt moves into the stock (negative:
// out of it) when it changes the stock of position `before` by `change`: the
// whole value when it leaves no stock, else `change` at the running cost of the
// position (its value / its stock, rounded once to six decimals; its stored
// cost when its stock is 0).
Decimal movedValue(const StockPosition &before, Decimal change);

// Recomputes the running columns (gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) of
// goods `goodsSn` in jxc_goodslist, walking its rows dated `fromDate` or later
// in the order gl_kdrq then id, and sets the goods' stock g_kc, average cost
// g_pjjj and stock value g_hyj from its last row.
// The walk starts from the running stock, value and cost of the last row
// before `fromDate` (the opening-stock row, dated '', comes before every date;
// stock, value and cost 0 when the goods has no such row), so walking from any
// row gives the rows a walk from the start gives. An empty `fromDate`
// recomputes every dated row. Opening-stock rows are never rewritten.
// The running value is the source and the average cost follows from it:
// - the stock moves by the row's quantity with the sign of its movement code;
// - a purchase ("cj") or production ("sc") row adds exactly its amount to the
//   value when the stock before it is above 0; when the stock before it is 0 or
//   below, the stock after it is valued at the row's own unit cost
//   (amount / quantity);
// - every other row moves the value by movedValue() (at the running cost of the
//   row before it; a row that leaves no stock leaves a value of exactly 0);
// - the cost is value / stock, kept to six decimals like every amount (the
//   amount decimals of the settings only say how it is shown); a row that leaves
//   no stock keeps the cost before it, or a receipt's own unit cost.
// The cost is never used to derive the value again.
// A sale ("xs") or sales-return ("xt") row also gets its gross profit
// gl_lr = gl_zje - the value it moved out of the stock (returns are stored
// negative, so they move value back in), so a back-dated sale's profit follows
// the stock at its date.
// `leaveOutDjh`, when not empty, leaves that document's rows out of the walk
// and out of the goods' values, as if they were already deleted.
// So the ledger after any order of approvals and un-approvals equals the
// ledger recomputed from scratch. The discount goods is never recomputed.
// `also` are further columns of the goods row (its counters, its last price) that
// go into the same update of it as its figures, so that an action writes each
// goods row once.
// Inside a transaction opened as Transaction::Whole the walk works in it
// without a savepoint of its own (a failure ends that transaction whole);
// anywhere else it is undone alone when it fails.
struct GoodsColumns {
    QStringList sets;   // "column = expression" with ? for each of `values`
    QVariantList values;
    bool isEmpty() const { return sets.isEmpty(); }
};
void recomputeStockLedger(Database &db, const QString &goodsSn, const QString &fromDate,
                          const QString &leaveOutDjh = QString(), const GoodsColumns &also = GoodsColumns());

// The recomputation for one document line: from the date of document `djh`'s
// row of goods `goodsSn` (every dated row when it has none).
// flag "0" (approval): the document's rows take part.
// flag "1" (un-approval, called before the rows are deleted): the document's rows
// are left out, as if they were already gone.
// Any other flag throws std::invalid_argument.
void updateKcPjjj(Database &db, const QString &djh, const QString &goodsSn, const QString &flag);

// A party's running balance at `date`: k_ljje of its last account-ledger row with
// k_rq <= date (order k_rq then id), only among rows with id below `earlierThanId`
// unless that is "0" or empty; "0" when there is no such row.
// partyKind is "kh" (customer) or "ghs" (supplier).
QString getLjje(Database &db, const QString &partySn, const QString &partyKind,
                const QString &earlierThanId, const QString &date);

// Recomputes the party's running balances from `date` on and stores the last one
// as its outstanding amount (jxc_khxx.kh_lwje or jxc_ghsxx.ghs_lwje). Joins a
// Transaction::Whole around it as the stock walk does.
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
