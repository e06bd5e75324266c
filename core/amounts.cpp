/*
 * Turns typed or computed figures into checked decimals and words the refusal shown when one
 * breaks a limit. Typed text passes a shape test, then Decimal::parse and the digit limits of
 * figureFits; figureRefusal runs these in turn and reports the first that fails. An empty refusal
 * means the value is accepted. Nothing is kept between calls except compiled patterns.
 */
#include "core/amounts.h"

#include <QRegularExpression>

namespace jxc {

namespace {

bool inRange(int decimals)
{
    return decimals >= 0 && decimals <= Decimal::kScale;
}

// Sign, digits with grouping commas and one point, as Decimal::parse reads them.
bool numberShaped(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9,]*\\.?[0-9]*$"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return shape.match(text).hasMatch() && text.contains(digit);
}

} // namespace

int amountDecimals(Database &db)
{
    // Text that is no integer becomes 0, which means rounding to whole units.
    return db.scalar(QStringLiteral("SELECT cs_xsws FROM jxc_xtcs ORDER BY id LIMIT 1")).toString().toInt();
}

Decimal amountFromPrice(Decimal price, Decimal quantity, Decimal rate, int decimals)
{
    const Decimal amount = price * rate * quantity;
    // Rounds once, after both products; a number of decimals out of range leaves the amount
    // unrounded.
    return inRange(decimals) ? amount.round(decimals) : amount;
}

bool figureFits(Decimal value)
{
    // Twelve whole digits: below 10^18 millionths. The digits of a figure are those of its
    // millionths less the trailing zeros.
    std::uint64_t units = value.isNegative() ? std::uint64_t(-(value.units() + 1)) + 1 : std::uint64_t(value.units());
    if (units >= 1000000000000000000ULL)
        return false;
    // 1.50 is 1500000 millionths, stripped to 15, so two digits; 100 strips to 1 and counts as
    // one. The zero test keeps a zero value from looping forever.
    while (units != 0 && units % 10 == 0)
        units /= 10;
    int digits = 0;
    for (; units != 0; units /= 10)
        ++digits;
    static_assert(kFigureWholeDigits + Decimal::kScale == 18, "the whole digits below 10^18 millionths");
    return digits <= kFigureDigits;
}

bool parseFigure(const QString &text, Decimal *out)
{
    Decimal d;
    // On failure *out keeps its former value.
    if (!Decimal::parse(text, &d) || !figureFits(d))
        return false;
    *out = d;
    return true;
}

bool figureOutOfRange(const QString &text)
{
    const QString t = text.trimmed();
    Decimal ignored;
    // Text that is not number-shaped gives false here, so figureRefusal can report it separately.
    return numberShaped(t) && !parseFigure(t, &ignored);
}

QString decimalsRefusal(const QString &what, Decimal value, int decimals)
{
    if (!inRange(decimals) || value.round(decimals) == value)
        return {};
    return QStringLiteral("%1最多只能输入%2位小数，请重新输入！").arg(what).arg(decimals);
}

QString decimalsRefusal(const QString &what, const QString &typed, int decimals)
{
    const QString t = typed.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    qsizetype places = point < 0 ? 0 : t.size() - point - 1;
    // Trailing zeros are not counted: "1.2500" has four places, cut to two.
    while (places > 0 && t.at(point + places) == QLatin1Char('0'))
        --places;
    const int allowed = inRange(decimals) ? decimals : Decimal::kScale;
    if (places <= allowed)
        return {};
    return QStringLiteral("%1最多只能输入%2位小数，请重新输入！").arg(what).arg(allowed);
}

QString figureRefusal(const QString &what, const QString &text, const FigureRule &rule)
{
    const QString t = text.trimmed();
    // What is typed on the way to a figure ("-", ".") gets no tip; confirmed, it is no number.
    static const QRegularExpression start(QStringLiteral("^[+-]?\\.?$"));
    if (t.isEmpty() || (what.isEmpty() && start.match(t).hasMatch()))
        return {};
    QString reason;
    // The order matters: the range test comes last because it relies on the shape, and the length
    // counts sign, commas and point.
    if (!numberShaped(t))
        reason = what + QStringLiteral("不是数字");
    else if (!rule.negative && t.startsWith(QLatin1Char('-')))
        reason = what + QStringLiteral("不能为负数");
    else if (rule.maxLength > 0 && t.size() > rule.maxLength)
        reason = QStringLiteral("数值超出范围：%1最多只能输入%2个字符").arg(what).arg(rule.maxLength);
    else if (figureOutOfRange(t))
        reason = QStringLiteral("数值超出范围：%1最多只能输入%2位整数，连同小数最多%3位数字")
                     .arg(what)
                     .arg(kFigureWholeDigits)
                     .arg(kFigureDigits);
    else
        return {};
    return what.isEmpty() ? reason : reason + QStringLiteral("，请重新输入！");
}

} // namespace jxc
