#include "core/dbFiles.h"

#include "core/appPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jxc {

namespace {
const QString kJournalSuffix = QStringLiteral("-journal");
const QString kPartSuffix = QStringLiteral(".part");

std::filesystem::path fsPath(const QString &file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}
} // namespace

QString journalOf(const QString &file)
{
    return file + kJournalSuffix;
}

QString partFileOf(const QString &file)
{
    return file + kPartSuffix;
}

bool removeDatabaseFile(const QString &file)
{
    QFile::remove(journalOf(file));
    return !QFileInfo::exists(file) || QFile::remove(file);
}

QString replaceDatabaseFile(const QString &from, const QString &to)
{
    const QString journal = journalOf(to);
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
        removeDatabaseFile(from);
        return QStringLiteral("无法删除旧的日志文件：%1").arg(journal);
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        removeDatabaseFile(from);
        return QStringLiteral("无法写入文件：%1\n%2").arg(to, QString::fromLocal8Bit(ec.message()));
    }
    return QString();
}

void removeLeftoverFiles(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QString partPattern = pattern.isEmpty() ? QStringLiteral("*") + kPartSuffix : pattern;
    QStringList writing; // parts another copy is writing now
    for (const QString &name : dir.entryList({partPattern}, QDir::Files | QDir::Hidden))
        if (!removeUnlessHeld(dir.filePath(name)))
            writing << name;
    for (const QString &name : dir.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files | QDir::Hidden)) {
        const QString file = dir.filePath(name.chopped(kJournalSuffix.size()));
        const QString fileName = QFileInfo(file).fileName();
        if (writing.contains(fileName))
            continue;
        const bool leftoverPart = file.endsWith(kPartSuffix) && QDir::match(partPattern, fileName);
        // A journal without its file is only removed where every file is a database file.
        if (leftoverPart || (pattern.isEmpty() && !QFileInfo::exists(file)))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace jxc

namespace jxc {

QString setInUseMessage()
{
    return QStringLiteral("帐套正被其他操作员使用，请稍后再试。");
}

FileUse::~FileUse()
{
    release();
}

void FileUse::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_file.clear();
}

QString FileUse::share(const QString &file)
{
    return lock(file, false);
}

QString FileUse::takeAlone(const QString &file)
{
    return lock(file, true);
}

QString FileUse::lock(const QString &file, bool alone)
{
    // A hold of the file now at that name is changed in place; one of a file since replaced
    // (restored as a whole file) ends, and the new file is held.
    const bool reopen = m_file != file || !holds(file);
    if (reopen) {
        release();
        const QByteArray name = QFile::encodeName(file);
        int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && !alone && (errno == EACCES || errno == EROFS))
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT || !alone)
                return QString();
            return QStringLiteral("无法打开文件：%1\n%2").arg(file, QString::fromLocal8Bit(std::strerror(error)));
        }
        m_fd = fd;
        m_file = file;
    }
    struct flock fl {};
    fl.l_type = alone ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    // A change of a held lock's kind is made whole or not at all: a refused one leaves it as it was.
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0)
        return QString();
    const int error = errno;
    if (reopen)
        release();
    if (error == EAGAIN || error == EACCES)
        return setInUseMessage();
    return QStringLiteral("无法锁定文件：%1\n%2").arg(file, QString::fromLocal8Bit(std::strerror(error)));
}

bool FileUse::holds(const QString &file) const
{
    struct stat held {};
    struct stat now {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(file).constData(), &now) == 0
           && held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

QString fileUseRefusal(const QString &file)
{
    FileUse probe;
    return probe.takeAlone(file);
}

} // namespace jxc

namespace jxc {

bool removeUnlessHeld(const QString &file)
{
    // Held alone by this check while it is removed: a writer holds its file until it is done.
    FileUse check;
    if (!check.takeAlone(file).isEmpty())
        return !QFileInfo::exists(file);
    return removeDatabaseFile(file);
}

QString holdNewFile(FileUse &hold, const QString &file)
{
    // Another copy's tidying may take a file between its making and its hold: made again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!removeUnlessHeld(file))
            return QStringLiteral("另一个程序正在写入文件：%1").arg(file);
        createPrivateFile(file);
        if (const QString refusal = hold.takeAlone(file); !refusal.isEmpty()) {
            if (refusal == setInUseMessage())
                return QStringLiteral("另一个程序正在写入文件：%1").arg(file);
            return refusal;
        }
        if (hold.holds(file))
            return QString();
    }
    hold.release();
    return QStringLiteral("无法建立文件：%1").arg(file);
}

} // namespace jxc
