#pragma once
// A database file and its rollback journal ("<file>-journal") are kept together: a journal
// left behind a file that was replaced, moved or deleted would be replayed into whatever file
// next takes that name. Files written under a temporary name end in ".part" until complete.
#include <QString>

namespace jxc {

// "<file>-journal": where SQLite keeps the rollback journal of `file`.
QString journalOf(const QString &file);

// Removes the database file and its journal: the journal first, so an interruption never
// leaves a journal without its file. Returns false when the file could not be removed.
bool removeDatabaseFile(const QString &file);

// Puts the complete, closed database file `from` in the place of `to` in one rename. The
// journal of the file being replaced is removed first, so it is never replayed into the new
// file. Returns empty text, or the reason (then `from` is removed and `to` is as it was).
QString replaceDatabaseFile(const QString &from, const QString &to);

// The ".part" name a database file is written under until it is complete.
QString partFileOf(const QString &file);

// Removes what an interrupted write left in `folder`: ".part" files with their journals.
// `pattern` narrows the ".part" files (e.g. "*.DAT.part" in a backup folder shared with
// other files); empty: every "*.part", and also every journal whose database file is gone
// (a folder of database files only).
void removeLeftoverFiles(const QString &folder, const QString &pattern = QString());

} // namespace jxc
