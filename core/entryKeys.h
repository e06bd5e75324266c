#pragma once
// Entries being made: the lines a document window enters before it saves them,
// and the picks of a goods picker or the rows a line import stages, belong to
// that one window. They are kept under an entry key: "~", the key of the copy
// of the program that made them, "-" and a counter of that copy. A key never
// looks like a document number (those begin with their member's letters), so
// no query by document number sees an entry's lines, and no two windows, in
// one copy or in two copies under one operator's name, share an entry.
//
// A copy holds a lock of its own on the account set for as long as it runs
// (a byte of the file "<set>.copies" locked with the system's record locks,
// which the system lets go when the process ends, however it ends). An entry
// whose copy no longer holds its lock was left by a copy that ended, and its
// operator may take it up again.
#include "core/Database.h"

#include <QString>

namespace jxc {

// A new entry key of this copy on the set of `db` (the copy's lock is taken on
// first use).
QString newEntryKey(Database &db);
// Whether `number` is an entry key rather than a document number.
bool isEntryKey(const QString &number);
// Whether `key` is an entry key this copy of the program made (so it is live).
bool isOwnEntryKey(const QString &key);
// Whether the copy that made entry key `key` still runs on the set of `db`
// (this copy's keys: always).
bool entryKeyIsLive(Database &db, const QString &key);
// The pattern that matches every entry key in LIKE.
inline constexpr const char *kEntryKeyLike = "~%";

// Only an entry takes entry lines: the refusal of a number that is no entry
// key where lines are added, changed or replaced.
QString notAnEntryRefusal(const QString &number);
// Throws DbError with notAnEntryRefusal's text unless `number` is an entry key.
void requireEntry(const QString &number);

// At start-up: the scratch list's rows (a goods picker's picks, a line
// import's staged rows) that copies which ended left behind are deleted, in
// one transaction, except those of an entry whose lines are still kept (they
// come back with its lines, to its operator). Returns the rows deleted.
int tidyLeftScratch(Database &db);

// The entry key a window keeps: made on first use, and anew when the window
// works on another set.
class KeptEntryKey {
public:
    const QString &of(Database &db)
    {
        if (m_key.isEmpty() || m_set != db.path()) {
            m_key = newEntryKey(db);
            m_set = db.path();
        }
        return m_key;
    }

private:
    QString m_key;
    QString m_set;
};

} // namespace jxc
