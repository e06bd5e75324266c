#pragma once
// The logged-in operator's password: checking it (screen lock) and changing it.
// Passwords follow the operator password rule of core/Comm.h.
#include "core/Database.h"

#include <QString>

namespace jxc {

// Whether the entry (trimmed, sanitized) verifies against the stored password
// of operator `czyName`; false when there is no such operator.
bool operatorPasswordOk(Database &db, const QString &czyName, const QString &entry);

enum class PasswordChange {
    Changed,      // the new password is stored
    Mismatch,     // the trimmed new password and confirmation differ
    WrongCurrent, // the current password does not verify
};

// Changes the password of operator `czyName`: the trimmed new password must
// equal the trimmed confirmation and the current password must verify; the new
// one is then stored in the protected form. Nothing changes otherwise.
PasswordChange changeOperatorPassword(Database &db, const QString &czyName, const QString &currentEntry,
                                      const QString &newEntry, const QString &confirmEntry);

} // namespace jxc
