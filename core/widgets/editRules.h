#pragma once
// Rules of text fields shared by the windows.
#include "core/amounts.h"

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
// The rule of typed figures, judged on the figure whole: the first field the
// operator typed into whose figure the field does not take (figureRefusal: no
// number, a minus where it takes none, longer than the field, beyond the
// largest figures kept) or that has more decimals than the field allows gets
// the refusal ("数量最多只能输入0位小数，请重新输入！", title "系统提示") and the
// focus, and the answer is false. A figure the window filled in itself is not
// checked: a plain field counts as typed while QLineEdit::isModified, an
// AmountEdit while AmountEdit::typed.
bool acceptTypedDecimals(QWidget *parent, const QList<TypedNumber> &fields);

// Makes `edit` a field of figures under `rule`. It takes every character typed
// or pasted, so a figure is never cut to another one (a refused keystroke
// followed by the rest taken, a paste cut at the field's width); while its text
// is no figure it takes, the reason shows as a tip at the field
// ("数值超出范围：最多只能输入12位整数，连同小数最多15位数字"), and
// acceptTypedDecimals refuses the figure whole. A figure the window sets with
// setText is shown whole, whatever its length.
void figureField(QLineEdit *edit, const FigureRule &rule = {});
// Changes the length in characters of a figure field's figure (0: none of its own);
// never set a QLineEdit length on a figure field, which would cut what is typed.
void setFigureLength(QLineEdit *edit, int maxLength);

// The field refuses, as they are typed or pasted, the characters
// ! " # $ % & ' , ? and @.
void refuseSpecialChars(QLineEdit *edit);

// The window's line edits with a width never keep half a character: a text
// cut at the width inside an emoji (surrogate pair) loses the dangling half.
void keepWholeCharacters(QWidget *window);

// The window's date fields (year, month and day) take a date typed whole
// ("2026-12-31", "2026/12/31", "20261231") with its year, month and day
// wherever the caret stands: typing starts at the section under the caret
// (the year when the whole text is selected), and a run of digits too long for
// a month or a day is a whole date from the year. A separator typed after a
// section filled itself is not taken as a step on. A date that does not exist
// ("2025-02-30", a month 13) is refused with a message and the field keeps the
// date it had before the typing.
void takeWholeTypedDates(QWidget *window);

} // namespace jxc
