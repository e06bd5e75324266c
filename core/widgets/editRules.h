#pragma once
// Rules of text fields shared by the windows.
class QLineEdit;

namespace jxc {

// The field refuses, as they are typed or pasted, the characters
// ! " # $ % & ' , ? and @.
void refuseSpecialChars(QLineEdit *edit);

} // namespace jxc
