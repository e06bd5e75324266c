#pragma once
// The query behind a grid: a statement with its bound values, run on one
// connection and held as a read-only table model with named columns. The rows
// are held by column, typed (see ColumnResult); a cell becomes a QVariant only
// when it is asked for.
#include "core/Database.h"

#include <QAbstractTableModel>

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
    Database *m_db = nullptr;
    QString m_sql;
    Params m_params;
    ColumnResult m_rs;
    QHash<QString, QString> m_captions;
    bool m_open = false;
};

} // namespace jxc
