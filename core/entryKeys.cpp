#include "core/entryKeys.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jxc {

namespace {

// Ten hexadecimal digits: the copy's key, and the byte it locks.
constexpr int kCopyKeyLength = 10;

QMutex &lockGuard()
{
    static QMutex m;
    return m;
}

quint64 copyNumber()
{
    static const quint64 n = [] {
        quint64 v = 0;
        while (v == 0)
            v = QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull; // 40 bits
        return v;
    }();
    return n;
}

QString copyKey()
{
    return QStringLiteral("%1").arg(copyNumber(), kCopyKeyLength, 16, QLatin1Char('0'));
}

QString lockFileOf(Database &db)
{
    const QString path = db.path();
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return {};
    return path + QStringLiteral(".copies");
}

// The open lock files of this process, by path. They stay open while the
// process runs: closing any descriptor of a file lets go of every record lock
// the process holds on it, so each file is opened once.
QHash<QString, int> &lockFiles()
{
    static QHash<QString, int> files;
    return files;
}

struct flock byteOf(quint64 copy, short type)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = off_t(copy);
    l.l_len = 1;
    return l;
}

// The descriptor of the lock file of the set, this copy's byte locked; -1 when
// the set has no file or the lock file cannot be made.
int ownLock(const QString &file)
{
    if (file.isEmpty())
        return -1;
    auto &files = lockFiles();
    if (const auto it = files.constFind(file); it != files.cend())
        return it.value();
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct flock l = byteOf(copyNumber(), F_WRLCK);
        if (::fcntl(fd, F_SETLK, &l) != 0) {
            ::close(fd);
            return -1;
        }
    }
    files.insert(file, fd);
    return fd;
}

} // namespace

QString newEntryKey(Database &db)
{
    static quint32 counter = 0;
    QMutexLocker locker(&lockGuard());
    ownLock(lockFileOf(db));
    // At most four digits, so a key fits a document number column (16).
    counter = counter % 1679615 + 1;
    return QStringLiteral("~%1-%2").arg(copyKey()).arg(counter, 0, 36);
}

bool isEntryKey(const QString &number)
{
    return number.startsWith(QLatin1Char('~'));
}

bool isOwnEntryKey(const QString &key)
{
    return isEntryKey(key) && key.mid(1, kCopyKeyLength + 1) == copyKey() + QLatin1Char('-');
}

QString notAnEntryRefusal(const QString &number)
{
    return QStringLiteral("单据‘%1’不是正在录入的单据，不能在此增加或修改商品！").arg(number);
}

void requireEntry(const QString &number)
{
    if (!isEntryKey(number))
        throw DbError(notAnEntryRefusal(number));
}

bool entryKeyIsLive(Database &db, const QString &key)
{
    if (!isEntryKey(key))
        return false;
    const QString copy = key.mid(1, kCopyKeyLength);
    if (copy == copyKey())
        return true;
    bool ok = false;
    const quint64 number = copy.toULongLong(&ok, 16);
    if (!ok || copy.size() != kCopyKeyLength)
        return false;
    QMutexLocker locker(&lockGuard());
    const int fd = ownLock(lockFileOf(db));
    if (fd < 0)
        return true; // cannot tell (no lock file): leave the entry to its copy
    // Asks who holds the byte; the system never names this process's own locks.
    struct flock l = byteOf(number, F_WRLCK);
    if (::fcntl(fd, F_GETLK, &l) != 0)
        return true; // cannot tell: leave the entry to its copy
    return l.l_type != F_UNLCK;
}

int tidyLeftScratch(Database &db)
{
    static const char *const kEntryLineTables[] = {"jxc_jhsp",   "jxc_thsp",   "jxc_lsxssp", "jxc_xsthsp",
                                                   "jxc_scrksp", "jxc_bmlysp", "jxc_kcpdsp"};
    const QString scratch = QStringLiteral("jxc_tempspxf");
    if (!db.tableExists(scratch) || !db.columnNames(scratch).contains(QStringLiteral("ts_key")))
        return 0;
    Transaction tx(db);
    int deleted = 0;
    const ResultSet keys = db.query(QStringLiteral("SELECT DISTINCT ts_key FROM jxc_tempspxf WHERE ts_key LIKE ?"),
                                    {QString::fromLatin1(kEntryKeyLike)});
    for (const auto &row : keys.rows) {
        const QString key = row.at(0).toString();
        if (entryKeyIsLive(db, key))
            continue;
        bool kept = false;
        for (const char *table : kEntryLineTables) {
            const QString t = QString::fromLatin1(table);
            if (db.tableExists(t)
                && db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? LIMIT 1").arg(t), {key}).isValid()) {
                kept = true;
                break;
            }
        }
        if (!kept)
            deleted += db.exec(QStringLiteral("DELETE FROM jxc_tempspxf WHERE ts_key = ?"), {key});
    }
    tx.commit();
    return deleted;
}

} // namespace jxc
