#pragma once
// Checks on the files the program keeps and the names that become file names:
// a quick integrity check of a database file, the plain messages for a
// damaged file and for one the installation's key cannot open, and control
// characters in names.
#include <QString>

namespace jxc {

class Database;

// A quick integrity check of the open file, and that it holds `requiredTable`
// when one is named. A damaged file is closed and DbError says so, naming it;
// nothing is written to it.
void checkIntact(Database &db, const QString &requiredTable = QString());

// "The file is damaged, restore it from a backup", naming the file.
QString damagedFileMessage(const QString &path);
// What is wrong when the engine cannot read `path` with `key`, the database
// password of jxc.ini: an encrypted file without a password, a plain file with
// one, or a password that does not fit (or a damaged file).
QString unreadableFileMessage(const QString &path, const QString &key);

// Whether the text holds a control character (U+0000 to U+001F, U+007F):
// such text never becomes part of a file name.
bool hasControlCharacter(const QString &text);

} // namespace jxc
