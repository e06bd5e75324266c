#pragma once
// Amounts as the books keep them: an amount computed from a price (a line's
// price x quantity x discount rate) is rounded to the amount decimals of the
// settings (cs_xsws) when it is computed, so what a line stores, what its
// document totals, prints and exports and what the account ledger carries
// agree to the fen. And the rules of typed and imported figures: a number typed
// with more decimals than its field allows is refused, never cut or rounded, and
// a figure beyond the largest the books keep exactly is refused whole.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QString>

namespace jxc {

// The amount decimals of the account set: cs_xsws of its parameter row, read
// as the login state reads it (0 for an empty value).
int amountDecimals(Database &db);

// price x quantity x rate rounded to `decimals` (0..6) halves away from zero;
// with `decimals` outside 0..6 the amount keeps the six stored decimals.
Decimal amountFromPrice(Decimal price, Decimal quantity, Decimal rate, int decimals);
inline Decimal amountFromPrice(Decimal price, Decimal quantity, int decimals)
{
    return amountFromPrice(price, quantity, 1, decimals);
}

// The refusal of a number typed into field `what` ("数量", "金额") with more
// decimals than `decimals` allows: "数量最多只能输入2位小数，请重新输入！".
// Empty text when the value has no more (trailing zeros do not count), or when
// `decimals` is outside 0..6 (the field takes the six stored decimals).
QString decimalsRefusal(const QString &what, Decimal value, int decimals);
// The same for a figure as typed, before it is rounded to the six decimals kept:
// with `decimals` outside 0..6 a seventh decimal is refused too.
QString decimalsRefusal(const QString &what, const QString &typed, int decimals);

// The largest figures typed or imported: twelve whole digits and fifteen digits
// in all, so 999,999,999,999.99 with two decimals and 999,999,999.999999 with
// six. Every such figure is kept and read back as it is (Decimal::isStoredExactly).
constexpr int kFigureWholeDigits = 12;
constexpr int kFigureDigits = 15;

// Whether a figure typed or imported is within those limits.
bool figureFits(Decimal value);
// Decimal::parse for a figure typed or imported: false also for a number beyond the limits.
bool parseFigure(const QString &text, Decimal *out);
// Whether `text` is written as a number (sign, digits with grouping commas, one
// point) beyond the limits: a figure out of range, not text.
bool figureOutOfRange(const QString &text);

// What a figure field takes besides the limits: a leading minus or not, and its
// length in characters (0: no length of its own).
struct FigureRule {
    bool negative = true;
    int maxLength = 0;
};
// The refusal of the figure typed into field `what`, judged whole: text that is
// no number ("单价不是数字，请重新输入！"), a minus where the field takes none
// ("数量不能为负数，请重新输入！"), a figure longer than the field
// ("数值超出范围：数量最多只能输入9个字符，请重新输入！") or beyond the limits
// ("数值超出范围：应付金额最多只能输入12位整数，连同小数最多15位数字，请重新输入！").
// Empty text for a figure the field takes and for empty text (which the windows
// read as 0). With `what` empty it is the tip shown at the field: the reason alone.
QString figureRefusal(const QString &what, const QString &text, const FigureRule &rule);

} // namespace jxc
