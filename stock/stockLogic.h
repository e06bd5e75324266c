#pragma once
// The stock documents as members of the document pattern: production
// receipts, defective rework, department requisitions and returns, and
// stock-takings. Their approval and un-approval rules are the members' hooks
// (documents/docLogic.h); the goods' stock, average cost and stock value come
// from the pattern's recomputation of the movement ledger, never from here.
//
// Production receipt ("sc"): header approved, one movement row per line at the
// line's cost (the ledger averages it in; at stock 0 or below the line's unit
// cost becomes the cost), each goods counts a receipt and keeps the line's
// unit cost as its last receipt price.
// Defective rework ("st"): rows with negated quantity and amount; each goods
// counts a rework line; stock may go below zero.
// Department requisition ("ly"): refused while a goods' stock is below the
// document's total quantity of it; rows at the lines' cost.
// Department return ("lt"): rows with negated quantity and amount.
// Stock-taking ("pd"): the book quantity of each goods is the ledger's stock
// at the stock-taking's date, read at approval; the row carries counted minus
// book, so the stock after it is the counted quantity; un-approval removes the
// rows and the ledger gives the stock back. Its own refusals replace the
// approval guards. A batch (approveDocuments) approves stock-takings oldest
// first (date, then number), whatever order it is given.
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace jxc {

// Registers the six stock members with the document pattern. Safe to call
// more than once; callers use registerDocumentLogic.
void registerStockLogic();

// ---------------------------------------------------------------------------
// Kit requisition

// Replaces every line of entry `number` (an entry key, else DbError with
// notAnEntryRefusal's text and nothing changed; any operator's lines) by the
// components of kit `kitSn` times `kitCount`, in the kit's row order, at each
// component's current cost (amounts at the amount decimals of the settings);
// components that are no goods are left out. One transaction. Returns the note
// the entry takes: kit name + "：【数量：" + count + "】  配料领用出库。".
QString kitRequisition(Database &db, const QString &number, const QString &kitSn, Decimal kitCount,
                       const QString &czyName);

// ---------------------------------------------------------------------------
// Stock-taking

// What a stock-taking line books when it counts `counted` against the book
// position `book` (the ledger's running stock, value and cost): the difference,
// the running cost it is valued at (value / stock; the stored cost at no stock),
// the value it moves (movedValue in core/ledgers.h, so the ledger's own walk
// books the same) and the position after it.
struct StockCount {
    Decimal difference;
    Decimal cost;
    Decimal value;
    StockPosition after;
};
StockCount stockCountOf(const StockPosition &book, Decimal counted);

// Approval refusal of a stock-taking: a movement dated after it.
QString stockTakingApprovalRefusal(Database &db, const QString &number, const QString &date);
// Un-approval refusal: a movement dated after it, then a stock-taking approved
// after it on the same or a later date.
QString stockTakingUnapprovalRefusal(Database &db, const QString &number, const QString &date);

} // namespace jxc
