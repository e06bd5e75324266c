#include "core/Database.h"

#include "core/Decimal.h"
#include "core/fileChecks.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <optional>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace jxc {

namespace {

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) : m_db(db), m_stmt(prepare(db, sql)), m_owned(true) {}
    // Runs a statement prepared earlier and kept by its owner: it is reset, not finalized, at the end.
    Statement(sqlite3 *db, sqlite3_stmt *kept) : m_db(db), m_stmt(kept), m_owned(false) {}
    ~Statement()
    {
        if (m_owned) {
            sqlite3_finalize(m_stmt);
        } else {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    static sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char *tail = nullptr;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
        if (!stmt)
            throw DbError(QStringLiteral("空语句"));
        // The engine prepares only the first statement of a text; a second one
        // would be dropped without a word. Refuse the text before anything runs.
        if (tail && holdsStatement(db, tail, utf8.constData() + utf8.size())) {
            sqlite3_finalize(stmt);
            throw DbError(QStringLiteral("一次只能执行一条SQL语句：%1").arg(sql));
        }
        return stmt;
    }

    void bind(const Params &p)
    {
        const int count = sqlite3_bind_parameter_count(m_stmt);
        int positional = 0;
        for (int i = 1; i <= count; ++i) {
            const char *name = sqlite3_bind_parameter_name(m_stmt, i);
            QVariant v;
            if (name && name[0] != '?') {
                const QString key = QString::fromUtf8(name + 1);
                if (!p.named.contains(key))
                    throw DbError(QStringLiteral("缺少参数值：%1").arg(QString::fromUtf8(name)));
                v = p.named.value(key);
            } else {
                if (positional >= p.positional.size())
                    throw DbError(QStringLiteral("参数个数不足"));
                v = p.positional.at(positional++);
            }
            bindValue(i, v);
        }
        if (positional < p.positional.size())
            throw DbError(QStringLiteral("参数个数过多"));
    }

    void bindValue(int i, const QVariant &v)
    {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else if (v.metaType() == QMetaType::fromType<Decimal>()) {
            bindValue(i, v.value<Decimal>().toVariant());
            return;
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, i, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                return bindValue(i, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            case QMetaType::QDateTime:
                return bindValue(i, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    }

    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), rc);
    }

    QVariant column(int c) const
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, c));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                              sqlite3_column_bytes(m_stmt, c)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)),
                                       sqlite3_column_bytes(m_stmt, c)));
        default:
            return QVariant();
        }
    }

    // Ready to run again with new values.
    void reset() { sqlite3_reset(m_stmt); }

    int columnCount() const { return sqlite3_column_count(m_stmt); }
    QString columnName(int c) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, c)); }

private:
    // Whether the text from `from` to `end` holds a statement (or anything the
    // engine cannot read) rather than only blanks, semicolons and comments.
    static bool holdsStatement(sqlite3 *db, const char *from, const char *end)
    {
        while (from < end) {
            sqlite3_stmt *next = nullptr;
            const char *rest = nullptr;
            const int rc = sqlite3_prepare_v2(db, from, int(end - from), &next, &rest);
            if (next) {
                sqlite3_finalize(next);
                return true;
            }
            if (rc != SQLITE_OK)
                return true;
            if (!rest || rest <= from)
                return false;
            from = rest;
        }
        return false;
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_owned;
};

// Whether a text is worth keeping prepared: row statements are run again and
// again with new values; savepoints, pragmas and schema changes are not.
bool reusable(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    for (const char *word : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "REPLACE", "SAVEPOI", "RELEASE", "ROLLBAC"})
        if (head.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Prepared statements by their text. Preparing costs more than running most
// of the short statements the program runs per row, so each text is prepared
// once and reset after each use. A text in use (a nested run of the same text)
// is prepared afresh; the least recently used one leaves when the cache is full.
struct Database::StatementCache {
    static constexpr int kSize = 256;
    struct Entry {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false;
        quint64 used = 0;
    };
    QHash<QString, Entry> entries;
    quint64 clock = 0;

    void clear()
    {
        for (const Entry &e : std::as_const(entries))
            sqlite3_finalize(e.stmt);
        entries.clear();
    }
    ~StatementCache() { clear(); }
};

// One run of a text through the cache: takes the kept statement (or prepares
// it) and gives it back reset when the run ends, by return or by exception.
class CachedStatement {
public:
    CachedStatement(Database &db, const QString &sql) : m_db(db), m_sql(sql)
    {
        if (!db.m_cache)
            db.m_cache = std::make_unique<Database::StatementCache>();
        auto &cache = *db.m_cache;
        auto it = cache.entries.find(sql);
        if (it != cache.entries.end() && !it->busy) {
            it->busy = true;
            it->used = ++cache.clock;
            m_kept = it->stmt;
        } else if (it == cache.entries.end() && reusable(sql)) {
            sqlite3_stmt *stmt = Statement::prepare(db.m_db, sql);
            if (cache.entries.size() >= Database::StatementCache::kSize) {
                auto oldest = cache.entries.end();
                for (auto e = cache.entries.begin(); e != cache.entries.end(); ++e)
                    if (!e->busy && (oldest == cache.entries.end() || e->used < oldest->used))
                        oldest = e;
                if (oldest != cache.entries.end()) {
                    sqlite3_finalize(oldest->stmt);
                    cache.entries.erase(oldest);
                }
            }
            cache.entries.insert(sql, {stmt, true, ++cache.clock});
            m_kept = stmt;
        }
        if (m_kept)
            m_statement.emplace(db.m_db, m_kept);
        else
            m_statement.emplace(db.m_db, sql);
    }
    ~CachedStatement()
    {
        m_statement.reset();
        if (m_kept && m_db.m_cache) {
            auto it = m_db.m_cache->entries.find(m_sql);
            if (it != m_db.m_cache->entries.end() && it->stmt == m_kept)
                it->busy = false;
        }
    }
    Statement &operator*() { return *m_statement; }

private:
    Database &m_db;
    QString m_sql;
    sqlite3_stmt *m_kept = nullptr;
    std::optional<Statement> m_statement;
};

int ResultSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, const QString &name) const
{
    const int c = column(name);
    if (c < 0)
        throw DbError(QStringLiteral("没有字段：%1").arg(name));
    return rows.at(row).at(c);
}

QString ResultSet::text(int row, const QString &name) const
{
    const QVariant v = value(row, name);
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::fail(const QString &context) const
{
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : context;
    throw DbError(msg, m_db ? sqlite3_errcode(m_db) : 0);
}

void Database::open(const QString &path, const QString &key, bool create)
{
    close();
    // The engine takes a C string: a NUL would cut the name short and open another file.
    if (path.contains(QChar(0)))
        throw DbError(QStringLiteral("文件名含有控制字符，不能使用：%1").arg(QString(path).replace(QChar(0), QChar(0xFFFD))),
                      SQLITE_CANTOPEN);
    if (!create && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(path), SQLITE_CANTOPEN);
    sqlite3 *db = nullptr;
    // A connection is used by one thread at a time: the engine need not lock it around every
    // call (a lock per column read of every row).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开数据库");
        sqlite3_close(db);
        throw DbError(QStringLiteral("%1：%2").arg(msg, path), rc);
    }
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
    }
    // Touch the schema: a wrong key or a file that is no database fails here.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        const int primary = rc & 0xff;
        // Reading the schema fails this way only for a file that is no database
        // to this key ("file is not a database", "unsupported file format").
        if (primary == SQLITE_NOTADB || primary == SQLITE_ERROR)
            msg = unreadableFileMessage(path, key);
        else if (primary == SQLITE_CORRUPT)
            msg = damagedFileMessage(path);
        throw DbError(msg, rc);
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // Every page read from an encrypted file is decrypted again when it is not
    // in the page cache: keep up to 64 MB of pages, so that a large import or a
    // ledger walk does not read the same index pages over and over.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    m_db = db;
    m_path = path;
    m_key = key;
    m_txDepth = 0;
}

void Database::openMemory()
{
    close();
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw DbError(QStringLiteral("无法打开内存数据库"));
    }
    m_db = db;
    m_path = QStringLiteral(":memory:");
    m_txDepth = 0;
}

int Database::cachedStatements() const
{
    return m_cache ? int(m_cache->entries.size()) : 0;
}

void Database::close()
{
    if (m_cache)
        m_cache->clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_txDepth = 0;
}

namespace {
ResultSet readAll(Statement &st)
{
    ResultSet rs;
    const int n = st.columnCount();
    rs.columns.reserve(n);
    for (int c = 0; c < n; ++c)
        rs.columns << st.columnName(c);
    while (st.step()) {
        QVector<QVariant> row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << st.column(c);
        rs.rows << std::move(row);
    }
    return rs;
}
} // namespace

ResultSet Database::query(const QString &sql, const Params &params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    CachedStatement cached(*this, sql);
    Statement &st = *cached;
    st.bind(params);
    return readAll(st);
}

int Database::exec(const QString &sql, const Params &params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    CachedStatement cached(*this, sql);
    Statement &st = *cached;
    st.bind(params);
    while (st.step()) {
    }
    return sqlite3_changes(m_db);
}

void Database::execScript(const QString &sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw DbError(msg);
    }
}

QVariant Database::scalar(const QString &sql, const Params &params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    CachedStatement cached(*this, sql);
    Statement &st = *cached;
    st.bind(params);
    if (st.step() && st.columnCount() > 0) {
        QVariant v = st.column(0);
        return v.isValid() ? v : QVariant(QMetaType::fromType<QString>()); // null field: null but valid
    }
    return QVariant();
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table})
        .isValid();
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    // The linked engine predates the pragma table functions: quote the name as an identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const ResultSet rs = query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    const int name = rs.column(QStringLiteral("name"));
    for (const auto &row : rs.rows)
        names << row.at(name).toString();
    return names;
}

void Database::backupTo(const QString &path)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    Database target;
    target.open(path, m_key, true);
    copyInto(target);
}

void Database::copyInto(Database &target)
{
    if (!m_db || !target.m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    sqlite3_backup *b = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!b)
        target.fail(QStringLiteral("backup"));
    int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), rc);
}

Transaction::Transaction(Database &db) : m_db(db)
{
    // Named by depth: savepoints nest, so a name is never in use twice, and the
    // few texts stay prepared like other statements.
    m_name = QStringLiteral("sp%1").arg(m_db.m_txDepth + 1);
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
    ++m_db.m_txDepth;
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_db.exec(QStringLiteral("RELEASE ") + m_name);
    m_open = false;
    --m_db.m_txDepth;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --m_db.m_txDepth;
    if (m_db.isOpen()) {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
    }
}

struct PreparedStatement::Impl {
    Impl(sqlite3 *db, const QString &sql) : db(db), statement(db, sql) {}
    sqlite3 *db;
    Statement statement;
};

PreparedStatement::PreparedStatement(Database &db, const QString &sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有连接"));
    d = std::make_unique<Impl>(db.handle(), sql);
}

PreparedStatement::~PreparedStatement() = default;

ResultSet PreparedStatement::query(const Params &params)
{
    d->statement.reset();
    d->statement.bind(params);
    ResultSet rs = readAll(d->statement);
    d->statement.reset();
    return rs;
}

int PreparedStatement::exec(const Params &params)
{
    d->statement.reset();
    d->statement.bind(params);
    while (d->statement.step()) {
    }
    d->statement.reset();
    return sqlite3_changes(d->db);
}

} // namespace jxc
