#pragma once
// Goods pictures and short codes. A goods may have one picture, kept as the JPEG
// file picture/<goods code>.jpg in the program folder; nothing in the database
// points to it.
#include <QString>

namespace jxc {

class Database;

// The folder of the goods pictures: <program folder>/picture.
QString goodsPictureDir();
// The picture file of a goods code, or an empty text when the code cannot be a
// file name inside the picture folder (empty, "." or "..", a path separator or a
// control character).
QString goodsPicturePath(const QString &goodsSn);

// The image format of a picture file chosen for a goods by its extension
// (".jpg", ".bmp", ".gif" in any case), or nullptr for any other file.
const char *goodsPictureFormat(const QString &file);
// Deletes the picture of the goods code; false when there was none to delete.
bool deleteGoodsPicture(const QString &goodsSn);
// Makes sure the goods code has no picture: true when there is none (left);
// false with the reason when a picture file exists and cannot be deleted.
bool removeGoodsPicture(const QString &goodsSn, QString *error = nullptr);
// Moves the picture of `oldSn` to `newSn` (replacing a file left under the new
// code); true when there is nothing to move. False with the reason when the
// file cannot be moved.
bool moveGoodsPicture(const QString &oldSn, const QString &newSn, QString *error = nullptr);

// Whether the short-code field takes the typed character.
bool goodsJmCharAllowed(QChar c);
// The short code as stored: trimmed, upper case, through safeSqlName.
QString normalizeGoodsJm(const QString &text);
// Sets the short code of the goods `id` (an empty text clears it); returns the
// stored value.
QString setGoodsJm(Database &db, qint64 id, const QString &text);

} // namespace jxc
