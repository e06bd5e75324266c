#include "core/QueryModel.h"

#include <QMetaObject>

#include <algorithm>

namespace jxc {

namespace {

// The pages a paged model holds at most: enough for the rows around the view and those used
// just before, whatever the list's length. A page put aside is read again when it is asked for.
constexpr int kHeldRows = 40000;
constexpr int kMinHeldPages = 4;

// A cell as the footer of a grid counts it: numbers as they are, numeric text parsed, else 0.
Decimal cellAmount(const ResultColumn &c, int row)
{
    if (c.isNull(row))
        return Decimal();
    if (c.kind() == ResultColumn::Kind::Number)
        return c.isReal(row) ? Decimal::fromDouble(c.real(row)) : Decimal((long long)c.integer(row));
    return Decimal::fromVariant(c.value(row));
}

QString quoted(QString field)
{
    return QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool isOverflow(const DbError &e)
{
    return e.message().contains(QStringLiteral("数值超出范围"));
}

// A cell of `from` appended to `to`, as the engine gave it.
void copyCell(const ResultColumn &from, int row, ResultColumn &to)
{
    if (from.isNull(row)) {
        to.appendNull();
        return;
    }
    switch (from.kind()) {
    case ResultColumn::Kind::Number:
        from.isReal(row) ? to.appendReal(from.real(row)) : to.appendInteger(from.integer(row));
        return;
    case ResultColumn::Kind::Text:
        to.appendText(from.text(row));
        return;
    default:
        break;
    }
    const QVariant v = from.value(row);
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        to.appendInteger(v.toLongLong());
        break;
    case QMetaType::Double:
        to.appendReal(v.toDouble());
        break;
    case QMetaType::QByteArray:
        to.appendBlob(v.toByteArray());
        break;
    default:
        to.appendText(v.toString());
        break;
    }
}

// A value of an order term as it is bound again: an invalid QVariant for a null cell.
QVariant boundValue(const ResultColumn &c, int row)
{
    return c.isNull(row) ? QVariant() : c.value(row);
}

// The text LIKE matches a filter term with: the term's own % _ and \ taken literally.
QString likePattern(QString text, bool beginsWith)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return (beginsWith ? QString() : QStringLiteral("%")) + text + QStringLiteral("%");
}

} // namespace

// A read in one state of the books: a read transaction of its own, unless the connection is
// inside one already. A statement that fails ends it as it ends.
class QueryModel::ReadScope {
public:
    explicit ReadScope(Database &db) : m_db(db), m_began(!db.inTransaction())
    {
        if (m_began)
            m_db.exec(QStringLiteral("BEGIN"));
    }
    ~ReadScope()
    {
        if (!m_began || !m_db.inTransaction())
            return;
        try {
            m_db.exec(QStringLiteral("COMMIT"));
        } catch (const DbError &) {
            try {
                m_db.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
    }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    Database &m_db;
    bool m_began;
};

struct QueryModel::Page {
    ColumnResult rows;
    bool held = false;
    int count = 0;
    int part = 0;       // the part its first row comes from
    QVariantList after; // the order's values of the row before it; empty: its part from its start
    quint64 used = 0;
};

struct QueryModel::State {
    enum Mode { All, Keyset, Offset } mode = All;
    int pageRows = 0; // the rows of a page (every page but the last holds as many)
    QVector<OrderTerm> order; // the sort's term, if any, then the statement's own order
    bool sorted = false;
    QVector<FilterTerm> filter;
    bool beginsWith = false;
    mutable std::vector<Page> pages;
    mutable quint64 clock = 0;
    int rows = 0;
    bool complete = true;
    int nextPart = 0; // where the next page starts
    QVariantList nextAfter;
    std::optional<Version> version;
    Totals totals;
    QStringList totalled; // lower-case fields whose sums `totals` holds
    bool totalsRead = false;
    bool totalsAll = false; // from the totals statement, which gives every sum at once
    bool totalsSqlOverflows = false; // the totals statement fails with a sum beyond the range

    // A state that reads as this one does (mode, order, filter), with nothing read yet.
    State reading() const
    {
        State r;
        r.mode = mode;
        r.pageRows = pageRows;
        r.order = order;
        r.sorted = sorted;
        r.filter = filter;
        r.beginsWith = beginsWith;
        return r;
    }
};

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}
QueryModel::~QueryModel() = default;

QString QueryModel::changedElsewhereText()
{
    return QStringLiteral("帐套数据已被其他操作修改，列表已重新查询。");
}

void QueryModel::setQuerySql(const QString &sql, const Params &params)
{
    close();
    m_sql = sql;
    m_params = params;
    m_paged = false;
    m_query = PagedQuery();
    m_totalsSql.clear();
    m_totalsParams = Params();
    m_filter.clear();
}

void QueryModel::setPagedQuery(const PagedQuery &query)
{
    close();
    m_query = query;
    m_paged = !query.parts.isEmpty() && !query.order.isEmpty();
    m_sql = query.parts.isEmpty() ? QString() : query.parts.first().sql;
    m_params = query.params;
    m_totalsSql.clear();
    m_totalsParams = Params();
    m_filter.clear();
}

void QueryModel::setTotalsQuery(const QString &sql, const Params &params)
{
    m_totalsSql = sql;
    m_totalsParams = params;
    resetTotals();
}

void QueryModel::resetTotals()
{
    if (!m_state)
        return;
    m_state->totals = Totals();
    m_state->totalled.clear();
    m_state->totalsRead = false;
    m_state->totalsAll = false;
    m_state->totalsSqlOverflows = false;
}

QueryModel::Version QueryModel::version() const
{
    return {m_db->scalar(QStringLiteral("PRAGMA data_version")).toLongLong(),
            m_db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong()};
}

// Throws when the books are not those the list opened on (the caller searches again).
struct BooksChanged {};

void QueryModel::checkVersion(const State &s) const
{
    if (s.version && version() != *s.version)
        throw BooksChanged{};
}

QString QueryModel::filterSql(const State &s, Params *params) const
{
    QStringList terms;
    for (int i = 0; i < s.filter.size(); ++i) {
        const FilterTerm &t = s.filter.at(i);
        if (t.text.isEmpty())
            continue;
        const QString name = QStringLiteral("qm_f%1").arg(i);
        terms << QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(quoted(t.field), name);
        params->named.insert(name, likePattern(t.text, s.beginsWith));
    }
    return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

namespace {

// The rows after those whose order values are `values`: later in a term, or equal in it and
// after in the next. Nulls come first in an ascending term, last in a descending one, as the
// engine orders them. The first term is also given as a range of its own, so that an index on
// it starts the read where the page starts.
QString afterSql(const QVector<QueryModel::OrderTerm> &order, const QVariantList &values, Params *params)
{
    QString tail;
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        const QueryModel::OrderTerm &t = order.at(i);
        const QString f = quoted(t.field);
        const QString name = QStringLiteral("qm_a%1").arg(i);
        const QVariant v = values.value(i);
        QString later, equal;
        if (!v.isValid()) {
            later = t.descending ? QString() : f + QStringLiteral(" IS NOT NULL");
            equal = f + QStringLiteral(" IS NULL");
        } else {
            params->named.insert(name, v);
            later = t.descending ? (t.nullable ? QStringLiteral("(%1 < :%2 OR %1 IS NULL)") : QStringLiteral("%1 < :%2"))
                                       .arg(f, name)
                                 : QStringLiteral("%1 > :%2").arg(f, name);
            equal = QStringLiteral("%1 = :%2").arg(f, name);
        }
        QStringList ors;
        if (!later.isEmpty())
            ors << later;
        if (!tail.isEmpty())
            ors << equal + QStringLiteral(" AND ") + tail;
        tail = ors.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + ors.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    const QueryModel::OrderTerm &first = order.first();
    if (values.value(0).isValid() && (!first.descending || !first.nullable))
        return QStringLiteral("%1 %2 :qm_a0 AND %3")
            .arg(quoted(first.field), first.descending ? QStringLiteral("<=") : QStringLiteral(">="), tail);
    return tail;
}

QString orderSql(const QVector<QueryModel::OrderTerm> &order)
{
    QStringList terms;
    for (const QueryModel::OrderTerm &t : order)
        terms << quoted(t.field) + (t.descending ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

} // namespace

// The rows of one part after `after` (from its start when empty), in the state's order.
ColumnResult QueryModel::keysetRows(const State &s, int part, const QVariantList &after, int limit) const
{
    const Part &p = m_query.parts.at(part);
    const QString &sql = s.sorted && !p.sortSql.isEmpty() ? p.sortSql : p.sql;
    Params params = m_query.params;
    QStringList where;
    if (const QString f = filterSql(s, &params); !f.isEmpty())
        where << f;
    if (!after.isEmpty())
        where << afterSql(s.order, after, &params);
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    const QString order = QStringLiteral(" ORDER BY ") + orderSql(s.order)
        + (limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString());
    if (!s.sorted || m_query.key.isEmpty() || limit <= 0)
        return m_db->queryColumns(QStringLiteral("SELECT * FROM (%1)").arg(sql) + condition + order, params);
    // Sorted: the page's keys first, in the sort's order, then its rows by key.
    const ColumnResult keys = m_db->queryColumns(
        QStringLiteral("SELECT %1 FROM (%2)").arg(quoted(m_query.key), sql) + condition + order, params);
    const ResultColumn &keyCells = keys.cells.at(0);
    QStringList list;
    for (int r = 0; r < keys.rowCount(); ++r) {
        if (keyCells.kind() != ResultColumn::Kind::Number || keyCells.isNull(r) || keyCells.isReal(r))
            throw DbError(QStringLiteral("查询的键列不是整数：%1").arg(m_query.key));
        list << QString::number(keyCells.integer(r));
    }
    ColumnResult byKey = m_db->queryColumns(QStringLiteral("SELECT * FROM (%1) WHERE %2 IN (%3)")
                                                .arg(p.sql, quoted(m_query.key), list.join(QLatin1Char(','))),
                                            m_query.params);
    const int k = byKey.column(m_query.key);
    QHash<qint64, int> at;
    for (int r = 0; r < byKey.rowCount() && k >= 0; ++r) {
        const ResultColumn &c = byKey.cells.at(k);
        if (c.kind() == ResultColumn::Kind::Number && !c.isNull(r))
            at.insert(c.integer(r), r);
    }
    if (at.size() != keys.rowCount())
        throw DbError(QStringLiteral("查询按键读到的行与排序的行不同"));
    ColumnResult out;
    out.columns = byKey.columns;
    out.cells.resize(byKey.columnCount());
    for (int r = 0; r < keys.rowCount(); ++r) {
        const int from = at.value(keyCells.integer(r));
        for (int c = 0; c < byKey.columnCount(); ++c)
            copyCell(byKey.cells.at(c), from, out.cells[c]);
    }
    out.m_rows = keys.rowCount();
    return out;
}

// Rows of a statement read without its own order named: `count` rows from row `first`.
ColumnResult QueryModel::offsetRows(int first, int count) const
{
    return m_db->queryColumns(QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3").arg(m_sql).arg(count).arg(first),
                              m_params);
}

void QueryModel::appendRows(ColumnResult &to, const ColumnResult &from)
{
    if (to.columns.isEmpty() && to.rowCount() == 0) {
        to = from;
        return;
    }
    if (from.columnCount() != to.columnCount())
        throw DbError(QStringLiteral("查询的各部分列数不同"));
    for (int c = 0; c < from.columnCount(); ++c)
        for (int r = 0; r < from.rowCount(); ++r)
            copyCell(from.cells.at(c), r, to.cells[c]);
    to.m_rows += from.rowCount();
}

// Reads a page's rows: from its part and the row before it, on into the next parts while the
// page is not full; leaves where the next page starts in the state (when `advance`).
void QueryModel::fillPage(State &s, Page &page, int pageIndex) const
{
    ColumnResult rows;
    if (s.mode == State::Offset) {
        rows = offsetRows(pageIndex * s.pageRows, s.pageRows);
        s.complete = rows.rowCount() < s.pageRows;
    } else {
        const int want = s.mode == State::All ? 0 : s.pageRows;
        int part = page.part;
        QVariantList after = page.after;
        bool full = false;
        // Sorted, the parts' rows are one list: read together, in the sort's order.
        if (s.sorted && m_query.parts.size() > 1) {
            Params params = m_query.params;
            QStringList arms;
            QString where = filterSql(s, &params);
            if (!after.isEmpty())
                where = (where.isEmpty() ? QString() : where + QStringLiteral(" AND ")) + afterSql(s.order, after, &params);
            for (const Part &p : m_query.parts)
                arms << QStringLiteral("SELECT * FROM (%1)%2")
                            .arg(p.sortSql.isEmpty() ? p.sql : p.sortSql,
                                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
            QString text = QStringLiteral("SELECT * FROM (%1) ORDER BY %2")
                               .arg(arms.join(QStringLiteral(" UNION ALL ")), orderSql(s.order));
            if (want > 0)
                text += QStringLiteral(" LIMIT %1").arg(want);
            rows = m_db->queryColumns(text, params);
            full = want > 0 && rows.rowCount() == want;
        } else {
            while (part < m_query.parts.size()) {
                const int left = want > 0 ? want - rows.rowCount() : 0;
                const ColumnResult more = keysetRows(s, part, after, left);
                appendRows(rows, more);
                if (want > 0 && more.rowCount() == left) {
                    full = true;
                    break;
                }
                ++part;
                after.clear();
            }
        }
        s.complete = !full;
        if (full) {
            s.nextPart = qMin(part, int(m_query.parts.size()) - 1);
            s.nextAfter.clear();
            const int last = rows.rowCount() - 1;
            for (const OrderTerm &t : s.order) {
                const int c = rows.column(t.field);
                if (c < 0)
                    throw DbError(QStringLiteral("查询没有排序列：%1").arg(t.field));
                s.nextAfter << boundValue(rows.cells.at(c), last);
            }
        }
    }
    page.count = rows.rowCount();
    page.rows = std::move(rows);
    page.held = true;
    page.used = ++s.clock;
}

std::unique_ptr<QueryModel::State> QueryModel::firstState(const QString &sortField, Qt::SortOrder sortOrder,
                                                          const QVector<FilterTerm> &filter, bool beginsWith,
                                                          const State *sameRows) const
{
    auto s = std::make_unique<State>();
    s->mode = m_pageSize == 0 ? State::All : m_paged ? State::Keyset : State::Offset;
    s->pageRows = m_pageSize;
    s->filter = filter;
    s->beginsWith = beginsWith;
    if (m_paged) {
        s->order = m_query.order;
        if (!sortField.isEmpty() && m_pageSize > 0) {
            s->sorted = true;
            s->order.prepend(OrderTerm{sortField, sortOrder == Qt::DescendingOrder, true});
        }
    }
    ReadScope scope(*m_db);
    Page first;
    if (s->mode == State::All && !m_paged) {
        first.rows = m_db->queryColumns(m_sql, m_params);
        first.count = first.rows.rowCount();
        first.held = true;
        s->complete = true;
    } else {
        fillPage(*s, first, 0);
    }
    s->rows = first.count;
    s->pages.push_back(std::move(first));
    if (s->mode != State::All) {
        s->version = version();
        if (sameRows && sameRows->totalsRead && sameRows->version == s->version) {
            // The same rows in another order, the books as they were: the totals stand.
            s->totals = sameRows->totals;
            s->totalled = sameRows->totalled;
            s->totalsRead = true;
            s->totalsAll = sameRows->totalsAll;
            s->totalsSqlOverflows = sameRows->totalsSqlOverflows;
        } else if (!m_totalsSql.isEmpty() && s->filter.isEmpty() && !s->complete) {
            // The footer's totals in the same state of the books as the rows, when a statement
            // gives them all at once.
            try {
                readTotals(*s, {});
            } catch (const DbError &e) {
                s->totals = Totals();
                s->totals.error = e.message();
                s->totalsRead = true;
            }
        }
    }
    return s;
}

void QueryModel::adopt(std::unique_ptr<State> state)
{
    beginResetModel();
    m_state = std::move(state);
    m_complete = m_state->complete;
    if (isPaged())
        m_sortField = m_state->sorted ? m_state->order.first().field : QString();
    m_filter = m_state->filter;
    m_beginsWith = m_state->beginsWith;
    const ColumnResult &rows = m_state->pages.front().rows;
    m_columns = rows.columns;
    m_all.reset();
    m_open = true;
    m_stopped = false;
    ++m_generation;
    endResetModel();
}

void QueryModel::open(Database &db)
{
    m_db = &db;
    // A sort on a column the statement no longer has is dropped.
    QString sort = m_paged && m_pageSize > 0 ? m_sortField : QString();
    if (!sort.isEmpty()) {
        bool known = false;
        for (const Part &p : m_query.parts)
            known = known || p.sql.contains(sort, Qt::CaseInsensitive);
        if (!known)
            sort.clear();
    }
    try {
        adopt(firstState(sort, m_sortOrder, m_filter, m_beginsWith));
    } catch (const DbError &) {
        if (sort.isEmpty())
            throw;
        // The column is not one of the rows': the statement's own order.
        adopt(firstState(QString(), m_sortOrder, m_filter, m_beginsWith));
    }
}

void QueryModel::reopen()
{
    if (m_db)
        open(*m_db);
}

void QueryModel::close()
{
    if (!m_open && !m_state)
        return;
    beginResetModel();
    m_state.reset();
    m_all.reset();
    m_columns.clear();
    m_open = false;
    m_complete = true;
    m_stopped = false;
    ++m_generation;
    endResetModel();
}

void QueryModel::setSort(const QString &field, Qt::SortOrder order)
{
    m_sortOrder = order;
    if (!isOpen() || !isPaged()) {
        m_sortField = field.toLower();
        return;
    }
    adopt(firstState(field.toLower(), order, m_filter, m_beginsWith, m_state.get()));
    m_sortField = field.toLower();
}

void QueryModel::setFilter(const QVector<FilterTerm> &terms, bool beginsWith)
{
    // A term of a column the rows do not have filters nothing, as in a grid's own filter.
    QVector<FilterTerm> kept;
    for (const FilterTerm &t : terms)
        if (!t.text.isEmpty() && (m_columns.isEmpty() || column(t.field) >= 0))
            kept << t;
    const auto same = [&] {
        if (kept.size() != m_filter.size() || (beginsWith != m_beginsWith && !kept.isEmpty()))
            return false;
        for (int i = 0; i < kept.size(); ++i)
            if (kept.at(i).field.compare(m_filter.at(i).field, Qt::CaseInsensitive) != 0
                || kept.at(i).text != m_filter.at(i).text)
                return false;
        return true;
    };
    if (same())
        return;
    if (!isOpen() || !isPaged()) {
        m_filter = kept;
        m_beginsWith = beginsWith;
        return;
    }
    adopt(firstState(isPaged() ? m_sortField : QString(), m_sortOrder, kept, beginsWith));
}

bool QueryModel::isPaged() const
{
    // As the list stands when open: a new page size counts from the next opening on.
    return m_state ? m_state->mode == State::Keyset : m_paged && m_pageSize > 0;
}

bool QueryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && !m_complete && !m_stopped;
}

// Reads the next page; false when the books changed under the list (searched again).
bool QueryModel::readNextPage()
{
    State &s = *m_state;
    Page page;
    page.part = s.nextPart;
    page.after = s.nextAfter;
    const int index = int(s.pages.size());
    // The state is changed only once the page is read in the books' state of the first.
    State next = s.reading();
    try {
        ReadScope scope(*m_db);
        fillPage(next, page, index);
        checkVersion(s);
    } catch (const BooksChanged &) {
        changed();
        return false;
    }
    s.complete = next.complete;
    s.nextPart = next.nextPart;
    s.nextAfter = next.nextAfter;
    page.used = ++s.clock;
    if (page.count == 0) {
        m_complete = true;
        return true;
    }
    const int first = s.rows;
    beginInsertRows(QModelIndex(), first, first + page.count - 1);
    s.pages.push_back(std::move(page));
    s.rows += s.pages.back().count;
    m_complete = s.complete;
    m_all.reset();
    endInsertRows();
    keepPagesNear(index);
    return true;
}

void QueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        readNextPage();
    } catch (const DbError &e) {
        m_stopped = true;
        const QString message = e.message();
        QMetaObject::invokeMethod(this, [this, message] { Q_EMIT readFailed(message); }, Qt::QueuedConnection);
    }
}

void QueryModel::fetchAll()
{
    while (m_open && !m_complete) {
        if (m_stopped)
            throw DbError(changedElsewhereText());
        if (!readNextPage())
            throw DbError(changedElsewhereText());
    }
}

void QueryModel::changed()
{
    if (m_stopped)
        return;
    m_stopped = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            // Not when the list was searched again or closed meanwhile.
            if (!m_db || !m_open || generation != m_generation)
                return;
            try {
                reopen();
                Q_EMIT changedElsewhere();
            } catch (const DbError &e) {
                Q_EMIT readFailed(e.message());
            }
        },
        Qt::QueuedConnection);
}

// Puts aside the pages used longest ago while more are held than kHeldRows, never `page`.
void QueryModel::keepPagesNear(int page) const
{
    if (!m_state || m_state->mode != State::Keyset)
        return;
    const State &s = *m_state;
    const int most = qMax(kMinHeldPages, kHeldRows / qMax(1, s.pageRows));
    int held = 0;
    for (const Page &p : s.pages)
        held += p.held;
    while (held > most) {
        int oldest = -1;
        for (int i = 0; i < int(s.pages.size()); ++i)
            if (s.pages[i].held && i != page && (oldest < 0 || s.pages[i].used < s.pages[oldest].used))
                oldest = i;
        if (oldest < 0)
            return;
        s.pages[oldest].rows = ColumnResult();
        s.pages[oldest].held = false;
        --held;
    }
}

// Reads a page put aside again, in the state of the books its list opened on.
void QueryModel::readPage(State &s, int index) const
{
    Page &page = s.pages[index];
    Page again;
    again.part = page.part;
    again.after = page.after;
    State scratch = s.reading();
    ReadScope scope(*m_db);
    fillPage(scratch, again, index);
    checkVersion(s);
    if (again.count < page.count)
        throw BooksChanged{};
    page.rows = std::move(again.rows);
    page.held = true;
}

QueryModel::Cell QueryModel::cell(int row, int col) const
{
    static const ResultColumn none;
    if (!m_state || row < 0 || row >= m_state->rows)
        return {&none, 0};
    State &s = *m_state;
    const int per = s.mode == State::All ? qMax(1, s.rows) : s.pageRows;
    const int index = qMin(row / per, int(s.pages.size()) - 1);
    Page &page = s.pages[index];
    if (!page.held) {
        if (m_stopped)
            return {&none, 0};
        try {
            readPage(s, index);
        } catch (const BooksChanged &) {
            const_cast<QueryModel *>(this)->changed();
            return {&none, 0};
        } catch (const DbError &e) {
            auto *self = const_cast<QueryModel *>(this);
            self->m_stopped = true;
            const QString message = e.message();
            QMetaObject::invokeMethod(self, [self, message] { Q_EMIT self->readFailed(message); },
                                      Qt::QueuedConnection);
            return {&none, 0};
        }
        keepPagesNear(index);
    }
    page.used = ++s.clock;
    const int at = row - index * per;
    if (col < 0 || col >= page.rows.columnCount() || at >= page.rows.rowCount())
        return {&none, 0};
    return {&page.rows.cells.at(col), at};
}

const QueryModel::Totals &QueryModel::totals(const QStringList &fields)
{
    static const Totals none;
    if (!m_state)
        return none;
    State &s = *m_state;
    QStringList wanted;
    for (const QString &f : fields)
        if (column(f) >= 0 && !wanted.contains(f.toLower()))
            wanted << f.toLower();
    bool known = s.totalsRead;
    for (const QString &f : wanted)
        known = known && (s.totalsAll || s.totalled.contains(f));
    if (known)
        return s.totals;
    if (s.mode != State::Keyset && s.complete) {
        // Every row is here: counted and summed as they are.
        s.totals = Totals();
        s.totalled = wanted;
        s.totalsRead = true;
        s.totals.rows = s.rows;
        for (const QString &f : wanted) {
            const int c = column(f);
            Decimal sum;
            try {
                for (int r = 0; r < s.rows; ++r) {
                    const Cell cl = cell(r, c);
                    sum += cellAmount(*cl.column, cl.row);
                }
                s.totals.sums.insert(f, sum);
            } catch (const DecimalOverflow &) {
                s.totals.overflow.insert(f);
            }
        }
        return s.totals;
    }
    try {
        ReadScope scope(*m_db);
        readTotals(s, wanted);
        checkVersion(s);
    } catch (const BooksChanged &) {
        s.totals = Totals();
        s.totals.error = changedElsewhereText();
        changed();
    } catch (const DbError &e) {
        s.totals = Totals();
        s.totals.error = e.message();
    }
    s.totalsRead = true;
    return s.totals;
}

// The count and the sums from the engine in one aggregate pass, no row read out: from the
// statement that gives them (when no filter stands), or from the query itself, part by part. A
// sum beyond the range is found field by field, so that the others are still given; asked for
// no field (before the grid named them), an overflowing totals statement leaves the totals to
// be read when they are asked for.
void QueryModel::readTotals(State &s, const QStringList &fields) const
{
    s.totals = Totals();
    s.totalled = fields;
    s.totalsRead = true;
    s.totalsAll = false;
    if (!m_totalsSql.isEmpty() && s.filter.isEmpty() && !s.totalsSqlOverflows) {
        try {
            const ResultSet rs = m_db->query(m_totalsSql, m_totalsParams);
            if (rs.rowCount() != 1)
                throw DbError(QStringLiteral("合计语句应得一行，得到%1行").arg(rs.rowCount()));
            s.totals.rows = rs.value(0, QStringLiteral("rows")).toLongLong();
            // The statement's own totals are all there are: every other field sums to 0.
            s.totalsAll = true;
            for (int c = 0; c < rs.columnCount(); ++c)
                if (rs.columns.at(c).compare(QStringLiteral("rows"), Qt::CaseInsensitive) != 0)
                    s.totals.sums.insert(rs.columns.at(c).toLower(), Decimal::fromVariant(rs.value(0, c)));
            return;
        } catch (const DbError &e) {
            if (!isOverflow(e))
                throw;
            s.totalsSqlOverflows = true;
            s.totals = Totals();
            if (fields.isEmpty()) {
                s.totalsRead = false;
                return;
            }
        }
    }
    // The parts' rows as the list reads them (a totals statement sums the same cells).
    QStringList sources;
    Params params = m_paged ? m_query.params : m_params;
    const QString where = filterSql(s, &params);
    if (m_paged) {
        for (const Part &p : m_query.parts)
            sources << QStringLiteral("SELECT * FROM (%1)%2")
                           .arg(p.sql, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    } else {
        sources << m_sql;
    }
    const auto aggregate = [&](const QStringList &asked) {
        Totals t;
        for (const QString &source : sources) {
            QStringList columns{QStringLiteral("count(*) AS \"rows\"")};
            for (const QString &f : asked)
                columns << QStringLiteral("jxc_sum(%1) AS %1").arg(quoted(f));
            const ResultSet rs = m_db->query(
                QStringLiteral("SELECT %1 FROM (%2)").arg(columns.join(QStringLiteral(", ")), source), params);
            t.rows += rs.value(0, QStringLiteral("rows")).toLongLong();
            for (int i = 0; i < asked.size(); ++i)
                t.sums[asked.at(i)] += Decimal::fromVariant(rs.value(0, i + 1));
        }
        return t;
    };
    try {
        const Totals t = aggregate(fields);
        s.totals.rows = t.rows;
        s.totals.sums = t.sums;
        return;
    } catch (const DbError &e) {
        if (!isOverflow(e))
            throw;
    } catch (const DecimalOverflow &) {
    }
    s.totals.rows = aggregate({}).rows;
    for (const QString &f : fields) {
        try {
            s.totals.sums.insert(f, aggregate({f}).sums.value(f));
        } catch (const DbError &e) {
            if (!isOverflow(e))
                throw;
            s.totals.overflow.insert(f);
        } catch (const DecimalOverflow &) {
            s.totals.overflow.insert(f);
        }
    }
}

const ColumnResult &QueryModel::result() const
{
    static const ColumnResult none;
    if (!m_state)
        return none;
    if (m_state->mode == State::All)
        return m_state->pages.front().rows;
    if (!m_all) {
        const_cast<QueryModel *>(this)->fetchAll();
        auto all = std::make_unique<ColumnResult>();
        all->columns = m_columns;
        all->cells.resize(m_columns.size());
        for (int r = 0; r < m_state->rows; ++r)
            for (int c = 0; c < m_columns.size(); ++c) {
                const Cell cl = cell(r, c);
                copyCell(*cl.column, cl.row, all->cells[c]);
            }
        all->m_rows = m_state->rows;
        m_all = std::move(all);
    }
    return *m_all;
}

ResultSet QueryModel::toResultSet(const QVector<int> *rows) const
{
    ResultSet rs;
    rs.columns = m_columns;
    const int n = rows ? int(rows->size()) : rowCount();
    rs.rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int r = rows ? rows->at(i) : i;
        QVector<QVariant> line;
        line.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) {
            const Cell cl = cell(r, c);
            line << cl.column->value(cl.row);
        }
        rs.rows << std::move(line);
    }
    return rs;
}

ResultSet QueryModel::statementRows() const
{
    if (!m_db || !m_open)
        return ResultSet();
    if (!m_paged) {
        const_cast<QueryModel *>(this)->fetchAll();
        return toResultSet();
    }
    ReadScope scope(*m_db);
    ResultSet all;
    for (const Part &p : m_query.parts) {
        ResultSet rs = m_db->query(QStringLiteral("SELECT * FROM (%1) ORDER BY %2").arg(p.sql, orderSql(m_query.order)),
                                   m_query.params);
        if (all.columns.isEmpty())
            all = std::move(rs);
        else
            all.rows += std::move(rs.rows);
    }
    return all;
}

int QueryModel::column(const QString &name) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant QueryModel::value(int row, int col) const
{
    const Cell cl = cell(row, col);
    return cl.column->value(cl.row);
}

QVariant QueryModel::value(int row, const QString &name) const
{
    const int c = column(name);
    if (c < 0)
        throw DbError(QStringLiteral("查询中没有列：%1").arg(name));
    return value(row, c);
}

QString QueryModel::text(int row, const QString &name) const
{
    const int c = column(name);
    if (c < 0)
        throw DbError(QStringLiteral("查询中没有列：%1").arg(name));
    const Cell cl = cell(row, c);
    return cl.column->displayText(cl.row);
}

void QueryModel::setCaption(const QString &field, const QString &caption)
{
    m_captions.insert(field.toLower(), caption);
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_state ? 0 : m_state->rows;
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const Cell cl = cell(index.row(), index.column());
        const ResultColumn &cells = *cl.column;
        if (role == Qt::DisplayRole && cells.kind() == ResultColumn::Kind::Number && cells.isReal(cl.row))
            return cells.displayText(cl.row);
        const QVariant v = cells.value(cl.row);
        if (role == Qt::DisplayRole && v.metaType().id() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    return {};
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size()) {
        const QString field = m_columns.at(section);
        return m_captions.value(field.toLower(), field);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace jxc
