#pragma once
// Purchase receipts and purchase returns as members of the document pattern:
// the values their approval and un-approval run with (documents/docLogic.h,
// DocHooks): texts, goods counters and guards.
//
// Purchase receipt approval: the header becomes approved (settlement mode 0:
// amount due := amount paid, discount := old due - paid); the approval dialog
// first stores its amount paid, mode and note and balances a remaining
// payment difference into the lines (only what the lines do not already
// balance); one account row for the supplier (CJ); one "cj" movement row per
// line; each goods other than the discount goods counts a purchase and keeps
// the line's price as last purchase price and the supplier as its supplier.
// Un-approval deletes the movement and account rows, sets the header pending
// and takes the purchase count back.
//
// Purchase return approval: header approved; one account row (CT) with the
// stored negative amounts; one "ct" movement row per line with negated
// quantity and amount; each goods counts a purchase line and takes the
// return's supplier. Un-approval undoes that (the goods' supplier stays).
//
// The goods' stock, average cost and stock value are set by the pattern's
// recomputation of the movement ledger, never here.
namespace jxc {

// Registers the purchase receipt and the purchase return with the document
// pattern. Safe to call more than once; callers use registerDocumentLogic.
void registerPurchasingLogic();

} // namespace jxc
