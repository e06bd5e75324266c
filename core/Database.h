#pragma once
// The one wrapper over the SQLite (SQLCipher) C API. No other code calls sqlite3_*.
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <bit>
#include <memory>
#include <vector>
#include <stdexcept>

struct sqlite3;

namespace jxc {

class Decimal;

// Every database failure: carries the engine's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// Values bound to a statement: positional (`?`) from a list, or named
// (`:name`, `@name`, `$name`) from a map whose keys omit the prefix.
struct Params {
    QVariantList positional;
    QVariantMap named;
    Params() = default;
    Params(std::initializer_list<QVariant> list) : positional(list) {}
    Params(const QVariantList &list) : positional(list) {}
    Params(const QVariantMap &map) : named(map) {}
};

// A fully read result: column names and rows of values
// (qlonglong, double, QString, QByteArray, or a null QVariant).
class ResultSet {
public:
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // Column index by name, case-insensitively; -1 when absent.
    int column(const QString &name) const;
    QVariant value(int row, int col) const { return rows.at(row).at(col); }
    // Throws DbError when the column does not exist.
    QVariant value(int row, const QString &name) const;
    QString text(int row, const QString &name) const;
};

// One column of a result held by type: the cells of a column of numbers (integers and reals, as
// a NUMERIC column gives them), of texts or of blobs sit in one vector of that type (texts one
// after another in one buffer), nulls marked aside. A column whose cells are of more than one
// of these types keeps them as QVariants. A cell becomes a QVariant only when it is asked for.
class ResultColumn {
public:
    enum class Kind : quint8 { Null, Number, Text, Blob, Mixed };

    Kind kind() const { return m_kind; }
    int size() const { return m_size; }
    bool isNull(int row) const;
    // The cell as ResultSet holds it: qlonglong, double, QString, QByteArray or a null QVariant.
    QVariant value(int row) const;
    // The cell's text: a real with up to 15 significant digits, a null cell empty.
    QString displayText(int row) const;
    // The typed cells, by the column's kind (0 or an empty text for a null cell). A number
    // cell holds an integer or a real.
    bool isReal(int row) const { return m_realCells[size_t(row)]; }
    qint64 integer(int row) const { return m_numbers.at(row); }
    double real(int row) const { return std::bit_cast<double>(m_numbers.at(row)); }
    double number(int row) const { return isReal(row) ? real(row) : double(integer(row)); }
    QStringView text(int row) const
    {
        const qsizetype from = row > 0 ? m_textEnds.at(row - 1) : 0;
        return QStringView(m_chars).mid(from, m_textEnds.at(row) - from);
    }

    void appendNull();
    void appendInteger(qint64 v);
    void appendReal(double v);
    void appendText(QStringView v);
    // A text written straight into the column: `write` gets room for `maxUnits` UTF-16 units
    // and returns the end of what it wrote.
    template<class Write>
    void appendText(qsizetype maxUnits, Write write)
    {
        if (!becomes(Kind::Text)) {
            QString v(maxUnits, Qt::Uninitialized);
            v.resize(write(v.data()) - v.constData());
            appendMixedText(v);
            return;
        }
        const qsizetype at = m_chars.size();
        m_chars.resize(at + maxUnits);
        m_chars.resize(write(m_chars.data() + at) - m_chars.constData());
        m_textEnds.push_back(m_chars.size());
        added(false);
    }
    void appendBlob(const QByteArray &v);
    // Gives back the room kept for more cells once the column is complete.
    void squeeze();

private:
    // Whether the column keeps cells of this kind (turning a column of nulls into one); a cell
    // of another kind turns the column into QVariants and gives false.
    bool becomes(Kind kind);
    void appendMixed(const QVariant &v);
    void appendMixedText(const QString &v);
    // Counts the cell just added, null or not.
    void added(bool null);

    Kind m_kind = Kind::Null;
    int m_size = 0;
    std::vector<bool> m_nulls; // empty while no cell is null
    QVector<qint64> m_numbers;      // integers, and reals by their bits
    std::vector<bool> m_realCells; // which number cells are reals
    QString m_chars;
    QVector<qsizetype> m_textEnds;
    QVector<QByteArray> m_blobs;
    QVector<QVariant> m_mixed;
};

// A fully read result held by column (see ResultColumn), for results kept in memory and read
// cell by cell, as a grid does. Reads like a ResultSet.
class ColumnResult {
public:
    QStringList columns;
    QVector<ResultColumn> cells; // one per column

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(columns.size()); }
    bool isEmpty() const { return m_rows == 0; }
    int column(const QString &name) const;
    QVariant value(int row, int col) const { return cells.at(col).value(row); }
    // Throws DbError when the column does not exist.
    QVariant value(int row, const QString &name) const;
    QString text(int row, const QString &name) const;
    // The rows given (every row when `rows` is null) as a ResultSet.
    ResultSet toResultSet(const QVector<int> *rows = nullptr) const;

private:
    friend class Database;
    friend class QueryModel;
    int m_rows = 0;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens a database file. With a non-empty key the file is an encrypted
    // SQLCipher file. `create` false fails on a missing file and leaves the
    // connection closed. A wrong key fails here, not on a later statement.
    void open(const QString &path, const QString &key = QString(), bool create = false);
    void openMemory();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // query, exec, scalar and PreparedStatement take one statement: a text
    // holding a second one is refused with DbError before anything runs.
    ResultSet query(const QString &sql, const Params &params = {});
    // The same read into typed columns.
    ColumnResult queryColumns(const QString &sql, const Params &params = {});
    // Executes one statement; returns the number of rows it changed.
    int exec(const QString &sql, const Params &params = {});
    // Executes several statements with no parameters (schema scripts).
    void execScript(const QString &sql);
    // First field of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    qint64 lastInsertId() const;

    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table);

    // How long a statement waits for another connection (another copy of the program)
    // that is writing the file, for every connection opened from now on.
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // Nesting depth of open Transaction guards.
    int transactionDepth() const { return m_txDepth; }
    // Whether a transaction is open on the connection (a guard's, or a read begun by hand).
    bool inTransaction() const;

    // Copies this database into a new file (SQLite online backup), keyed like this one.
    void backupTo(const QString &path);
    // Replaces the content of the open database `target` by a copy of this one (SQLite
    // online backup, one write transaction of the target: an interruption leaves the
    // target as it was, rolled back through its own journal).
    void copyInto(Database &target);

    sqlite3 *handle() const { return m_db; }

    // Statements kept prepared for reuse (for the data layer's tests).
    int cachedStatements() const;

private:
    friend class Transaction;
    friend class ReadTransaction;
    friend class CachedStatement;
    [[noreturn]] void fail(const QString &context) const;
    struct StatementCache;
    std::unique_ptr<StatementCache> m_cache;
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_key;
    int m_txDepth = 0;
    int m_wholeDepth = 0; // depth of the innermost guard opened as Transaction::Whole, 0 for none
};

// Runs a multi-statement action as one unit: rolls back whole unless commit()
// is called. The outermost guard takes the write lock as it begins (waiting for
// another writer up to the busy timeout); nested guards become savepoints inside it.
//
// A guard nested in another one keeps its work apart in a savepoint of its own, so that
// its failure is undone alone and the caller may go on. That has a cost inside a large
// transaction: the first write of every page the caller changed already copies the page
// to the statement journal. Two kinds of guard leave it out:
// - `Whole`: the caller promises to let every failure inside it end it (it catches
//   none), so that it undoes the whole;
// - `Joining`: directly inside a `Whole` guard (no other guard between) it opens no
//   savepoint and leaves commit and undoing to that guard; anywhere else it is an
//   ordinary guard (and outside any transaction it opens one).
class Transaction {
public:
    enum Kind { Nested, Whole, Joining };
    explicit Transaction(Database &db, Kind kind = Nested);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    void close(); // its work ended: the depths as before it
    Database &m_db;
    QString m_name;
    bool m_open = true;
    bool m_outer = false;    // began the transaction around its savepoint
    bool m_released = false; // its savepoint released (committing)
    bool m_joined = false;   // works inside the `Whole` guard around it, without a savepoint
    int m_wholeBefore = -1;  // a `Whole` guard: the innermost one before it
};

// One consistent read: the statements inside it see the set as it stood at its
// first read, whatever another copy of the program writes meanwhile. It takes no
// write lock, so it never waits for another copy's writing (only for the moment
// of its commit), and a writer's commit waits for it to end: keep it short.
// Inside a transaction it adds nothing. Only reads may run inside it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    // Ends the read (also done when it goes out of scope).
    void end();

private:
    Database &m_db;
    bool m_open = false;
};

// A statement prepared once and run many times with fresh bound values, for
// loops that run the same statement per row. It borrows the connection's kept
// statement for its text (prepared on first use), so making one per call costs
// no new preparation. Lives no longer than its Database.
//
// Besides query() and exec(), it runs row by row with typed values, for loops
// over many rows that need no QVariant on the way:
//   walk.start({goods, date});
//   while (walk.next()) { walk.int64At(0); walk.decimalAt(1); walk.utf8At(2); }
//   update.bind(1, amount).bind(2, id).run();
class PreparedStatement {
public:
    PreparedStatement(Database &db, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    ResultSet query(const Params &params = {});
    // Returns the number of rows changed.
    int exec(const Params &params = {});

    // Binds every parameter, as query() and exec() do, for stepping with next().
    void start(const Params &params = {});
    // One parameter by its position (the first `?` is 1); a value stays bound
    // until it is bound again. A Decimal binds as a bound Decimal does: a whole
    // value as an integer, any other as a real.
    PreparedStatement &bind(int index, Decimal value);
    PreparedStatement &bind(int index, qint64 value);
    PreparedStatement &bind(int index, const QString &value);
    PreparedStatement &bindNull(int index);
    // Steps to the next row; false after the last one, when the statement is
    // ready to run again.
    bool next();
    // Steps to the end; returns the number of rows changed.
    int run();
    // The current row's fields. decimalAt reads an integer as whole units, a
    // real to the nearest millionth and numeric text as parsed, without text on
    // the way for numbers; null gives 0 (as Decimal::fromVariant does).
    bool isNull(int column) const;
    qint64 int64At(int column) const;
    Decimal decimalAt(int column) const;
    // The field as UTF-8, valid until the next step.
    QByteArrayView utf8At(int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace jxc
