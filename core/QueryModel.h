#pragma once
// The query behind a grid: a statement with its bound values, run on one
// connection and held as a read-only table model with named columns. The rows
// are held by column, typed (see ColumnResult); a cell becomes a QVariant only
// when it is asked for. A model may read its rows in pages: the first when it
// opens, the next whenever its view scrolls to the end of those read.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QAbstractTableModel>
#include <QHash>

namespace jxc {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Closes the query and sets its statement (not yet run).
    void setQuerySql(const QString &sql, const Params &params = {});
    // Runs the statement on the connection and shows its rows.
    void open(Database &db);
    // Runs the same statement again (after a dialog changed the data).
    void reopen();
    void close();
    bool isOpen() const { return m_open; }

    // Reads `rows` rows at a time from the next opening on; 0 (the default) reads them all at once.
    void setPageSize(int rows) { m_pageSize = qMax(0, rows); }
    int pageSize() const { return m_pageSize; }
    // Whether every row of the statement has been read.
    bool isComplete() const { return m_complete; }
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    // Reads the rows not read yet.
    void fetchAll();

    // The number of rows of the statement and the exact sums of `fields` over all of them, read
    // or not (a cell counts as ListGrid's footer counts it: numbers as they are, numeric text
    // parsed, anything else 0). Reckoned once per opening for the fields asked.
    struct Totals {
        qint64 rows = 0;
        QHash<QString, Decimal> sums; // by lower-case field name
    };
    const Totals &totals(const QStringList &fields);
    // A statement giving the totals in one row, for them to be read with less work than the
    // query's: its number of rows as "rows" and the sum of each field under the field's name,
    // summed as jxc_sum sums (a field it lacks sums to 0). Empty: the query's rows are counted
    // and summed. Holds until the statement is set again.
    void setTotalsQuery(const QString &sql, const Params &params = {});

    QString sql() const { return m_sql; }
    const ColumnResult &result() const { return m_rs; }
    int column(const QString &name) const { return m_rs.column(name); }
    QVariant value(int row, const QString &name) const { return m_rs.value(row, name); }
    QString text(int row, const QString &name) const { return m_rs.text(row, name); }

    // Column captions shown in the header; default: the field names.
    void setCaption(const QString &field, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The first `limit` rows (all when 0).
    ColumnResult readRows(int limit);
    void readUpTo(int rows);

    Database *m_db = nullptr;
    QString m_sql;
    Params m_params;
    QString m_totalsSql;
    Params m_totalsParams;
    ColumnResult m_rs;
    QHash<QString, QString> m_captions;
    bool m_open = false;
    int m_pageSize = 0;
    bool m_complete = true;
    Totals m_totals;
    QStringList m_totalled; // lower-case fields whose sums m_totals holds
    bool m_totalsRead = false;
    bool m_totalsAll = false; // m_totals came from the totals statement, which gives every sum at once
};

} // namespace jxc
