#pragma once
// Rules of text fields shared by the windows.
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace jxc {

// A number field and what its figure may hold: `what` names it in the
// refusal ("数量"), `decimals` is the decimals of the settings it follows
// (an AmountEdit follows its own decimals).
struct TypedNumber {
    QLineEdit *edit;
    QString what;
    int decimals = -1;
};
// The rule of typed figures: the first field the operator typed into whose
// figure has more decimals than the field allows gets the refusal
// ("数量最多只能输入0位小数，请重新输入！", title "系统提示") and the focus, and
// the answer is false. A figure the window filled in itself is not checked: a
// plain field counts as typed while QLineEdit::isModified, an AmountEdit
// while AmountEdit::typed.
bool acceptTypedDecimals(QWidget *parent, const QList<TypedNumber> &fields);

// The field refuses, as they are typed or pasted, the characters
// ! " # $ % & ' , ? and @.
void refuseSpecialChars(QLineEdit *edit);

// The window's line edits with a width never keep half a character: a text
// cut at the width inside an emoji (surrogate pair) loses the dangling half.
void keepWholeCharacters(QWidget *window);

// The window's date fields take a date typed whole over their selected text
// ("2026-12-31", "2026/12/31", "20261231"): the typing starts at the year, and
// a separator typed after a section filled itself is not taken as a step on.
void takeWholeTypedDates(QWidget *window);

} // namespace jxc
