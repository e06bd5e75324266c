#pragma once
// The data module: the account-set connection, the catalogue connection and the
// spreadsheet connection, with the program's SQL routines over them. Every
// routine takes its statement with bound values; user input never becomes SQL text.
#include "core/Database.h"
#include "core/QueryModel.h"
#include "core/dbFiles.h"
#include "core/files/xlsReader.h"

#include <optional>

namespace jxc {

class TF_DataModule {
public:
    // Reads jxc.ini of the program folder, makes sure the catalogue and the
    // built-in account set exist, and connects to data/jxc.mdb.
    TF_DataModule();
    // Same, with a given database password instead of the one in jxc.ini.
    explicit TF_DataModule(const QString &dbPassword);
    ~TF_DataModule();

    Database &ADOConn() { return m_conn; }
    Database &ADOConnZT() { return m_connZT; }
    QString dbPassword() const { return m_password; }

    static void setQuerySql(QueryModel &query, const QString &sql, const Params &params = {});
    // First field of the first row as text; empty when there is no row or the field is null.
    QString getSqlValue(const QString &sql, const Params &params = {});
    QString getSqlValueZT(const QString &sql, const Params &params = {});
    // Executes a statement; returns the number of rows changed.
    int execSql(const QString &sql, const Params &params = {});
    ResultSet openSelect(const QString &sql, const Params &params = {});
    void openQuery(QueryModel &query, const QString &sql, const Params &params = {});
    // The same with the statement that gives the footer's totals in one row (QueryModel::setTotalsQuery),
    // in force from the opening on, when a grid first asks for them.
    void openQuery(QueryModel &query, const QString &sql, const Params &params, const QString &totalsSql,
                   const Params &totalsParams);
    // A statement read in pages by its own order (QueryModel::setPagedQuery), with the statement of
    // its footer's totals when one is given.
    void openQuery(QueryModel &query, const QueryModel::PagedQuery &paged, const QString &totalsSql = QString(),
                   const Params &totalsParams = {});
    // Drops the table when it exists. A missing table is silent; a drop the
    // database refuses raises its error.
    void dropTable(const QString &table);

    // Connects ADOConn to data/<fileName>; a missing file fails with a clear
    // error and leaves the connection closed. The set's file is shared with the
    // other copies of the program while it is connected (FileUse): a set another
    // copy is restoring fails with setInUseMessage().
    void connectDb(const QString &fileName);
    QString currentDbName() const { return m_dbName; }
    // Holds the connected set's file alone, for restoring over it: empty text, or
    // why not (another copy has the set open). connectDb shares it again.
    QString takeSetAlone();
    void connectZT();
    void closeZT();

    // Names the workbook of an import; it is read on first use.
    void setXlsConn(const QString &path);
    void closeXlsConn(const QString &path = QString());
    bool xlsConnected() const { return m_xls.has_value(); }
    // The named workbook, read on first use; throws DbError when none is set or it cannot be read.
    const XlsWorkbook &xls();

    // The text form of a value as getSqlValue gives it.
    static QString valueText(const QVariant &v);

    // Creates the catalogue and the built-in account set when they are missing.
    static void ensureProgramFiles(const QString &dbPassword);
    // Tidies data/ after an interrupted run: removes leftover ".part" files and journals
    // without their file; a set file moved aside for deletion ("<file>.deleted") goes back
    // when the catalogue still lists the set, and is removed otherwise.
    static void recoverDataFolder(const QString &dbPassword);
    static QString catalogueFile();
    static QString accountSetFile(const QString &fileName);

private:
    QString m_password;
    QString m_dbName;
    FileUse m_setUse; // the connected set's file, shared with the other copies
    Database m_conn;
    Database m_connZT;
    QString m_xlsPath;
    std::optional<XlsWorkbook> m_xls;
};

// Creates the catalogue table jxc_xtzt with its built-in row.
void createCatalogue(Database &zt);

} // namespace jxc
