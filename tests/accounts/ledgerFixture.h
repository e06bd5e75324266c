#pragma once
// Account sets with business in them, for the accounts tests: goods with their
// opening stock, customers and suppliers, and documents entered, saved and
// approved through the program's own document routines.
#include "core/Comm.h"
#include "core/Database.h"
#include "core/Decimal.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"
#include "tests/support/booksWriter.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace jxc::test {

inline QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A goods in the default category with an opening stock `kc` at cost `cost`.
inline void addFixtureGoods(Database &db, const QString &sn, const QString &name, Decimal kc, Decimal cost)
{
    GoodsEntry e;
    e.gcCid = QString::number(kDefaultClassId);
    e.gcSn = db.scalar(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_cid = ?"), {kDefaultClassId}).toString();
    e.gcName = QStringLiteral("默认类别");
    e.gSn = sn;
    e.gName = name;
    e.jj = cost;
    e.pjjj = cost;
    e.kc = kc;
    e.hyj = kc * cost;
    addGoods(db, e, GoodsAddMode{}, QStringLiteral("admin"), 2);
}

inline QString addFixtureParty(Database &db, PartyKind kind, const QString &name, const QDate &today)
{
    PartyFields f;
    f.name = name;
    f.typeSn = kFirstPriceLevel;
    f.typeName = QStringLiteral("零级(零售客户)");
    return addParty(db, kind, f, QStringLiteral("admin"), today);
}

// The document kinds the fixtures write.
enum class FixtureDoc { Purchase, PurchaseReturn, Sale, SalesReturn, StockTaking };

struct FixtureLine {
    QString goods;
    Decimal quantity; // as the line holds it; returns are entered positive and stored negative
    Decimal amount;
};

// Writes a document of `kind` dated `date` through the program's own save and,
// with a valid `approved` date, its own approval on that day (settlement mode
// 1: the remainder stays on the party's account); without one it stays
// pending. For a stock-taking a line's quantity is the counted quantity and
// its amount the book quantity the entry shows (approval books against the
// ledger's stock). The operation log keeps none of their lines. Returns the
// document number; a refused save or approval throws DbError with the refusal.
inline QString writeFixtureDocument(Database &db, FixtureDoc kind, const QDate &date, const QDate &approved,
                                    const QString &party, const QVector<FixtureLine> &lines, Decimal paid = Decimal())
{
    static const DocKind kinds[] = {DocKind::Cgjh, DocKind::Cgth, DocKind::Spxs, DocKind::Xsth, DocKind::Kcpd};
    const DocKind docKindOf = kinds[int(kind)];
    BooksWriter books(db);
    // The documents only: the log lines their save and approval write are
    // taken out again, so tests of the log see their own lines alone.
    const qint64 logged = db.scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM jxc_log")).toLongLong();
    QStringList entered;
    for (const FixtureLine &l : lines)
        entered << QStringList{l.goods, l.quantity.toString(),
                               (kind == FixtureDoc::StockTaking ? l.amount : l.amount / l.quantity).toString()}
                       .join(QLatin1Char(' '));
    const QString number = books.save(docKindOf, date, entered, party, paid, QStringLiteral("1"), 1);
    if (number.startsWith(QLatin1Char('!')))
        throw DbError(number.mid(1));
    if (approved.isValid()) {
        const ActionResult r = approveDocument(db, docKindOf, number, books.options(approved));
        if (!r.done)
            throw DbError(r.refusal);
    }
    db.exec(QStringLiteral("DELETE FROM jxc_log WHERE id > ?"), {logged});
    return number;
}

} // namespace jxc::test
