#include "core/QueryModel.h"

namespace jxc {

void QueryModel::setQuerySql(const QString &sql, const Params &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void QueryModel::open(Database &db)
{
    m_db = &db;
    ColumnResult rs = db.queryColumns(m_sql, m_params);
    beginResetModel();
    m_rs = std::move(rs);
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
    endResetModel();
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
