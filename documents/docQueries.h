#pragma once
// The statements behind the grids of a document window, for every member of
// the kinds table: entry lines, party list, pending list and lines, the three
// views of the query tab (documents, goods summary, movement detail), print
// data, the goods picker's lists, and the small reads the line dialog and
// printing need. Windows open these through their QueryModel and hold no SQL
// of their own. Search keys are bound values, matched as plain substrings
// (wildcards typed in a key match themselves).
#include "core/Database.h"
#include "core/Decimal.h"
#include "documents/docKinds.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace jxc {

// A statement with its bound values.
struct SqlQuery {
    QString sql;
    Params params;
};

// Keys that mean "no party condition" on the pending and query tabs.
inline const QString kAllPartiesKey = QStringLiteral("全部供货商");
inline const QString kListedPartiesKey = QStringLiteral("当前供货商");
// Members with a department box pass the chosen department's code as the
// party key, matched whole; this code (the box's "所有部门") matches any.
inline const QString kAllDepartmentsCode = QStringLiteral("-1");

// A search key as the lists match it: trimmed and passed through safeSqlText;
// the two party keys above give empty text.
QString searchKey(const QString &typed);

// ---------------------------------------------------------------------------
// Entry tab

// Lines of entry `entry` (its key), in line id order: id, gl_djh, g_sn,
// the member's line columns, a_name, and the goods' g_name, g_jm, dw_name,
// gg_name, color_name, g_sccs, g_kc, g_bz, g_sptm.
// Members with a name suffix (gift mark) show it after g_name; members with
// a discount rate add the net price sj.
SqlQuery entryLinesQuery(DocKind kind, const QString &entry);

// Parties that are not disabled, by id: the party table's columns (suppliers:
// ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, gt_name, ...).
// Departments: de_sn, de_name. Throws DbError for a member without a party.
SqlQuery partyListQuery(DocKind kind);
// The columns the party picker's filter matches (name, initials, number,
// telephone, address).
QStringList partyFilterColumns(DocKind kind);
// Name of party `sn`; empty text when there is none.
QString partyName(Database &db, DocKind kind, const QString &sn);

// ---------------------------------------------------------------------------
// Pending tab

// Pending headers (every header column) with the party's name (under the
// member's party name column) and initials, and wfje = due - paid; the party
// key matches the party's name, initials or number, the document key the
// number or the note; newest first (id descending). Both keys pass searchKey.
// Members with header totals add their derived columns (the stock-taking's
// difference cysl).
SqlQuery pendingListQuery(DocKind kind, const QString &partyKey, const QString &docKey);

// Every line of `number` (every operator's), in line id order, with the goods
// columns of entryLinesQuery.
SqlQuery documentLinesQuery(DocKind kind, const QString &number);

// ---------------------------------------------------------------------------
// Query tab (approved documents in a period; `to` includes its whole day)

// Document view: djh, party number and name (member's columns), party
// initials, rq, yfje, sfje, wfje, yhje, zflx (the member's type text), dnote,
// a_name, dsort "1", checker and check date (as the member's columns), and
// the member's header totals with their derived columns (pd_sl, kc_sl, cysl).
// Amounts of return members are turned positive. Date descending, then number
// descending. A document key narrows them to numbers containing it.
SqlQuery approvedDocumentsQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                                const QString &docKey = QString());

// The movement rows of document `number`, in id order, with sl and zje equal
// to gl_sl and gl_zje, sign-reversed on rows whose quantities are stored
// negative (returns).
SqlQuery documentMovementsQuery(DocKind kind, const QString &number);

// Summary view: per goods, sl and zje summed over the lines of approved
// documents in the period whose party matches the key, with g_sn, g_name,
// dw_name, g_kc, gg_name, color_name, g_sccs, g_bz; ordered by goods number.
// A goods key narrows them to goods whose number, name or initials contain it.
SqlQuery goodsSummaryQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                           const QString &goodsKey = QString());

// Movement rows of goods `goodsSn` behind a summary row: the member's movement
// flag (purchase receipts: "cj" and "ct"), dated in the period, party
// matching the key; in id order; sl, zje sign-reversed for return rows.
SqlQuery goodsMovementsQuery(DocKind kind, const QString &goodsSn, const QDate &from, const QDate &to,
                             const QString &partyKey);

// Detail view: the member's movement rows with a document number, dated in
// the period, party matching the key; in id order; sl, zje positive for
// return members; lr the row's profit gl_lr and lrl = lr x 100 / gl_zje (0
// when the amount is 0). A goods key as in the summary. The stock-taking's
// rows by document number descending, then in id order.
SqlQuery detailQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                     const QString &goodsKey = QString());

// ---------------------------------------------------------------------------
// Printing

// Print data of a saved document: its lines with a goods number (and, for
// members with a discount rate, a rate above 0), in line id order, with g_name, dw_name, gg_name, color_name, g_sptm (dataset frxDBDataset1).
SqlQuery savedPrintLinesQuery(DocKind kind, const QString &number);
// Print data of the document being entered: every line of entry `entry`.
SqlQuery entryPrintLinesQuery(DocKind kind, const QString &entry);
// The lines of an entry are kept under its key: the print shows the number
// the entry proposes instead (column gl_djh).
void setPrintedNumber(ResultSet &lines, const QString &number);

// Contact details of a party for the templates.
struct PartyContact {
    QString name, lxr, tele, address;
};
PartyContact partyContact(Database &db, DocKind kind, const QString &sn);

// Template variables of a saved document (without quotes, without the company
// details): jhDate, Note, yf and sf (amounts in Chinese capitals, as stored),
// and the party's name, contact, telephone and address under the member's
// names (ghsName, ghsLxr, ghsTele, ghsAddress; khName ...; deName).
QVariantMap savedDocumentVariables(Database &db, DocKind kind, const QString &number);
// The print data of a document for an operator who may not see costs and prices (right
// qtcz 13): the lines' price and amount columns (and a sale's net price "sj", a
// stock-taking's cost "g_pjjj" and difference value "ykje") become blank cells, and the document's amounts in capitals ("yf", "sf") blank texts, whatever
// the template shows.
void blankPrintCosts(DocKind kind, ResultSet &lines, QVariantMap &variables);
// The print data as the window shows the document: a stock-taking line prints as its book
// quantity (kc_sl) the one its window shows (for a pending document the ledger's now, for
// an approved one what approval booked); without the cost right, blankPrintCosts.
void preparePrintData(DocKind kind, ResultSet &lines, QVariantMap &variables, bool pricesShown);
// Whether the prices and amounts of a member's documents are costs an operator sees only
// with right qtcz 13: every member's but those of sales and sales returns (selling prices).
bool pricesNeedCostRight(DocKind kind);

// ---------------------------------------------------------------------------
// Goods picker and line dialog

// The goods a picker offers: not disabled, not the discount goods, with
// kc_sl = g_kc, by purchase count descending. With `onlyPartySn` only goods
// whose supplier is that party; with `classSn` only goods of that class.
// Purchase returns with `receivedOnly` offer only goods on purchase receipt
// lines of the supplier `onlyPartySn` (parameter cs_ct).
// Sales returns offer only goods found on sales lines; with `receivedOnly`
// (parameter cs_xt) only those of sales to the customer `onlyPartySn`; their
// list without a class keeps disabled goods (goods once sold can come back),
// in goods id order. With `giftsOnly` only goods marked as gifts (g_iszp).
struct PickerFilter {
    QString onlyPartySn;
    QString classSn;
    bool receivedOnly = false;
    bool giftsOnly = false;
};
SqlQuery pickerGoodsQuery(DocKind kind, const PickerFilter &filter);

// The picker's scratch rows (its key), newest first, with the goods' columns.
SqlQuery scratchQuery(const QString &scratchKey);

// The refusal of a pick before the line dialog, or empty text: purchase
// returns refuse goods whose stock, taken as a whole number (toward zero), is
// 0 or less with "库存为零不能退货！", sales with "库存为零不能销售！", unless
// `allowZeroStock` (parameter cs_kc); a goods already in the scratch list gets
// "该商品已加入，不能重复加入！", in sales before the stock is looked at, in
// purchase returns after it.
QString pickRefusal(Database &db, DocKind kind, const QString &scratchKey, const QString &goodsSn,
                    bool allowZeroStock);

// The last 10 purchase lines of a goods (pending or approved receipts), newest
// first: j_jhrq, gl_djh, jh_dj, jh_sl, jh_zje.
SqlQuery lastPurchasesQuery(const QString &goodsSn);

// The goods as the line dialog shows it: every column of jxc_goods; false
// when there is none.
bool readGoods(Database &db, const QString &goodsSn, QVariantMap *out);
// The price the line dialog proposes by parameter cs_cgdj: "1" the last
// purchase price g_scjj, "2" the average cost g_pjjj, else the preset
// purchase price g_jj.
Decimal proposedPurchasePrice(Database &db, const QString &goodsSn, const QString &cgdj);

} // namespace jxc
