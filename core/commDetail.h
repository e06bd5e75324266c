#pragma once
// Checks shared by the routines of Comm: identifiers that come from code are
// verified against the open database before they become part of a statement.
#include "core/Database.h"

namespace jxc::detail {

// Throws DbError unless `name` is a plain identifier naming a table of the database.
void requireTable(Database &db, const QString &table);
// Throws DbError unless `column` is a plain identifier naming a column of `table`.
void requireColumn(Database &db, const QString &table, const QString &column);
// Throws DbError unless every item of `orderBy` is a column of `table`,
// optionally followed by asc or desc.
void requireOrderBy(Database &db, const QString &table, const QString &orderBy);

// Text of a value as the data module shows it ("" for null).
QString text(const QVariant &v);

} // namespace jxc::detail
