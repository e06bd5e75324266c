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
// goods `goodsSn` in jxc_goodslist from the date of document `djh` on, in the
// order gl_kdrq then id, and sets jxc_goods.g_kc to the last running stock.
// flag "0" (approval): the document's rows take part.
// flag "1" (un-approval, called before the rows are deleted): the document's rows
// are left out, as if they were already gone.
// The opening cost is the goods' g_pjjj; purchase ("cj") and production ("sc")
// rows set a new moving average rounded to `jeDecimals` decimals.
// When the document has no row of that goods, the whole dated ledger is
// recomputed from the opening-stock rows, which are never rewritten.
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
