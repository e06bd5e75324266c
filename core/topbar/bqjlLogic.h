#pragma once
// The notepad: its note file note.rtf in the program folder, the search for a
// word in the note and the time stamp put before it.
#include "core/files/rtf.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jxc {

// note.rtf in the program folder.
QString noteFile();

// The note kept in `path`; nothing when the file does not exist. Throws DbError
// when the file exists but cannot be read.
std::optional<QList<rtf::Run>> loadNote(const QString &path, const rtf::CharFormat &base);
// Writes the note to `path` as RTF, replacing the file whole: a failed write
// leaves the file as it was and throws DbError.
void saveNote(const QString &path, const QList<rtf::Run> &note);

// Where `word` occurs in `text` as a whole word at or after `from`, ignoring
// case; -1 when it does not. A whole word is not joined to a letter, digit or
// "_" on either side; CJK ideographs count as words of their own, so they
// never join.
int findWholeWord(const QString &text, const QString &word, int from);
// The search of the notepad: the trimmed entry as a whole word, from the
// second character of the note on; -1 for an empty entry or no match.
int findInNote(const QString &note, const QString &entry);

// The note after the clock button: "yyyy-MM-dd HH:mm" of `now` followed
// directly by the note's text.
QString stampNote(const QDateTime &now, const QString &note);

} // namespace jxc
