/*
 * Maps a goods code to its picture file, deletes or renames that file along with the code, and
 * cleans and stores the short code. Deleting and moving get their file names from
 * goodsPicturePath(), whose empty answer for an unusable code counts as having no picture, except
 * for the target of a move, where it is a failure.
 */
#include "masterdata/goodsPictureLogic.h"

#include "core/Comm.h"
#include "core/Database.h"
#include "core/appPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jxc {

QString goodsPictureDir()
{
    return AppPaths::path(QStringLiteral("picture"));
}

QString goodsPicturePath(const QString &goodsSn)
{
    if (goodsSn.isEmpty() || goodsSn == QLatin1String(".") || goodsSn == QLatin1String(".."))
        return {};
    for (const QChar c : goodsSn)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return {};
    // Both paths are cleaned so that the comparison below sees one spelling of the folder. Code
    // A01 gives <folder>/A01.jpg, whose parent equals `dir`.
    const QString dir = QDir::cleanPath(goodsPictureDir());
    const QString file = QDir::cleanPath(dir + QLatin1Char('/') + goodsSn + QStringLiteral(".jpg"));
    // The file must lie directly in the picture folder.
    if (QFileInfo(file).path() != dir)
        return {};
    return file;
}

const char *goodsPictureFormat(const QString &file)
{
    // suffix() is the part after the last dot: "a.b.JPG" gives "jpg", while "a.jpeg" matches none
    // of the three.
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("jpg")   ? "jpeg"
           : ext == QLatin1String("bmp") ? "bmp"
           : ext == QLatin1String("gif") ? "gif"
                                         : nullptr;
}

bool deleteGoodsPicture(const QString &goodsSn)
{
    const QString file = goodsPicturePath(goodsSn);
    return !file.isEmpty() && QFile::exists(file) && QFile::remove(file);
}

bool removeGoodsPicture(const QString &goodsSn, QString *error)
{
    const QString file = goodsPicturePath(goodsSn);
    if (file.isEmpty() || !QFile::exists(file) || QFile::remove(file))
        return true;
    if (error)
        *error = QStringLiteral("无法删除照片文件 %1").arg(file);
    return false;
}

bool moveGoodsPicture(const QString &oldSn, const QString &newSn, QString *error)
{
    const QString from = goodsPicturePath(oldSn);
    // Equal codes must leave here: source and target would be one file, and the removal below
    // would destroy the picture.
    if (from.isEmpty() || !QFile::exists(from) || oldSn == newSn)
        return true;
    const QString to = goodsPicturePath(newSn);
    // QFile::rename() does not overwrite, so a file at the target goes first. The source stays
    // untouched until that has worked.
    if (to.isEmpty() || (QFile::exists(to) && !QFile::remove(to)) || !QFile::rename(from, to)) {
        if (error)
            *error = QStringLiteral("无法把照片文件 %1 改名为 %2").arg(from, to.isEmpty() ? newSn : to);
        return false;
    }
    return true;
}

bool goodsJmCharAllowed(QChar c)
{
    return !QStringLiteral("!#$%&',?\"@").contains(c);
}

QString normalizeGoodsJm(const QString &text)
{
    return safeSqlName(text.trimmed().toUpper());
}

QString setGoodsJm(Database &db, qint64 id, const QString &text)
{
    const QString jm = normalizeGoodsJm(text);
    // An id without a row changes nothing, yet the normalized text is still returned.
    db.exec(QStringLiteral("update jxc_goods set g_jm = ? where id = ?"), {jm, id});
    return jm;
}

} // namespace jxc
