/*
 * Apart from the fixed pattern, each setting is read from loginState() at the moment of the call
 * and turned into a pattern for an edit, a grid column, a footer or a single text. A decimal count
 * without a pattern leaves edits and column cells as they were, while footers and texts are still
 * produced, just without a pattern.
 */
#include "core/widgets/displayFormats.h"

#include "core/Comm.h"

namespace jxc {

namespace {

bool inRange(int n)
{
    // Both ends belong to the range: 0 means whole numbers, kScale the most decimals an edit is
    // given here.
    return n >= 0 && n <= Decimal::kScale;
}

CellFormatter formatter(const QString &pattern)
{
    if (pattern.isNull())
        return {};
    // The pattern is captured by value because the formatter outlives this call and its argument.
    return [pattern](const QVariant &v) { return formatNumber(Decimal::fromVariant(v), pattern); };
}

QString cellText(const QVariant &value, const QString &pattern)
{
    if (pattern.isNull())
        return Decimal::fromVariant(value).toString();
    return formatNumber(Decimal::fromVariant(value), pattern);
}

} // namespace

void setEditJeFormat(AmountEdit *edit)
{
    if (const int n = loginState().jeDecimals; inRange(n)) {
        edit->setKind(AmountEdit::Kind::Amount);
        edit->setDecimals(n);
    }
}

void setEditSlFormat(AmountEdit *edit)
{
    if (const int n = loginState().slDecimals; inRange(n)) {
        edit->setKind(AmountEdit::Kind::Quantity);
        edit->setDecimals(n);
    }
}

void setColumnJeFormat(ListGrid *grid, const QString &field)
{
    // The test is on the pattern, not on inRange: jeDisplayFormat answers null for decimals it has
    // no format for.
    if (const QString pattern = jeDisplayFormat(loginState().jeDecimals); !pattern.isNull())
        grid->setNumberFormat(field, pattern);
}

void setColumnSlFormat(ListGrid *grid, const QString &field)
{
    if (const QString pattern = slDisplayFormat(loginState().slDecimals); !pattern.isNull())
        grid->setNumberFormat(field, pattern);
}

void setColumnFixedFormat(ListGrid *grid, const QString &field, const QString &pattern)
{
    grid->setNumberFormat(field, pattern);
}

void setColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix)
{
    grid->setFooterSum(field, formatter(jeSumFormat(loginState().jeDecimals)), prefix);
}

void setColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix)
{
    grid->setFooterSum(field, formatter(slSumFormat(loginState().slDecimals)), prefix);
}

QString jeText(const QVariant &value)
{
    return cellText(value, jeDisplayFormat(loginState().jeDecimals));
}

QString slText(const QVariant &value)
{
    return cellText(value, slDisplayFormat(loginState().slDecimals));
}

} // namespace jxc
