#pragma once
// Data clearing of the current account set and the usage guide's steps: the
// copy made before a clearing, the clearings offered, and the company details
// the guide writes.
#include "core/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace jxc {

class TF_DataModule;

// The copy of the current account set made before a clearing:
// <folder>/系统数据库<yy_MM_dd_hh_mm_ss>.Dat
QString clearingBackupFile(const QString &folder, const QDateTime &when);
// Copies the open account set `db` to clearingBackupFile(folder, when),
// replacing a file of that name; returns the file. Throws DbError with the
// reason when the copy fails (no partial file is left).
QString backupBeforeClearing(Database &db, const QString &folder, const QDateTime &when);

enum class ClearMode {
    KeepBasic,    // initDatabaseKeepBasic: all master data kept
    KeepGoods,    // initDatabaseKeepGoods: goods kept, partners back to their defaults
    KeepPartners, // initDatabaseKeepPartners: partners kept, goods back to their defaults
    All,          // initDatabase: a blank account set, admin with an empty password
};

// The goods tables recreated by initDatabaseKeepPartners, in their order.
QStringList goodsTables();
// As initDatabaseKeepBasic, and the goods with their categories, colours,
// units and models return to their default rows; suppliers,
// customers, operators, roles and settings stay. One transaction.
void initDatabaseKeepPartners(Database &db);

// Runs the clearing of the mode on the open account set, in one transaction.
void clearAccountSet(Database &db, ClearMode mode);
// The clearing of the set the data module is connected to, as the clearing window and the
// usage guide run it: with the set held alone (TF_DataModule::withSetAlone). Returns
// setInUseMessage(), with nothing cleared, while another copy has the set open; else
// empty text.
QString clearCurrentAccountSet(TF_DataModule &dm, ClearMode mode);

// The company details of the first jxc_company row.
struct CompanyInfo {
    QString name, jc, tele, address;
};
CompanyInfo readCompany(Database &db);
// The guide's company step: when the trimmed full name is not empty, writes
// the four trimmed fields into the first jxc_company row; with an empty full
// name, or fields the row holds already, writes nothing. Changing the details
// needs the right of the settings window, where they are kept (系统设置):
// the role `roleSn` without it gets the settings window's refusal and nothing
// is written. Returns the refusal, or empty text.
QString saveGuideCompany(Database &db, const CompanyInfo &company, const QString &roleSn);

} // namespace jxc
