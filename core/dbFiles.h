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

// Removes what a write that was cut off (its copy ended, killed or crashed) left in `folder`:
// ".part" files with their journals. `pattern` narrows the ".part" files (e.g. "*.DAT.part"
// in a backup folder shared with other files); empty: every "*.part", and also every journal
// whose database file is gone (a folder of database files only). A file another copy is
// writing now (held: holdNewFile) stays, and its journal with it.
void removeLeftoverFiles(const QString &folder, const QString &pattern = QString());

} // namespace jxc

namespace jxc {

// "帐套正被其他操作员使用，请稍后再试。": the set is open in another copy of the program.
QString setInUseMessage();

// The use of an account-set file by the copies of the program. Every copy that has a set open
// shares its file; deleting the set or restoring over it needs the file alone, and is refused
// while anyone else shares it (another copy, or another holder in this one). The hold is an
// open-file-description lock on the file's first byte: the system drops it when the holder
// closes it or its process ends, a crash included, and it stays clear of the engine's own
// locks. One holder holds one file at a time. Ending a hold closes a descriptor of the file,
// which drops the engine's own locks of this process on it: a hold ends only when no
// connection of this process is in a transaction on that file.
class FileUse {
public:
    FileUse() = default;
    ~FileUse();
    FileUse(const FileUse &) = delete;
    FileUse &operator=(const FileUse &) = delete;

    // Shares `file` with the other copies (a sole hold of it becomes a shared one; a hold of
    // another file ends). Empty text, or setInUseMessage() while someone holds it alone. A
    // file that cannot be opened is not held and gives empty text: opening the database
    // says why it cannot be used.
    QString share(const QString &file);
    // Holds `file` alone (this holder's share of it becomes sole use). Empty text;
    // setInUseMessage() while anyone else shares it, the hold then as it was; or why the file
    // cannot be opened. A missing file gives empty text and no hold: there is nothing to use.
    QString takeAlone(const QString &file);
    // Whether the hold is on the file now at `file` (not on one deleted or replaced since).
    bool holds(const QString &file) const;
    void release();

private:
    QString lock(const QString &file, bool alone);
    int m_fd = -1;
    QString m_file;
};

// Why `file` cannot be held alone now (see FileUse::takeAlone), or empty text; nothing stays held.
QString fileUseRefusal(const QString &file);

} // namespace jxc

namespace jxc {

// Makes `file` anew, empty and private, to be written under this temporary name, and holds it
// alone in `hold` until the writer is done (the hold ends with `hold`, after the file has
// been renamed into place). What a writer that ended left under the name goes first. Empty
// text, or why the file cannot be made (another copy is writing a file of that name now).
QString holdNewFile(FileUse &hold, const QString &file);

// Removes `file` and its journal unless a copy is writing it (holdNewFile); returns whether
// the file is gone.
bool removeUnlessHeld(const QString &file);

} // namespace jxc
