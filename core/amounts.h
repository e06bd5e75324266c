#pragma once
// Amounts as the books keep them: an amount computed from a price (a line's
// price x quantity x discount rate) is rounded to the amount decimals of the
// settings (cs_xsws) when it is computed, so what a line stores, what its
// document totals, prints and exports and what the account ledger carries
// agree to the fen. And the rule of typed figures: a number typed with more
// decimals than its field allows is refused, never cut or rounded.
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

// Whether `text` is written as a number (sign, digits with grouping commas, one
// point) that is too large to keep: a figure out of range, not text.
bool figureOutOfRange(const QString &text);

} // namespace jxc
