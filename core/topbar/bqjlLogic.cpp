/*
 * Reads and writes the note file, finds words in the note and puts the time before it, all without
 * widgets. File failures surface as DbError carrying the path and the system's reason. A search
 * goes from findInNote to findWholeWord, which asks joined about the characters on both edges of
 * each candidate.
 */
#include "core/topbar/bqjlLogic.h"

#include "core/Database.h"
#include "core/appPaths.h"

#include <QFile>
#include <QSaveFile>

namespace jxc {

namespace {

bool isIdeograph(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// Whether the characters a and b belong to one word.
bool joined(QChar a, QChar b)
{
    const auto wordChar = [](QChar c) { return (c.isLetterOrNumber() || c == QLatin1Char('_')) && !isIdeograph(c); };
    return wordChar(a) && wordChar(b);
}

} // namespace

QString noteFile()
{
    return AppPaths::path(QStringLiteral("note.rtf"));
}

std::optional<QList<rtf::Run>> loadNote(const QString &path, const rtf::CharFormat &base)
{
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取便签文件 %1：%2").arg(path, f.errorString()));
    return rtf::read(f.readAll(), base);
}

void saveNote(const QString &path, const QList<rtf::Run> &note)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf::write(note)) < 0 || !f.commit())
        throw DbError(QStringLiteral("无法保存便签文件 %1：%2").arg(path, f.errorString()));
    // Runs after commit, because commit is what puts the newly written file at `path`.
    makePrivateFile(path);
}

int findWholeWord(const QString &text, const QString &word, int from)
{
    if (word.isEmpty())
        return -1;
    // Moves on by one character after a refused candidate, so overlapping ones are tried too. In
    // "concat cat", "cat" at 3 is refused because "n" joins "c"; the one at 7 is returned.
    for (qsizetype at = text.indexOf(word, qMax(0, from), Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + word.size();
        const bool startFree = at == 0 || !joined(text.at(at - 1), word.front());
        const bool endFree = end == text.size() || !joined(word.back(), text.at(end));
        if (startFree && endFree)
            return int(at);
    }
    return -1;
}

int findInNote(const QString &note, const QString &entry)
{
    return findWholeWord(note, entry.trimmed(), 1);
}

QString stampNote(const QDateTime &now, const QString &note)
{
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + note;
}

} // namespace jxc
