#pragma once
// Year-end settlement: closes a year Y by storing, per document kind, one
// totals row of the approved documents of Y and earlier (jxc_nj), deleting
// those documents with their lines and the operation log of those years, and
// folding the ledgers' rows of Y and earlier into opening rows.
//
// The fold keeps every figure: each goods' movement rows that the stock walk
// (date, then id) meets before its first row of a later year become one
// opening-stock row carrying the running stock, average cost and stock value
// after them; each party's account rows of Y and earlier become opening rows
// carrying the balance: each run of them between rows of documents approved
// after Y (which stay in place) folds into its last row, keeping that row's
// date, id and running balance. Every remaining row's running balance, and the
// balance before any date from a folded run's last date on, stay. Stock, running stock, stock
// value and outstanding amounts are the same before and after, and a
// recomputation afterwards changes none of them. A document's year is that of
// its approval date.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace jxc {

class TF_DataModule;

// One totals row of jxc_nj.
struct YearTotal {
    QString item;      // nj_xm
    qint64 count = 0;  // nj_ds
    Decimal quantity;  // nj_sl
    Decimal amount;    // nj_je
};

// The totals of the nine document kinds, in their order, over the approved
// documents whose approval year is `year` or earlier.
QVector<YearTotal> yearTotals(Database &db, int year);

// The numbers of the documents not yet approved whose document date lies in
// `year` or earlier, by date then number. A settlement would fold the movements
// around them, so approving one afterwards would cost it wrongly.
QStringList pendingDocumentsOfSettledYears(Database &db, int year);

// Empty text when `year` may be settled; else "<year>年已经结算过了，不能重复结算！"
// when jxc_nj holds rows of that year, or the refusal naming the pending
// documents dated in the year or earlier ("请先审核或删除").
QString settlementRefusal(Database &db, int year);

// Reports how far the settlement has come, as a share 0..100.
using SettlementProgress = std::function<void(int percent)>;

// Settles `year` in one transaction: totals rows dated `today`, the operation
// log and the approved documents of the year and earlier deleted, the ledgers
// folded (opening rows written by `czyName`). Throws DbError, with nothing
// changed, when the year is settled already or the database fails.
void settleYear(Database &db, int year, const QString &czyName, const QDate &today,
                const SettlementProgress &progress = {});

// settleYear on the set the data module is connected to, as the settlement window runs it:
// with the set held alone (TF_DataModule::withSetAlone). Returns setInUseMessage(), with
// nothing changed, while another copy has the set open; else empty text.
QString settleCurrentYear(TF_DataModule &dm, int year, const QString &czyName, const QDate &today,
                          const SettlementProgress &progress = {});

// The two ledger folds of settleYear, each in its own transaction.
void foldStockLedger(Database &db, int year, const QString &czyName, const SettlementProgress &progress = {});
void foldAccountLedger(Database &db, int year, const QString &czyName, const SettlementProgress &progress = {});

// The settlement list: every jxc_nj row, newest year first, then id.
QString yearTotalsListSql();

// The window's period label for a year: "Y-01-01至Y-12-31".
QString settlementPeriodText(int year);

} // namespace jxc
