#pragma once
// The query behind a grid: a statement with its bound values, run on one
// connection and held as a read-only table model with named columns. The rows
// are held by column, typed (see ColumnResult); a cell becomes a QVariant only
// when it is asked for.
//
// A model may read its rows in pages: the first when it opens, the next whenever its view
// scrolls to the end of those read. A statement that names its own order (setPagedQuery) is read
// page by page from where the last page ended, so that a page costs the same at the end of a long
// list as at its start; such a model sorts and filters in the statement, not in memory, and keeps
// only the pages near those used last (one put aside is read again when it is asked for). Every
// read checks that the books are as they were when the list opened: when another copy of the
// program changed them meanwhile, the list is searched again (changedElsewhere) rather than shown
// in parts of two states.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace jxc {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr);
    ~QueryModel() override;

    // Closes the query and sets its statement (not yet run).
    void setQuerySql(const QString &sql, const Params &params = {});

    // A statement that names its own order, read in pages by it.
    struct OrderTerm {
        QString field;           // a column of the statement's rows
        bool descending = false;
        bool nullable = false;   // whether the column may be null (matters for a descending term)
    };
    // The rows in parts read one after another (most statements have one); every part gives the
    // same columns, no ORDER BY of its own, and reads cheaply in `order` from any row on (an
    // index or the table's own order serves it). `sortSql`, when given, yields the same rows
    // read for another order (the table read straight rather than through an index).
    struct Part {
        QString sql;
        QString sortSql;
    };
    struct PagedQuery {
        QVector<Part> parts;
        Params params; // named values of every part
        // The order of the parts' rows; the terms tell every row apart. The rows of a part
        // come after those of the parts before it in this order.
        QVector<OrderTerm> order;
        // An integer column telling every row apart, never null (optional): a sorted page is then
        // found by the sort's column, the order and this key alone, and its rows read by key, so
        // that the sort builds no whole row of the rows it passes over.
        QString key;
    };
    // Closes the query and sets a paged statement (not yet run). The sort chosen last stays in
    // force while its column is there; the filter is cleared.
    void setPagedQuery(const PagedQuery &query);

    // Runs the statement on the connection and shows its rows.
    void open(Database &db);
    // Runs the same statement again (after a dialog changed the data).
    void reopen();
    void close();
    bool isOpen() const { return m_open; }

    // Reads `rows` rows at a time from the next opening on; 0 (the default) reads them all at once.
    void setPageSize(int rows) { m_pageSize = qMax(0, rows); }
    int pageSize() const { return m_pageSize; }
    // Whether the model reads a paged statement in pages: it sorts and filters in the statement
    // and holds only some of its pages.
    bool isPaged() const;
    // Whether every row of the statement has been read.
    bool isComplete() const { return m_complete; }
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    // Reads the next page. It never throws: a failed read is told by readFailed, and the rows
    // already read stay; the model reads no further until it is opened again.
    void fetchMore(const QModelIndex &parent = {}) override;
    // Reads the rows not read yet. Throws DbError when a read fails.
    void fetchAll();

    // A paged model's sort: the rows ordered on `field` by the statement (ORDER BY the column, as
    // its collation orders texts), ties in the statement's own order; an empty field: the
    // statement's own order. Throws DbError when the statement fails; the rows shown stay.
    void setSort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // A paged model's filter: only the rows whose text in one of the terms' fields contains (or
    // begins with) the term's text, ignoring case; no terms: every row. The footer's totals follow
    // it. Throws DbError when the statement fails; the rows shown stay as they were.
    struct FilterTerm {
        QString field;
        QString text;
    };
    void setFilter(const QVector<FilterTerm> &terms, bool beginsWith = false);
    bool isFiltered() const { return !m_filter.isEmpty(); }

    // The number of rows of the statement and the exact sums of `fields` over all of them, read
    // or not (a cell counts as ListGrid's footer counts it: numbers as they are, numeric text
    // parsed, anything else 0). Reckoned once per opening for the fields asked, in the same state
    // of the books as the rows. It never throws: a statement that fails leaves its text in
    // `error` (the count and sums are then unknown), and a sum beyond the range is named in
    // `overflow` (the others hold).
    struct Totals {
        qint64 rows = 0;
        QHash<QString, Decimal> sums; // by lower-case field name
        QString error;                // why the totals could not be read; empty when they were
        QSet<QString> overflow;       // lower-case fields whose sum is beyond the range
        bool failed() const { return !error.isEmpty(); }
    };
    const Totals &totals(const QStringList &fields);
    // A statement giving the totals in one row, for them to be read with less work than the
    // query's: its number of rows as "rows" and the sum of each field under the field's name,
    // summed as jxc_sum sums (a field it lacks sums to 0). Empty: the query's rows are counted
    // and summed. Holds until the statement is set again; a filter sets it aside.
    void setTotalsQuery(const QString &sql, const Params &params = {});

    QString sql() const { return m_sql; }
    QStringList columns() const { return m_columns; }
    // Every row in one result. A paged model reads every row for it first and keeps them until
    // it is closed: for callers that need them all at once (a print of a small list).
    const ColumnResult &result() const;
    int column(const QString &name) const;
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString &name) const;
    QString text(int row, const QString &name) const;
    // A cell of a row read: its column in the page that holds it and its row there. A page put
    // aside is read again first; when that read fails, the cell is null.
    struct Cell {
        const ResultColumn *column = nullptr;
        int row = 0;
    };
    Cell cell(int row, int col) const;
    // The rows given (every row read when `rows` is null) as a ResultSet, in their order.
    ResultSet toResultSet(const QVector<int> *rows = nullptr) const;
    // Every row of the statement in its own order, whatever the sort and filter, read now in one
    // state of the books. Throws DbError.
    ResultSet statementRows() const;

    // Column captions shown in the header; default: the field names.
    void setCaption(const QString &field, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What a search tells the operator when the books changed under a paged list.
    static QString changedElsewhereText();

Q_SIGNALS:
    // A later page could not be read (the engine's message); the rows read stay.
    void readFailed(const QString &message);
    // The books changed under the list since it opened: it was searched again from its start.
    void changedElsewhere();

private:
    struct Page;
    struct State;
    struct Version {
        qint64 data = 0;
        qint64 changes = 0;
        bool operator==(const Version &) const = default;
    };
    class ReadScope;

    void resetTotals();
    // Reads the first page of the statement with the sort and filter given (and the totals, when
    // a totals statement gives them) in one state of the books.
    // `sameRows`: the state of the same rows (same filter) in another order, whose totals stand
    // while the books are as they were.
    std::unique_ptr<State> firstState(const QString &sortField, Qt::SortOrder sortOrder,
                                      const QVector<FilterTerm> &filter, bool beginsWith,
                                      const State *sameRows = nullptr) const;
    void adopt(std::unique_ptr<State> state);
    // Reads the page after those read; false when the books changed (searched again).
    bool readNextPage();
    // Reads a page put aside again; throws when the books changed.
    void readPage(State &s, int page) const;
    ColumnResult keysetRows(const State &s, int part, const QVariantList &after, int limit) const;
    ColumnResult offsetRows(int first, int count) const;
    void fillPage(State &s, Page &page, int pageIndex) const;
    // The rows of `from` added after those of `to` (the same columns).
    static void appendRows(ColumnResult &to, const ColumnResult &from);
    void readTotals(State &s, const QStringList &fields) const;
    Version version() const;
    void checkVersion(const State &s) const;
    void keepPagesNear(int page) const;
    QString filterSql(const State &s, Params *params) const;
    // The books changed under the list: search again (queued) and say so.
    void changed();

    Database *m_db = nullptr;
    QString m_sql;
    Params m_params;
    bool m_paged = false;
    PagedQuery m_query;
    QString m_totalsSql;
    Params m_totalsParams;
    QStringList m_columns;
    QHash<QString, QString> m_captions;
    bool m_open = false;
    int m_pageSize = 0;
    bool m_complete = true;
    bool m_stopped = false; // a read failed or the books changed: no further page until opened again
    quint64 m_generation = 0; // counts the openings and closings
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QVector<FilterTerm> m_filter;
    bool m_beginsWith = false;
    std::unique_ptr<State> m_state;
    mutable std::unique_ptr<ColumnResult> m_all; // result() of a paged model
};

} // namespace jxc
