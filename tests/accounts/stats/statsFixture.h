#pragma once
// What the statistics query tests share: the account set of approved
// documents (statsBook.h), periods of it, and readers of result rows.
#include "accounts/stats/movementLogic.h"
#include "accounts/stats/statsLogic.h"
#include "tests/accounts/stats/statsBook.h"
#include "tests/support/testSupport.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace jxc::statstest {

using test::StatsBook;

inline StatsPeriod period(const QDate &from, const QDate &to)
{
    return {from, to};
}

inline const StatsPeriod kMarch = period(StatsBook::d(3, 1), StatsBook::d(3, 31));
inline const StatsPeriod kApril = period(StatsBook::d(4, 1), StatsBook::d(4, 30));
inline const StatsPeriod kBoth = period(StatsBook::d(3, 1), StatsBook::d(4, 30));

inline Decimal sum(const ResultSet &rs, const QString &field)
{
    Decimal s;
    for (int r = 0; r < rs.rowCount(); ++r)
        s += Decimal::fromVariant(rs.value(r, field));
    return s;
}

inline Decimal dec(const ResultSet &rs, int row, const QString &field)
{
    return Decimal::fromVariant(rs.value(row, field));
}

// The rows of one goods, keyed by field.
inline int rowOf(const ResultSet &rs, const QString &field, const QString &value, int from = 0)
{
    for (int r = from; r < rs.rowCount(); ++r)
        if (rs.text(r, field) == value)
            return r;
    return -1;
}

inline QStringList texts(const ResultSet &rs, const QString &field)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, field);
    return out;
}

// The account set of approved documents, built once for a test executable,
// with the queries the tests run over it.
class StatsTest : public QObject {
protected:
    void openBook()
    {
        set = std::make_unique<test::AccountSet>();
        b = std::make_unique<StatsBook>(set->db());

        using D = test::StockBook::Doc;
        mixedSet = std::make_unique<test::AccountSet>();
        mixed = std::make_unique<StatsBook>(mixedSet->db());
        test::StockBook &book = mixed->book;
        book.approved(D::Purchase, StatsBook::d(3, 27), mixed->s1, {{"A001", 4, 9}, {"C001", 3, 2}});
        book.unapprove(D::Sale, mixed->xs2, StatsBook::d(5, 2));
        book.unapprove(D::Sale, mixed->xs3, StatsBook::d(5, 2));
        book.approve(D::Sale, mixed->xs3, StatsBook::d(5, 3));
        book.approve(D::Sale, mixed->xs2, StatsBook::d(5, 3));
        book.pending(D::Sale, StatsBook::d(3, 27), mixed->c1, {{"A001", 1, 15}, {"G001", 1, 0, true}});
    }
    void closeBook()
    {
        mixed.reset();
        mixedSet.reset();
        b.reset();
        set.reset();
    }

    std::unique_ptr<test::AccountSet> set;
    std::unique_ptr<StatsBook> b;
    // The same book where the ledger's id order leaves its date order: a purchase dated back
    // and approved after everything, the kit sale and the gift sale un-approved and approved
    // again (their rows come back with new ids), and a sale left pending (no rows).
    std::unique_ptr<test::AccountSet> mixedSet;
    std::unique_ptr<StatsBook> mixed;

    ResultSet run(const StatsQuery &q) { return set->db().query(q.sql, q.params); }
    ResultSet rows(const QString &member, const StatsPeriod &p, const QString &party = QString(),
                   const QString &key = QString())
    {
        return run(statsRowsQuery(statsMember(member), p, party, key));
    }
    ResultSet summary(const StatsPeriod &p, bool periodOnly = true, const QString &cls = QString())
    {
        return run(movementSummaryQuery({p, cls, QString(), periodOnly}));
    }
    // A party by the name the tests use.
    QString party(const QString &name)
    {
        if (name.startsWith(QLatin1Char('d')) || name.isEmpty())
            return name;
        return QHash<QString, QString>{{"s1", b->s1}, {"s2", b->s2}, {"c1", b->c1}, {"c2", b->c2}}.value(name);
    }
};

} // namespace jxc::statstest
