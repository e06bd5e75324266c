#include "core/Database.h"

#include "core/Decimal.h"
#include "core/appPaths.h"
#include "core/fileChecks.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace jxc {

namespace {

int g_busyTimeoutMs = 5000;

// The engine's failure as the operator reads it. A set that another copy of the program is
// writing, a full disk, a file that cannot be written or opened, a failing disk and a damaged
// file say what happened and what to do, with the engine's own text after it.
QString engineMessage(int rc, const QString &engineText)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        return QStringLiteral("帐套正被其他操作员使用，请稍后再试。\n%1").arg(engineText);
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满，数据没有写入。请清理磁盘、腾出空间后再试。\n%1").arg(engineText);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("数据库文件不能写入（文件只读、没有写入权限或已被删除），数据没有写入。"
                              "请检查该文件后重新登录。\n%1")
            .arg(engineText);
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件。请检查文件是否存在、是否有读写权限。\n%1").arg(engineText);
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错，数据没有写入。请检查磁盘后再试。\n%1").arg(engineText);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏，不能使用。请用备份恢复它。\n%1").arg(engineText);
    default:
        return engineText;
    }
}

DbError engineError(sqlite3 *db, int rc)
{
    return DbError(engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(db))), rc);
}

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
            throw engineError(db, sqlite3_errcode(db));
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
            throw engineError(m_db, rc);
    }

    void bindInt64(int i, qint64 v) { check(sqlite3_bind_int64(m_stmt, i, v)); }
    void bindDouble(int i, double v) { check(sqlite3_bind_double(m_stmt, i, v)); }
    void bindNull(int i) { check(sqlite3_bind_null(m_stmt, i)); }
    void bindText(int i, const QString &v)
    {
        const QByteArray t = v.toUtf8();
        check(sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    }
    // A Decimal as Decimal::toVariant() binds it: a whole value as an integer, any other as a real
    // (refused when that real would not read back as the value).
    void bindDecimal(int i, Decimal v)
    {
        if (v.isWhole())
            bindInt64(i, v.toInt64());
        else
            bindDouble(i, v.toStoredDouble());
    }

    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw engineError(m_db, rc);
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

    bool isNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    qint64 int64At(int c) const { return sqlite3_column_int64(m_stmt, c); }
    QByteArrayView utf8At(int c) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, c)) : QByteArrayView();
    }
    // As Decimal::fromVariant(column(c)), without the QVariant: numbers need no text.
    Decimal decimalAt(int c) const
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return Decimal((long long)sqlite3_column_int64(m_stmt, c));
        case SQLITE_FLOAT:
            return Decimal::fromDouble(sqlite3_column_double(m_stmt, c));
        case SQLITE_NULL:
            return {};
        default:
            return Decimal::fromString(QString::fromUtf8(utf8At(c)));
        }
    }

    // Adds cell `c` of the current row to its column, by its type, with no QVariant between.
    void readInto(int c, ResultColumn &column, QStringDecoder &utf8) const
    {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            column.appendInteger(sqlite3_column_int64(m_stmt, c));
            break;
        case SQLITE_FLOAT:
            column.appendReal(sqlite3_column_double(m_stmt, c));
            break;
        case SQLITE_TEXT: {
            const QByteArrayView bytes(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                       sqlite3_column_bytes(m_stmt, c));
            column.appendText(utf8.requiredSpace(bytes.size()),
                              [&](QChar *out) { return utf8.appendToBuffer(out, bytes); });
            break;
        }
        case SQLITE_BLOB:
            column.appendBlob(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)),
                                         sqlite3_column_bytes(m_stmt, c)));
            break;
        default:
            column.appendNull();
        }
    }

    // Ready to run again with new values.
    void reset() { sqlite3_reset(m_stmt); }

    int columnCount() const { return sqlite3_column_count(m_stmt); }
    QString columnName(int c) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, c)); }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw engineError(m_db, rc);
    }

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
    // Statements still in use when the connection closed: their users finalize them.
    QVector<sqlite3_stmt *> orphans;
    quint64 clock = 0;

    void clear()
    {
        for (const Entry &e : std::as_const(entries)) {
            if (e.busy)
                orphans << e.stmt;
            else
                sqlite3_finalize(e.stmt);
        }
        entries.clear();
    }
    ~StatementCache()
    {
        clear();
        for (sqlite3_stmt *stmt : std::as_const(orphans))
            sqlite3_finalize(stmt);
    }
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
            auto &cache = *m_db.m_cache;
            auto it = cache.entries.find(m_sql);
            if (it != cache.entries.end() && it->stmt == m_kept)
                it->busy = false;
            else if (cache.orphans.removeOne(m_kept))
                sqlite3_finalize(m_kept);
        }
    }
    Statement &operator*() { return *m_statement; }

private:
    Database &m_db;
    QString m_sql;
    sqlite3_stmt *m_kept = nullptr;
    std::optional<Statement> m_statement;
};

namespace {
int columnIndex(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int existingColumn(const QStringList &columns, const QString &name)
{
    const int c = columnIndex(columns, name);
    if (c < 0)
        throw DbError(QStringLiteral("没有字段：%1").arg(name));
    return c;
}
} // namespace

int ResultSet::column(const QString &name) const
{
    return columnIndex(columns, name);
}

QVariant ResultSet::value(int row, const QString &name) const
{
    return rows.at(row).at(existingColumn(columns, name));
}

QString ResultSet::text(int row, const QString &name) const
{
    const QVariant v = value(row, name);
    if (v.metaType().id() == QMetaType::Double)
        return Decimal::textOfDouble(v.toDouble());
    return v.toString();
}

namespace {
// Why a copy into `file` stopped, in words the operator can act on.
QString copyFailureText(int rc, const QString &file)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满，无法写入：%1").arg(file);
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错，无法写入：%1").arg(file);
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("没有写入权限，无法写入：%1").arg(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其它程序使用，无法写入：%1").arg(file);
    default:
        return QStringLiteral("无法写入：%1\n%2").arg(file, QString::fromUtf8(sqlite3_errstr(rc)));
    }
}
} // namespace

namespace {
// An empty text read from the database is an empty string, never a null one.
QString emptyText()
{
    return QString::fromUtf8("", 0);
}
} // namespace

bool ResultColumn::isNull(int row) const
{
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Mixed:
        return !m_mixed.at(row).isValid();
    default:
        return !m_nulls.empty() && m_nulls[size_t(row)];
    }
}

QVariant ResultColumn::value(int row) const
{
    if (isNull(row))
        return QVariant();
    switch (m_kind) {
    case Kind::Number:
        return isReal(row) ? QVariant(real(row)) : QVariant(qlonglong(integer(row)));
    case Kind::Text: {
        const QStringView v = text(row);
        return QVariant(v.isEmpty() ? emptyText() : v.toString());
    }
    case Kind::Blob:
        return QVariant(m_blobs.at(row));
    case Kind::Mixed:
        return m_mixed.at(row);
    default:
        return QVariant();
    }
}

QString ResultColumn::displayText(int row) const
{
    if (isNull(row))
        return QString();
    switch (m_kind) {
    case Kind::Number:
        return isReal(row) ? Decimal::textOfDouble(real(row)) : QString::number(integer(row));
    case Kind::Text:
        return text(row).isEmpty() ? emptyText() : text(row).toString();
    case Kind::Blob:
        return QString::fromUtf8(m_blobs.at(row));
    case Kind::Mixed: {
        const QVariant &v = m_mixed.at(row);
        return v.metaType().id() == QMetaType::Double ? Decimal::textOfDouble(v.toDouble()) : v.toString();
    }
    default:
        return QString();
    }
}

bool ResultColumn::becomes(Kind kind)
{
    if (m_kind == kind)
        return true;
    if (m_kind == Kind::Mixed)
        return false;
    if (m_kind == Kind::Null) {
        // The nulls read so far get places in the typed vector.
        switch (kind) {
        case Kind::Number:
            m_numbers.resize(m_size);
            m_realCells.assign(size_t(m_size), false);
            break;
        case Kind::Text:
            m_textEnds.resize(m_size);
            break;
        case Kind::Blob:
            m_blobs.resize(m_size);
            break;
        default:
            break;
        }
        if (m_size > 0)
            m_nulls.assign(size_t(m_size), true);
        m_kind = kind;
        return true;
    }
    QVector<QVariant> mixed;
    mixed.reserve(m_size + 1);
    for (int r = 0; r < m_size; ++r)
        mixed << value(r);
    *this = ResultColumn();
    m_mixed = std::move(mixed);
    m_size = int(m_mixed.size());
    m_kind = Kind::Mixed;
    return false;
}

void ResultColumn::added(bool null)
{
    if (null && m_nulls.empty())
        m_nulls.assign(size_t(m_size), false);
    if (!m_nulls.empty())
        m_nulls.push_back(null);
    ++m_size;
}

void ResultColumn::appendMixed(const QVariant &v)
{
    m_mixed << v;
    ++m_size;
}

void ResultColumn::appendMixedText(const QString &v)
{
    appendMixed(QVariant(v.isEmpty() ? emptyText() : v));
}

void ResultColumn::appendNull()
{
    switch (m_kind) {
    case Kind::Null:
        ++m_size;
        return;
    case Kind::Mixed:
        appendMixed(QVariant());
        return;
    case Kind::Number:
        m_numbers << 0;
        m_realCells.push_back(false);
        break;
    case Kind::Text:
        m_textEnds << m_chars.size();
        break;
    case Kind::Blob:
        m_blobs << QByteArray();
        break;
    }
    added(true);
}

void ResultColumn::appendInteger(qint64 v)
{
    if (!becomes(Kind::Number))
        return appendMixed(QVariant(qlonglong(v)));
    m_numbers << v;
    m_realCells.push_back(false);
    added(false);
}

void ResultColumn::appendReal(double v)
{
    if (!becomes(Kind::Number))
        return appendMixed(QVariant(v));
    m_numbers << std::bit_cast<qint64>(v);
    m_realCells.push_back(true);
    added(false);
}

void ResultColumn::appendText(QStringView v)
{
    appendText(v.size(), [v](QChar *out) { return std::copy(v.begin(), v.end(), out); });
}

void ResultColumn::appendBlob(const QByteArray &v)
{
    if (!becomes(Kind::Blob))
        return appendMixed(QVariant(v));
    m_blobs << v;
    added(false);
}

void ResultColumn::squeeze()
{
    m_numbers.squeeze();
    m_realCells.shrink_to_fit();
    m_chars.squeeze();
    m_textEnds.squeeze();
    m_blobs.squeeze();
    m_mixed.squeeze();
    m_nulls.shrink_to_fit();
}

int ColumnResult::column(const QString &name) const
{
    return columnIndex(columns, name);
}

QVariant ColumnResult::value(int row, const QString &name) const
{
    return cells.at(existingColumn(columns, name)).value(row);
}

QString ColumnResult::text(int row, const QString &name) const
{
    return cells.at(existingColumn(columns, name)).displayText(row);
}

ResultSet ColumnResult::toResultSet(const QVector<int> *rows) const
{
    ResultSet rs;
    rs.columns = columns;
    const int n = rows ? int(rows->size()) : m_rows;
    rs.rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int r = rows ? rows->at(i) : i;
        QVector<QVariant> row;
        row.reserve(cells.size());
        for (const ResultColumn &c : cells)
            row << c.value(r);
        rs.rows << std::move(row);
    }
    return rs;
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::fail(const QString &context) const
{
    if (!m_db)
        throw DbError(context);
    throw engineError(m_db, sqlite3_errcode(m_db));
}

namespace {

// ---------------------------------------------------------------------------
// Exact sums in statements. SQLite's sum() adds doubles: over a long ledger its last digits
// drift, and a CASE that picks each row's side costs more than the scan. These aggregates add
// each value as the footer of a grid counts it (an integer as it is, a real rounded to the
// millionth, numeric text parsed, anything else 0) in millionths without loss, and give an
// integer when the sum is whole, else the real nearest to it when that real reads back as the
// sum to the millionth, else the sum's exact text ("54543251290.844998"); beyond the range they
// fail with "数值超出范围".

struct ExactSum {
    std::int64_t units = 0;
    bool overflow = false;
};

void addValue(ExactSum &acc, sqlite3_value *v, int sign)
{
    if (acc.overflow)
        return;
    try {
        Decimal d;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            d = Decimal((long long)sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT: {
            const double x = sqlite3_value_double(v);
            // Most figures lie within a fifth of a millionth of a whole millionth, far from any
            // half: their nearest millionth is Decimal::fromDouble's without its care for halves.
            const double q = x * double(Decimal::kOne);
            const double r = std::nearbyint(q);
            if (std::fabs(x) < 1e8 && std::fabs(q - r) < 0.2) {
                d = Decimal::fromUnits(std::int64_t(r));
                break;
            }
            d = Decimal::fromDouble(x);
            break;
        }
        case SQLITE_TEXT:
            d = Decimal::fromString(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                                      sqlite3_value_bytes(v)));
            break;
        default:
            return;
        }
        Decimal sum = Decimal::fromUnits(acc.units);
        if (sign < 0)
            sum -= d;
        else
            sum += d;
        acc.units = sum.units();
    } catch (const DecimalOverflow &) {
        acc.overflow = true;
    }
}

void resultOf(sqlite3_context *ctx, const ExactSum *acc)
{
    if (acc && acc->overflow) {
        sqlite3_result_error(ctx, "数值超出范围", -1);
        return;
    }
    const Decimal sum = Decimal::fromUnits(acc ? acc->units : 0);
    if (sum.isWhole()) {
        sqlite3_result_int64(ctx, sum.toInt64());
        return;
    }
    // A real read back to the nearest millionth gives the sum itself below about 9e9; a larger
    // sum has millionths no real holds: its exact text instead (numeric text, read as the
    // number it writes wherever a figure is read).
    const double real = sum.toDouble();
    if (Decimal::fromDouble(real) == sum) {
        sqlite3_result_double(ctx, real);
        return;
    }
    const QByteArray text = sum.toString().toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// jxc_sum(x): the exact sum of x.
void exactSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (auto *acc = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum))))
        addValue(*acc, argv[0], 1);
}

void exactSumFinal(sqlite3_context *ctx)
{
    resultOf(ctx, static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, 0)));
}

// jxc_sum_by(code, lists, x [, lists2, x2 ...]): the exact sums of x over the rows whose code
// is in each of `lists`, a constant text of lists apart by "|", each of codes apart by spaces; a
// code written "-code" counts its rows negated in that list. More pairs of lists and values sum
// more values in the same call, their lists numbered on after the first pair's. Codes are told
// apart as a NOCASE column tells them (letter case of ASCII letters ignored). It gives a blob
// read with jxc_part(blob, i), the sum of list i, and jxc_rows(blob, i), the number of rows that
// list took; over no rows at all an empty blob. So one pass over a ledger sums, say, quantities
// and amounts of its receipts and of its issues with one call per row and no CASE.
struct CodedSums {
    static constexpr int kLists = 8;
    struct Target {
        int list;
        int sign;
        int arg; // the value's argument
    };
    struct Code {
        unsigned char text[16];
        int size;
        int targets;
        Target target[kLists];
    };
    bool parsed = false;
    int lists = 0;
    int count = 0;
    Code codes[24];
    ExactSum sums[kLists];
    std::int64_t rows[kLists];
};

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool sameCode(const CodedSums::Code &c, const unsigned char *text, int size)
{
    if (size != c.size)
        return false;
    for (int i = 0; i < size; ++i)
        if (asciiLower(text[i]) != c.text[i])
            return false;
    return true;
}

// Reads the lists once per aggregate; false (the statement failed) for lists beyond the limits.
bool parseLists(sqlite3_context *ctx, CodedSums &acc, int argc, sqlite3_value **argv)
{
    acc.parsed = true;
    const auto fail = [ctx](const char *why) {
        sqlite3_result_error(ctx, why, -1);
        return false;
    };
    if (argc < 3 || argc % 2 == 0)
        return fail("jxc_sum_by: a code, then lists and a value in pairs");
    for (int arg = 1; arg < argc; arg += 2) {
        if (acc.lists == CodedSums::kLists)
            return fail("jxc_sum_by: too many lists");
        ++acc.lists;
        const char *spec = reinterpret_cast<const char *>(sqlite3_value_text(argv[arg]));
        for (const char *p = spec ? spec : ""; *p;) {
            if (*p == ' ') {
                ++p;
                continue;
            }
            if (*p == '|') {
                ++p;
                if (acc.lists == CodedSums::kLists)
                    return fail("jxc_sum_by: too many lists");
                ++acc.lists;
                continue;
            }
            int sign = 1;
            if (*p == '-') {
                sign = -1;
                ++p;
            }
            unsigned char text[16];
            int size = 0;
            for (; *p && *p != ' ' && *p != '|'; ++p) {
                if (size == int(sizeof text))
                    return fail("jxc_sum_by: code too long");
                text[size++] = asciiLower(static_cast<unsigned char>(*p));
            }
            if (size == 0)
                continue;
            CodedSums::Code *code = nullptr;
            for (int i = 0; i < acc.count && !code; ++i)
                if (acc.codes[i].size == size && std::memcmp(acc.codes[i].text, text, size_t(size)) == 0)
                    code = &acc.codes[i];
            if (!code) {
                if (acc.count == int(std::size(acc.codes)))
                    return fail("jxc_sum_by: too many codes");
                code = &acc.codes[acc.count++];
                std::memcpy(code->text, text, size_t(size));
                code->size = size;
                code->targets = 0;
            }
            if (code->targets == CodedSums::kLists)
                return fail("jxc_sum_by: a code in too many lists");
            code->target[code->targets++] = {acc.lists - 1, sign, arg + 1};
        }
    }
    return true;
}

void codedSumsStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *acc = static_cast<CodedSums *>(sqlite3_aggregate_context(ctx, sizeof(CodedSums)));
    if (!acc)
        return;
    if (!acc->parsed && !parseLists(ctx, *acc, argc, argv))
        return;
    const unsigned char *code = sqlite3_value_text(argv[0]);
    if (!code)
        return;
    const int size = sqlite3_value_bytes(argv[0]);
    for (int i = 0; i < acc->count; ++i) {
        const CodedSums::Code &c = acc->codes[i];
        if (!sameCode(c, code, size))
            continue;
        for (int t = 0; t < c.targets; ++t) {
            const CodedSums::Target &target = c.target[t];
            addValue(acc->sums[target.list], argv[target.arg], target.sign);
            ++acc->rows[target.list];
        }
        return;
    }
}

void codedSumsFinal(sqlite3_context *ctx)
{
    auto *acc = static_cast<CodedSums *>(sqlite3_aggregate_context(ctx, 0));
    std::int64_t cells[2 * CodedSums::kLists];
    const int lists = acc && acc->parsed ? acc->lists : 0;
    for (int i = 0; i < lists; ++i) {
        if (acc->sums[i].overflow) {
            sqlite3_result_error(ctx, "数值超出范围", -1);
            return;
        }
        cells[i] = acc->sums[i].units;
        cells[lists + i] = acc->rows[i];
    }
    sqlite3_result_blob(ctx, cells, int(sizeof(std::int64_t)) * 2 * lists, SQLITE_TRANSIENT);
}

// Cell `i` of a jxc_sum_by blob (0 past its end).
std::int64_t blobCell(sqlite3_value **argv, int offset)
{
    const int bytes = sqlite3_value_bytes(argv[0]);
    const void *blob = sqlite3_value_blob(argv[0]);
    const int lists = bytes / int(2 * sizeof(std::int64_t));
    const sqlite3_int64 i = sqlite3_value_int64(argv[1]);
    if (!blob || i < 0 || i >= lists)
        return 0;
    std::int64_t cell;
    std::memcpy(&cell, static_cast<const char *>(blob) + (offset * lists + i) * sizeof(std::int64_t), sizeof cell);
    return cell;
}

void partFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    ExactSum sum;
    sum.units = blobCell(argv, 0);
    resultOf(ctx, &sum);
}

void rowsFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, blobCell(argv, 1));
}

void defineFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, "jxc_sum", 1, SQLITE_UTF8, nullptr, nullptr, exactSumStep, exactSumFinal);
    sqlite3_create_function(db, "jxc_sum_by", -1, SQLITE_UTF8, nullptr, nullptr, codedSumsStep, codedSumsFinal);
    sqlite3_create_function(db, "jxc_part", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, partFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "jxc_rows", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, rowsFunction, nullptr,
                            nullptr);
}

} // namespace

void Database::open(const QString &path, const QString &key, bool create)
{
    close();
    // The engine takes a C string: a NUL would cut the name short and open another file.
    if (path.contains(QChar(0)))
        throw DbError(QStringLiteral("文件名含有控制字符，不能使用：%1").arg(QString(path).replace(QChar(0), QChar(0xFFFD))),
                      SQLITE_CANTOPEN);
    if (!create && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(path), SQLITE_CANTOPEN);
    // A new file is its owner's alone from the start; the engine keeps that for its journal.
    if (create)
        createPrivateFile(path);
    sqlite3 *db = nullptr;
    // A connection is used by one thread at a time: the engine need not lock it around every
    // call (a lock per column read of every row).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开数据库");
        sqlite3_close(db);
        throw DbError(engineMessage(rc, QStringLiteral("%1：%2").arg(msg, path)), rc);
    }
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
    }
    // Another copy of the program may be writing the set: every statement, the first read of
    // the schema included, waits for it rather than failing at once.
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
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
        else
            msg = engineMessage(rc, msg);
        throw DbError(msg, rc);
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // Every page read from an encrypted file is decrypted again when it is not
    // in the page cache: keep up to 64 MB of pages, so that a large import or a
    // ledger walk does not read the same index pages over and over.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    defineFunctions(db);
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
    defineFunctions(db);
    m_db = db;
    m_path = QStringLiteral(":memory:");
    m_txDepth = 0;
}

void Database::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

int Database::busyTimeout()
{
    return g_busyTimeoutMs;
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

ColumnResult Database::queryColumns(const QString &sql, const Params &params)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    CachedStatement cached(*this, sql);
    Statement &st = *cached;
    st.bind(params);
    ColumnResult rs;
    const int n = st.columnCount();
    for (int c = 0; c < n; ++c)
        rs.columns << st.columnName(c);
    rs.cells.resize(n);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (st.step()) {
        for (int c = 0; c < n; ++c)
            st.readInto(c, rs.cells[c], utf8);
        ++rs.m_rows;
    }
    for (ResultColumn &c : rs.cells)
        c.squeeze();
    return rs;
}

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
    if (const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw DbError(engineMessage(rc, msg), rc);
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

bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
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
        throw DbError(copyFailureText(rc, target.path()), rc);
}

Transaction::Transaction(Database &db, Kind kind) : m_db(db)
{
    if (kind == Joining && m_db.m_txDepth > 0 && m_db.m_wholeDepth == m_db.m_txDepth && m_db.m_db
        && !sqlite3_get_autocommit(m_db.m_db)) {
        m_joined = true;
        return;
    }
    // Named by depth: savepoints nest, so a name is never in use twice, and the
    // few texts stay prepared like other statements.
    m_name = QStringLiteral("sp%1").arg(m_db.m_txDepth + 1);
    // The outermost guard takes the write lock as it begins. A transaction that reads first
    // and asks for the lock at its first write is refused at once, without waiting, when
    // another copy of the program writes meanwhile; asked for here, the lock is waited for.
    // Its work runs in a savepoint inside, so that a rollback leaves the connection's
    // running reads alone, as a nested guard's does.
    m_outer = m_db.m_db && sqlite3_get_autocommit(m_db.m_db);
    if (m_outer)
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
    } catch (...) {
        if (m_outer && !sqlite3_get_autocommit(m_db.m_db))
            m_db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    ++m_db.m_txDepth;
    if (kind == Whole) {
        m_wholeBefore = m_db.m_wholeDepth;
        m_db.m_wholeDepth = m_db.m_txDepth;
    }
}

void Transaction::close()
{
    m_open = false;
    --m_db.m_txDepth;
    if (m_wholeBefore >= 0)
        m_db.m_wholeDepth = m_wholeBefore;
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

ReadTransaction::ReadTransaction(Database &db) : m_db(db)
{
    if (m_db.m_db && sqlite3_get_autocommit(m_db.m_db)) {
        m_db.exec(QStringLiteral("BEGIN DEFERRED"));
        m_open = true;
    }
}

ReadTransaction::~ReadTransaction()
{
    try {
        end();
    } catch (...) {
    }
}

void ReadTransaction::end()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_db.m_db && !sqlite3_get_autocommit(m_db.m_db))
        m_db.exec(QStringLiteral("COMMIT"));
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (m_joined) {
        m_open = false;
        return;
    }
    if (!m_released) {
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
        m_released = true;
    }
    if (m_outer)
        m_db.exec(QStringLiteral("COMMIT"));
    close();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    if (m_joined) {
        m_open = false; // the guard around it undoes the whole
        return;
    }
    close();
    if (!m_db.isOpen())
        return;
    // A failed write may have ended the whole transaction already (a full disk, say).
    if (m_outer && sqlite3_get_autocommit(m_db.m_db))
        return;
    if (!m_released) {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
        if (m_outer)
            m_db.exec(QStringLiteral("COMMIT")); // nothing is left to write: only the lock goes
    } else if (m_outer) {
        m_db.exec(QStringLiteral("ROLLBACK"));
    }
}

struct PreparedStatement::Impl {
    Impl(Database &db, const QString &sql) : db(db.handle()), cached(db, sql) {}
    sqlite3 *db;
    CachedStatement cached;
    bool running = false;   // stepped since its last reset

    Statement &statement() { return *cached; }
    // Before new values are bound: a statement part-way through its rows cannot take them.
    Statement &fresh()
    {
        if (running) {
            statement().reset();
            running = false;
        }
        return statement();
    }
};

PreparedStatement::PreparedStatement(Database &db, const QString &sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有连接"));
    d = std::make_unique<Impl>(db, sql);
}

PreparedStatement::~PreparedStatement() = default;

ResultSet PreparedStatement::query(const Params &params)
{
    start(params);
    ResultSet rs = readAll(d->statement());
    d->statement().reset();
    d->running = false;
    return rs;
}

int PreparedStatement::exec(const Params &params)
{
    start(params);
    return run();
}

void PreparedStatement::start(const Params &params)
{
    d->statement().reset();
    d->running = false;
    d->statement().bind(params);
}

PreparedStatement &PreparedStatement::bind(int index, Decimal value)
{
    d->fresh().bindDecimal(index, value);
    return *this;
}

PreparedStatement &PreparedStatement::bind(int index, qint64 value)
{
    d->fresh().bindInt64(index, value);
    return *this;
}

PreparedStatement &PreparedStatement::bind(int index, const QString &value)
{
    d->fresh().bindText(index, value);
    return *this;
}

PreparedStatement &PreparedStatement::bindNull(int index)
{
    d->fresh().bindNull(index);
    return *this;
}

bool PreparedStatement::next()
{
    d->running = true;
    bool row = false;
    try {
        row = d->statement().step();
    } catch (...) {
        d->statement().reset();
        d->running = false;
        throw;
    }
    if (!row) {
        d->statement().reset();
        d->running = false;
    }
    return row;
}

int PreparedStatement::run()
{
    while (next()) {
    }
    return sqlite3_changes(d->db);
}

bool PreparedStatement::isNull(int column) const
{
    return d->statement().isNull(column);
}

qint64 PreparedStatement::int64At(int column) const
{
    return d->statement().int64At(column);
}

Decimal PreparedStatement::decimalAt(int column) const
{
    return d->statement().decimalAt(column);
}

QByteArrayView PreparedStatement::utf8At(int column) const
{
    return d->statement().utf8At(column);
}

} // namespace jxc
