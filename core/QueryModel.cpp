#include "core/QueryModel.h"

namespace jxc {

namespace {

// A cell as the footer of a grid counts it: numbers as they are, numeric text parsed, else 0.
Decimal cellAmount(const ResultColumn &c, int row)
{
    if (c.isNull(row))
        return Decimal();
    if (c.kind() == ResultColumn::Kind::Number)
        return c.isReal(row) ? Decimal::fromDouble(c.real(row)) : Decimal((long long)c.integer(row));
    return Decimal::fromVariant(c.value(row));
}

} // namespace

void QueryModel::setQuerySql(const QString &sql, const Params &params)
{
    close();
    m_sql = sql;
    m_params = params;
    m_totalsSql.clear();
    m_totalsParams = Params();
}

void QueryModel::setTotalsQuery(const QString &sql, const Params &params)
{
    m_totalsSql = sql;
    m_totalsParams = params;
    m_totals = Totals();
    m_totalled.clear();
    m_totalsRead = false;
}

ColumnResult QueryModel::readRows(int limit)
{
    if (limit <= 0)
        return m_db->queryColumns(m_sql, m_params);
    // The statement as it is, its first rows in its own order.
    return m_db->queryColumns(QStringLiteral("SELECT * FROM (%1) LIMIT %2").arg(m_sql).arg(limit), m_params);
}

void QueryModel::open(Database &db)
{
    m_db = &db;
    ColumnResult rs = readRows(m_pageSize);
    beginResetModel();
    m_complete = m_pageSize == 0 || rs.rowCount() < m_pageSize;
    m_rs = std::move(rs);
    m_totals = Totals();
    m_totalled.clear();
    m_totalsRead = false;
    m_open = true;
    endResetModel();
}

void QueryModel::reopen()
{
    if (m_db)
        open(*m_db);
}

void QueryModel::close()
{
    if (!m_open && m_rs.columns.isEmpty())
        return;
    beginResetModel();
    m_rs = ColumnResult();
    m_open = false;
    m_complete = true;
    m_totals = Totals();
    m_totalled.clear();
    m_totalsRead = false;
    endResetModel();
}

bool QueryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && !m_complete;
}

void QueryModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readUpTo(m_rs.rowCount() + m_pageSize);
}

void QueryModel::fetchAll()
{
    if (m_open && !m_complete)
        readUpTo(0);
}

// The rows read so far and the next ones up to `rows` in all (0: every row), read again in one
// statement: the statement's order is the same each time, so those read stay where they are.
void QueryModel::readUpTo(int rows)
{
    ColumnResult more = readRows(rows);
    const int first = m_rs.rowCount();
    m_complete = rows == 0 || more.rowCount() < rows;
    if (more.rowCount() <= first || more.columnCount() != m_rs.columnCount())
        return;
    beginInsertRows(QModelIndex(), first, more.rowCount() - 1);
    m_rs = std::move(more);
    endInsertRows();
}

const QueryModel::Totals &QueryModel::totals(const QStringList &fields)
{
    QStringList wanted;
    for (const QString &f : fields)
        if (m_rs.column(f) >= 0 && !wanted.contains(f.toLower()))
            wanted << f.toLower();
    bool known = m_totalsRead;
    for (const QString &f : wanted)
        known = known && m_totalled.contains(f);
    if (known)
        return m_totals;
    m_totals = Totals();
    m_totalled = wanted;
    m_totalsRead = true;
    if (m_complete || !m_db) {
        m_totals.rows = m_rs.rowCount();
        for (const QString &f : wanted) {
            const ResultColumn &cells = m_rs.cells.at(m_rs.column(f));
            Decimal sum;
            for (int r = 0; r < m_rs.rowCount(); ++r)
                sum += cellAmount(cells, r);
            m_totals.sums.insert(f, sum);
        }
        return m_totals;
    }
    // The statement once more, read row by row without keeping its rows: only the fields summed.
    QStringList columns{QStringLiteral("1")};
    for (const QString &f : wanted)
        columns << QLatin1Char('"') + QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    const bool own = !m_totalsSql.isEmpty();
    PreparedStatement st(*m_db, QStringLiteral("SELECT %1 FROM (%2)")
                                    .arg(columns.join(QStringLiteral(", ")), own ? m_totalsSql : m_sql));
    st.start(own ? m_totalsParams : m_params);
    QVector<Decimal> sums(wanted.size());
    qint64 rows = 0;
    while (st.next()) {
        ++rows;
        for (int i = 0; i < wanted.size(); ++i)
            if (!st.isNull(i + 1))
                sums[i] += st.decimalAt(i + 1);
    }
    m_totals.rows = rows;
    for (int i = 0; i < wanted.size(); ++i)
        m_totals.sums.insert(wanted.at(i), sums.at(i));
    return m_totals;
}

void QueryModel::setCaption(const QString &field, const QString &caption)
{
    m_captions.insert(field.toLower(), caption);
    if (!m_rs.columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rs.rowCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rs.columnCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rs.rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const ResultColumn &cells = m_rs.cells.at(index.column());
        if (role == Qt::DisplayRole && cells.kind() == ResultColumn::Kind::Number && cells.isReal(index.row()))
            return cells.displayText(index.row());
        const QVariant v = cells.value(index.row());
        if (role == Qt::DisplayRole && v.metaType().id() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    return {};
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_rs.columnCount()) {
        const QString field = m_rs.columns.at(section);
        return m_captions.value(field.toLower(), field);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace jxc
