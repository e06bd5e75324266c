#pragma once
// The account-set schema: one creation routine per table, and the whole set.
//
// Each createTable_<table> routine drops the table when it exists, creates it
// with its columns and indexes, and inserts its default rows, all in one
// transaction (a savepoint when the caller already holds one).
//
// Column types: codes, names and notes are TEXT COLLATE NOCASE with their width
// kept as CHECK(length(col) <= n); dates are such text with DEFAULT '' (never
// NULL); money and quantities are NUMERIC(19,6); yes/no columns are INTEGER 0/1;
// every table has id INTEGER PRIMARY KEY AUTOINCREMENT.
#include "core/Database.h"

#include <QString>
#include <QStringList>

namespace jxc {

// System tables.
void createTable_jxc_company(Database &db);
void createTable_jxc_xtcs(Database &db);
void createTable_jxc_backup(Database &db);
void createTable_jxc_admin(Database &db);
void createTable_jxc_role(Database &db);
void createTable_jxc_skin(Database &db);
void createTable_jxc_mryt(Database &db);

// Master data.
void createTable_jxc_goodsclass(Database &db);
void createTable_jxc_goods(Database &db);
void createTable_jxc_color(Database &db);
void createTable_jxc_dw(Database &db);
void createTable_jxc_ggxh(Database &db);
void createTable_jxc_hjxx(Database &db);
void createTable_jxc_dept(Database &db);
void createTable_jxc_ghsxx(Database &db);
void createTable_jxc_ghstype(Database &db);
void createTable_jxc_zone(Database &db);
void createTable_jxc_khxx(Database &db);
void createTable_jxc_khtype(Database &db);
void createTable_jxc_plxx(Database &db);
void createTable_jxc_khbj(Database &db);

// Spreadsheet import dictionary and work tables.
void createTable_jxc_import(Database &db);
void createTable_jxc_importchk(Database &db);
void createTable_jxc_importdata(Database &db);

// Stock movement ledger.
void createTable_jxc_goodslist(Database &db);

// Documents: header and line tables.
void createTable_jxc_jhd(Database &db);
void createTable_jxc_jhsp(Database &db);
void createTable_jxc_thd(Database &db);
void createTable_jxc_thsp(Database &db);
void createTable_jxc_lsxsd(Database &db);
void createTable_jxc_lsxssp(Database &db);
void createTable_jxc_xsthd(Database &db);
void createTable_jxc_xsthsp(Database &db);
void createTable_jxc_scrkd(Database &db);
void createTable_jxc_scrksp(Database &db);
void createTable_jxc_bmlyd(Database &db);
void createTable_jxc_bmlysp(Database &db);
void createTable_jxc_kcpd(Database &db);
void createTable_jxc_kcpdsp(Database &db);

// Account ledger.
void createTable_jxc_ysyfk(Database &db);

// Work tables.
void createTable_jxc_tempspxf(Database &db);
void createTable_jxc_log(Database &db);
void createTable_jxc_jxchz(Database &db);
void createTable_jxc_nj(Database &db);

// The 44 tables of an account set, in the order initDatabase creates them.
const QStringList &accountSetTables();

// Runs the creation routine of one table of accountSetTables() (the name is
// matched exactly). Returns false, and touches nothing, for any other name.
bool createTableByName(Database &db, const QString &table);

// Drops and creates every table of an account set with its default rows, in one
// transaction: on any error nothing of the file has changed.
void initDatabase(Database &db);

} // namespace jxc
