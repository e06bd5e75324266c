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
    m_totalsAll = false;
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
    m_totalsAll = false;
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
    m_totalsAll = false;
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
        known = known && (m_totalsAll || m_totalled.contains(f));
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
    // The count and the sums from the engine in one aggregate pass, no row read out: from the
    // statement that gives them, or from the query itself.
    QString sql;
    Params params;
    if (!m_totalsSql.isEmpty()) {
        sql = m_totalsSql;
        params = m_totalsParams;
    } else {
        QStringList columns{QStringLiteral("count(*) AS \"rows\"")};
        for (const QString &f : wanted) {
            const QString quoted = QLatin1Char('"') + QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                + QLatin1Char('"');
            columns << QStringLiteral("jxc_sum(%1) AS %1").arg(quoted);
        }
        sql = QStringLiteral("SELECT %1 FROM (%2)").arg(columns.join(QStringLiteral(", ")), m_sql);
        params = m_params;
    }
    const ResultSet rs = m_db->query(sql, params);
    if (rs.rowCount() != 1)
        throw DbError(QStringLiteral("合计语句应得一行，得到%1行").arg(rs.rowCount()));
    m_totals.rows = rs.value(0, QStringLiteral("rows")).toLongLong();
    for (const QString &f : wanted) {
        const int c = rs.column(f);
        m_totals.sums.insert(f, c < 0 ? Decimal() : Decimal::fromVariant(rs.value(0, c)));
    }
    // The statement's own totals are all there are: every other field sums to 0 and none is
    // asked for again.
    if (!m_totalsSql.isEmpty()) {
        m_totalsAll = true;
        for (int c = 0; c < rs.columnCount(); ++c)
            if (!m_totals.sums.contains(rs.columns.at(c).toLower()))
                m_totals.sums.insert(rs.columns.at(c).toLower(), Decimal::fromVariant(rs.value(0, c)));
        m_totals.sums.remove(QStringLiteral("rows"));
    }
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
