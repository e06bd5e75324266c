#pragma once
// The data module: the account-set connection, the catalogue connection and the
// spreadsheet connection, with the program's SQL routines over them. Every
// routine takes its statement with bound values; user input never becomes SQL text.
#include "core/Database.h"
#include "core/QueryModel.h"
#include "core/dbFiles.h"
#include "core/files/xlsReader.h"

#include <functional>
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
    // Runs an action on the whole connected set (clearing, year-end settlement, restore)
    // with its file held alone, so no other copy has the set open meanwhile or opens it
    // before the action ends. Returns the action's result, or setInUseMessage() (or why
    // the file cannot be held) with nothing run while another copy has the set open.
    // Afterwards the set is shared again, also when the action throws. Every action on
    // the whole connected set runs through here.
    QString withSetAlone(const std::function<QString()> &action);
    // withSetAlone with nothing to run: why a whole-set action would be refused now, or
    // empty text. A window asks before its questions; the action itself asks again.
    QString setAloneRefusal();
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

    // Creates the catalogue and the built-in account set when they are missing. A built-in
    // set of 0 bytes is moved aside ("jxc.mdb.empty") and built anew; the returned text
    // tells the operator so (empty text otherwise).
    static QString ensureProgramFiles(const QString &dbPassword);
    // What the start has to tell the operator before the login (see ensureProgramFiles).
    QString startNotice() const { return m_startNotice; }
    // Tidies what copies that ended (killed or crashed) left: in data/, leftover ".part"
    // files and journals without their file, and a set file moved aside for deletion
    // ("<file>.deleted") goes back when the catalogue still lists the set, and is removed
    // otherwise; in the program folder, the ".DAT.part" files of cut-off backups. Files a
    // running copy is writing stay (holdNewFile).
    static void recoverDataFolder(const QString &dbPassword);
    static QString catalogueFile();
    static QString accountSetFile(const QString &fileName);

private:
    QString m_password;
    QString m_startNotice;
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
