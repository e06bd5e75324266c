#pragma once
// Rules of text fields shared by the windows.
class QLineEdit;
class QWidget;

namespace jxc {

// The field refuses, as they are typed or pasted, the characters
// ! " # $ % & ' , ? and @.
void refuseSpecialChars(QLineEdit *edit);

// The window's line edits with a width never keep half a character: a text
// cut at the width inside an emoji (surrogate pair) loses the dangling half.
void keepWholeCharacters(QWidget *window);

} // namespace jxc
