#include "core/dataModule.h"
#include "core/fileChecks.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "core/appPaths.h"
#include "core/dbObjects.h"
#include "core/dbFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace jxc {

TF_DataModule::TF_DataModule() : TF_DataModule(InstallSettings::load().dbPassword) {}

TF_DataModule::TF_DataModule(const QString &dbPassword) : m_password(dbPassword)
{
    m_startNotice = ensureProgramFiles(m_password);
    recoverDataFolder(m_password);
    connectDb(QStringLiteral("jxc.mdb"));
}

TF_DataModule::~TF_DataModule() = default;

QString TF_DataModule::catalogueFile()
{
    return AppPaths::path(QStringLiteral("data/codeinfo.dll"));
}

QString TF_DataModule::accountSetFile(const QString &fileName)
{
    return AppPaths::path(QStringLiteral("data/") + fileName);
}

void createCatalogue(Database &zt)
{
    Transaction tx(zt);
    zt.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS jxc_xtzt ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " zt_sn TEXT COLLATE NOCASE CHECK(length(zt_sn) <= 6) DEFAULT '',"
        " zt_name TEXT COLLATE NOCASE CHECK(length(zt_name) <= 50) DEFAULT '',"
        " zt_default INTEGER DEFAULT 0,"
        " zt_forbid INTEGER DEFAULT 0,"
        " zt_note TEXT COLLATE NOCASE CHECK(length(zt_note) <= 255) DEFAULT '',"
        " zt_dbname TEXT COLLATE NOCASE CHECK(length(zt_dbname) <= 100) DEFAULT '',"
        " zt_dbpwd TEXT COLLATE NOCASE CHECK(length(zt_dbpwd) <= 50) DEFAULT '')"));
    if (!zt.scalar(QStringLiteral("SELECT 1 FROM jxc_xtzt WHERE zt_sn='100001'")).isValid())
        zt.exec(QStringLiteral("INSERT INTO jxc_xtzt(zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd)"
                               " VALUES('100001',?,1,0,'','jxc.mdb','')"),
                {QStringLiteral("默认帐套")});
    tx.commit();
}

namespace {
// A file present with nothing in it and no journal that could fill it again.
bool isEmptyFile(const QString &file)
{
    const QFileInfo fi(file);
    return fi.exists() && fi.isFile() && fi.size() == 0 && !QFileInfo::exists(journalOf(file));
}

// A file that is missing, or present with nothing in it, is built anew; one with
// content never is, nor an empty one that `mayRebuildEmpty` says stands among older files.
bool needsBuilding(const QString &file, bool mayRebuildEmpty = true)
{
    if (!QFileInfo::exists(file))
        return true;
    if (mayRebuildEmpty && isEmptyFile(file)) {
        QFile::remove(file);
        return true;
    }
    return false;
}

// Moves `file` aside under "<file>.empty" (or "<file>.empty2", ... when that name is taken)
// and returns the new name.
QString keepAside(const QString &file)
{
    QString aside = file + QStringLiteral(".empty");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".empty%1").arg(n);
    if (!QFile::rename(file, aside))
        throw DbError(QStringLiteral("帐套文件“%1”是空文件（0字节），无法将它另存为“%2”。")
                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside)));
    return aside;
}

// The name a first file is built under until it is complete.
QString buildingFileOf(const QString &file)
{
    return file + QStringLiteral(".new");
}

// Builds `file` under its building name and renames it into place, so a failure or an
// interruption leaves no half-made file under the real name, and nothing at all after a failure.
void buildFile(const QString &file, const QString &dbPassword, const std::function<void(Database &)> &build,
               const QString &failure)
{
    const QString tmp = buildingFileOf(file);
    // Held while it is built: another copy starting meanwhile leaves it alone.
    FileUse building;
    if (const QString error = holdNewFile(building, tmp); !error.isEmpty())
        throw DbError(failure.arg(file) + QLatin1Char('\n') + error);
    try {
        {
            Database db;
            db.open(tmp, dbPassword, true);
            build(db);
        }
        if (!QFile::rename(tmp, file))
            throw DbError(failure.arg(file));
    } catch (...) {
        removeDatabaseFile(tmp);
        throw;
    }
}
} // namespace

QString TF_DataModule::ensureProgramFiles(const QString &dbPassword)
{
    // The data folder and its data/ are the user's alone, also when an earlier run made them otherwise.
    makePrivateDir(AppPaths::programDir());
    makePrivateDir(AppPaths::dataDir());
    const QString zt = catalogueFile();
    const QString mdb = accountSetFile(QStringLiteral("jxc.mdb"));
    // What a first start cut off left under the building names goes first: only these
    // names, never another file of the folder.
    for (const QString &file : {zt, mdb})
        removeUnlessHeld(buildingFileOf(file));
    // An empty catalogue beside sets of its own is not new: rebuilt, it would
    // forget them; it is reported as damaged when opened.
    const bool onlyBuiltInSet =
        QDir(AppPaths::dataDir()).entryList({QStringLiteral("jxc_*.mdb")}, QDir::Files).isEmpty();
    if (needsBuilding(zt, onlyBuiltInSet))
        buildFile(zt, dbPassword, createCatalogue, QStringLiteral("无法创建帐套目录文件：%1"));
    // The built-in set is never built over an empty file: a set with nothing in it has lost
    // what it held, and the operator is to know it. The empty file is kept aside.
    QString notice;
    if (isEmptyFile(mdb)) {
        const QString aside = keepAside(mdb);
        notice = QStringLiteral("内置帐套文件“%1”是空文件（0字节），其中的数据已经没有了。该文件已另存为“%2”，"
                                "程序建立了一个新的空帐套。如有备份，请登录后在“备份/恢复数据库”中恢复。")
                     .arg(QDir::toNativeSeparators(mdb), QDir::toNativeSeparators(aside));
    }
    if (!QFileInfo::exists(mdb))
        buildFile(mdb, dbPassword, initDatabase, QStringLiteral("无法创建帐套文件：%1"));
    return notice;
}

void TF_DataModule::recoverDataFolder(const QString &dbPassword)
{
    const QDir data(AppPaths::dataDir());
    const QString asideSuffix = QStringLiteral(".deleted");
    const QStringList aside = data.entryList({QStringLiteral("*") + asideSuffix}, QDir::Files);
    QStringList listed;
    bool catalogueRead = false;
    if (!aside.isEmpty()) {
        try {
            Database zt;
            zt.open(catalogueFile(), dbPassword, false);
            const ResultSet rs = zt.query(QStringLiteral("SELECT zt_dbname FROM jxc_xtzt"));
            for (const auto &row : rs.rows)
                listed << row.at(0).toString();
            catalogueRead = true;
        } catch (const DbError &) {
            // An unreadable catalogue: the moved-aside files stay as they are.
        }
    }
    if (catalogueRead) {
        for (const QString &name : aside) {
            const QString dbName = name.chopped(asideSuffix.size());
            const QString file = data.filePath(dbName);
            if (listed.contains(dbName, Qt::CaseInsensitive) && !QFileInfo::exists(file))
                QFile::rename(data.filePath(name), file); // its journal, if any, is still beside it
            else
                removeDatabaseFile(data.filePath(name));
        }
    }
    removeLeftoverFiles(data.path());
    // The copy a clearing makes first goes to the program folder.
    removeLeftoverFiles(AppPaths::programDir(), QStringLiteral("*.DAT.part"));
}

void TF_DataModule::setQuerySql(QueryModel &query, const QString &sql, const Params &params)
{
    query.setQuerySql(sql, params);
}

QString TF_DataModule::valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::Double)
        return Decimal::textOfDouble(v.toDouble());
    return v.toString();
}

QString TF_DataModule::getSqlValue(const QString &sql, const Params &params)
{
    return valueText(m_conn.scalar(sql, params));
}

QString TF_DataModule::getSqlValueZT(const QString &sql, const Params &params)
{
    if (!m_connZT.isOpen())
        connectZT();
    return valueText(m_connZT.scalar(sql, params));
}

int TF_DataModule::execSql(const QString &sql, const Params &params)
{
    return m_conn.exec(sql, params);
}

ResultSet TF_DataModule::openSelect(const QString &sql, const Params &params)
{
    return m_conn.query(sql, params);
}

void TF_DataModule::openQuery(QueryModel &query, const QString &sql, const Params &params)
{
    query.setQuerySql(sql, params);
    query.open(m_conn);
}

void TF_DataModule::openQuery(QueryModel &query, const QString &sql, const Params &params, const QString &totalsSql,
                              const Params &totalsParams)
{
    query.setQuerySql(sql, params);
    query.setTotalsQuery(totalsSql, totalsParams);
    query.open(m_conn);
}

void TF_DataModule::openQuery(QueryModel &query, const QueryModel::PagedQuery &paged, const QString &totalsSql,
                              const Params &totalsParams)
{
    query.setPagedQuery(paged);
    query.setTotalsQuery(totalsSql, totalsParams);
    query.open(m_conn);
}

void TF_DataModule::dropTable(const QString &table)
{
    if (!m_conn.tableExists(table))
        return;
    // The name is checked to be an existing table above; quote it as an identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_conn.exec(QStringLiteral("DROP TABLE \"%1\"").arg(quoted));
}

void TF_DataModule::connectDb(const QString &fileName)
{
    m_conn.close();
    m_dbName.clear();
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QLatin1String(".."))) {
        m_setUse.release();
        throw DbError(QStringLiteral("帐套文件名无效：%1").arg(fileName));
    }
    const QString file = accountSetFile(fileName);
    if (const QString busy = m_setUse.share(file); !busy.isEmpty()) {
        m_setUse.release();
        throw DbError(busy);
    }
    try {
        m_conn.open(file, m_password, false);
        // Deleted or replaced by another copy between the two: not the file held.
        if (!m_setUse.holds(file))
            throw DbError(setInUseMessage());
        checkIntact(m_conn, QStringLiteral("jxc_admin"));
        // A set a newer version wrote is refused before anything is written to it.
        if (const QString newer = newerLayoutReason(m_conn); !newer.isEmpty())
            throw DbError(newer);
    } catch (...) {
        m_conn.close();
        m_setUse.release();
        throw;
    }
    m_dbName = fileName;
}

QString TF_DataModule::withSetAlone(const std::function<QString()> &action)
{
    if (m_dbName.isEmpty())
        throw DbError(QStringLiteral("没有连接帐套"));
    const QString file = accountSetFile(m_dbName);
    if (const QString refusal = m_setUse.takeAlone(file); !refusal.isEmpty())
        return refusal;
    // Shared again however the action ends; a set it connected anew (a restore) is shared
    // by connectDb already. Turning sole use into a share keeps the descriptor, so the
    // engine's own locks on the file stay as they are.
    struct ShareAgain {
        TF_DataModule &dm;
        ~ShareAgain()
        {
            if (!dm.m_dbName.isEmpty())
                dm.m_setUse.share(accountSetFile(dm.m_dbName));
        }
    } shareAgain{*this};
    return action();
}

QString TF_DataModule::setAloneRefusal()
{
    return withSetAlone([] { return QString(); });
}

void TF_DataModule::connectZT()
{
    m_connZT.close();
    m_connZT.open(catalogueFile(), m_password, false);
    checkIntact(m_connZT, QStringLiteral("jxc_xtzt"));
}

void TF_DataModule::closeZT()
{
    m_connZT.close();
}

void TF_DataModule::setXlsConn(const QString &path)
{
    closeXlsConn();
    m_xlsPath = path;
}

void TF_DataModule::closeXlsConn(const QString &)
{
    m_xls.reset();
    m_xlsPath.clear();
}

const XlsWorkbook &TF_DataModule::xls()
{
    if (!m_xls) {
        if (m_xlsPath.isEmpty())
            throw DbError(QStringLiteral("没有指定Excel文件"));
        m_xls = XlsWorkbook::open(m_xlsPath);
    }
    return *m_xls;
}

} // namespace jxc
