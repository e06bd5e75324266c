/*
 * Tests an open database for damage, words the Chinese messages for files that cannot be used, and
 * screens text for control characters. A failed check closes the database before it throws, so a
 * caller that catches the error holds a closed one.
 */
#include "core/fileChecks.h"

#include "core/Database.h"

#include <QDir>
#include <QFile>

namespace jxc {

namespace {
constexpr int kCorrupt = 11; // the engine's code for a damaged file
}

void checkIntact(Database &db, const QString &requiredTable)
{
    bool ok = false;
    try {
        // The argument 1 stops the check at the first problem; a sound file gives the single value
        // "ok".
        ok = db.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString() == QLatin1String("ok")
             && (requiredTable.isEmpty() || db.tableExists(requiredTable));
    } catch (const DbError &) {
        ok = false;
    }
    if (!ok) {
        const QString path = db.path();
        db.close();
        throw DbError(damagedFileMessage(path), kCorrupt);
    }
}

QString damagedFileMessage(const QString &path)
{
    return QStringLiteral("数据库文件“%1”已损坏，不能使用。请用备份恢复它。").arg(QDir::toNativeSeparators(path));
}

QString unreadableFileMessage(const QString &path, const QString &key)
{
    const QString file = QDir::toNativeSeparators(path);
    QFile f(path);
    // The length 16 takes in the terminating zero byte, which is part of SQLite's file header. A
    // file that cannot be opened counts as not plain.
    const bool plain = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
    if (plain && !key.isEmpty())
        return QStringLiteral("无法打开数据库文件“%1”：该文件没有加密，而jxc.ini中设置了数据库密码。"
                              "请删除jxc.ini中的数据库密码，或换用加密的文件。")
            .arg(file);
    if (key.isEmpty())
        return QStringLiteral("无法打开数据库文件“%1”：该文件已加密而jxc.ini中没有数据库密码，或者文件已损坏。"
                              "请在jxc.ini中填写正确的数据库密码，或用备份恢复该文件。")
            .arg(file);
    return QStringLiteral("无法打开数据库文件“%1”：jxc.ini中的数据库密码与该文件不符，或者文件已损坏。"
                          "请检查jxc.ini中的数据库密码，或用备份恢复该文件。")
        .arg(file);
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace jxc
