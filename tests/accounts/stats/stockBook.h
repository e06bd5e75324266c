#pragma once
// A small account set with approved documents for the statistics tests.
//
// Purchases, production, requisitions, their returns and stock-takings go
// through the document routines: lines, save, approval. Sales and sales
// returns, whose approvals are not built yet, are written as their approval
// leaves them: the approved header, its lines, one stock movement row per line
// with the kind's code, signs and profit, the goods' stock, then updateKcPjjj
// for every line so that the running columns are those of the real ledger
// (their account rows are not written: no statistics window reads them). This
// is the one place to switch them to the document routines when they arrive.
#include "core/Database.h"
#include "core/Decimal.h"
#include "documents/docKinds.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace jxc::test {

struct BookLine {
    QString goods;
    Decimal qty;
    Decimal price;
    QString gift; // gift mark of a sales line
    QString note; // line remark (t_ph)
};

// A stock-taking line: the counted quantity; the book quantity is the goods'
// stock when the line is written.
struct CountLine {
    QString goods;
    Decimal counted;
};

class StockBook {
public:
    explicit StockBook(Database &db, QString czyName = QStringLiteral("admin"), int jeDecimals = 2);

    // Master data through the master-data routines.
    // A category under the category of gc_cid `parentCid`; returns its gc_sn.
    QString addClass(qint64 parentCid, const QString &name, qint64 *cid = nullptr);
    // A goods in the category of gc_cid `classCid` with its opening stock row.
    void addGoods(const QString &sn, const QString &name, qint64 classCid, const QString &model = QString(),
                  Decimal openingQty = 0, Decimal openingCost = 0, Decimal salePrice = 0);
    QString addSupplier(const QString &name);
    QString addCustomer(const QString &name);
    // A kit and its components (component, quantity per kit).
    void addKit(const QString &kit, const QVector<QPair<QString, Decimal>> &components);
    // The lines a kit issue puts on a sale: each component times `kits`, at its sale price.
    QVector<BookLine> kitLines(const QString &kit, Decimal kits);

    // Approved documents of every kind but stock-takings; each returns its number.
    enum class Doc { Purchase, PurchaseReturn, Sale, SaleReturn, Production, Rework, Requisition, DepartmentReturn };
    // `party` is the supplier, customer or department number of the kind. A
    // purchase receipt with `paid` below its total is settled by the
    // payment-difference rule, which adds a discount-goods line.
    QString approved(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                     const QString &note = QString(), std::optional<Decimal> paid = std::nullopt);
    QString stockTaking(const QDate &date, const QVector<CountLine> &lines, const QString &note = QString());

    Database &db() { return m_db; }

private:
    QString saveAndApprove(DocKind kind, const QString &number, const QDate &date, const QString &party,
                           const QString &note, std::optional<Decimal> paid);
    QString approvedSale(bool isReturn, const QDate &date, const QString &customer, const QVector<BookLine> &lines,
                         const QString &note);

    Database &m_db;
    QString m_czyName;
    int m_jeDecimals;
};

} // namespace jxc::test
