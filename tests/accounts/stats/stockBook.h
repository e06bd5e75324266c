#pragma once
// A small account set with approved documents for the statistics tests.
//
// Every document goes through the document routines as the windows use them:
// lines (sale lines and gift lines as the sales line dialog writes them, a kit
// issue), save, approval; the approvals write the ledgers.
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/entryKeys.h"
#include "documents/docKinds.h"
#include "documents/docLogic.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace jxc::test {

struct BookLine {
    QString goods;
    Decimal qty;
    Decimal price;
    bool gift = false; // a gift line of a sale (price 0, the gift mark)
    QString note;      // line remark (t_ph)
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

    // Approved documents of every kind but stock-takings; each returns its number.
    enum class Doc { Purchase, PurchaseReturn, Sale, SaleReturn, Production, Rework, Requisition, DepartmentReturn };
    // `party` is the supplier, customer or department number of the kind. A
    // purchase receipt with `paid` below its total is settled by the
    // payment-difference rule, which adds a discount-goods line.
    QString approved(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                     const QString &note = QString(), std::optional<Decimal> paid = std::nullopt);
    QString stockTaking(const QDate &date, const QVector<CountLine> &lines, const QString &note = QString());
    // A sale whose lines are a kit's components times `kits` (the kit issue).
    QString kitSale(const QDate &date, const QString &customer, const QString &kit, Decimal kits);
    // A document saved with its lines and left pending (not approved).
    QString pending(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines);
    // Un-approves an approved document, or approves a pending one, as of `today`.
    void unapprove(Doc doc, const QString &number, const QDate &today);
    void approve(Doc doc, const QString &number, const QDate &today);

    Database &db() { return m_db; }

private:
    QString saveAndApprove(DocKind kind, const QString &number, const QDate &date, const QString &party,
                           const QString &note, std::optional<Decimal> paid);
    QString save(DocKind kind, const QString &number, const QDate &date, const QString &party, const QString &note,
                 std::optional<Decimal> paid);
    void addLines(DocKind kind, const QVector<BookLine> &lines);
    ApproveOptions options(const QDate &today) const;

    Database &m_db;
    QString m_czyName;
    int m_jeDecimals;
    KeptEntryKey m_entry; // the book's one window: documents are entered under its key and saved at once
};

} // namespace jxc::test
