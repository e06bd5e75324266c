#pragma once
// Text fields whose typed text becomes a search key or a stored name refuse the
// characters ! " # $ % & ' , ? and @ as they are typed.
class QLineEdit;
class QString;

namespace jxc {

// The characters such a field refuses.
const QString &refusedKeyChars();
// Makes the field refuse them: a key press or a paste that would put one in is ignored.
void refuseKeyChars(QLineEdit *edit);

} // namespace jxc
