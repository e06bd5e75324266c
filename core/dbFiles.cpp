#include "core/dbFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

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
    for (const QString &name : dir.entryList({partPattern}, QDir::Files | QDir::Hidden))
        removeDatabaseFile(dir.filePath(name));
    for (const QString &name : dir.entryList({QStringLiteral("*") + kJournalSuffix}, QDir::Files | QDir::Hidden)) {
        const QString file = dir.filePath(name.chopped(kJournalSuffix.size()));
        const bool leftoverPart = file.endsWith(kPartSuffix) && QDir::match(partPattern, QFileInfo(file).fileName());
        // A journal without its file is only removed where every file is a database file.
        if (leftoverPart || (pattern.isEmpty() && !QFileInfo::exists(file)))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace jxc
