/*
 * Does decimal arithmetic on signed 64-bit counts of millionths and converts them from and to
 * doubles, text and QVariants. Sums, products and quotients are worked out in 128 bits and
 * narrowed through checked(), which throws DecimalOverflow instead of wrapping. Decimal digits are
 * dropped with halves going away from zero, so a value and its negative round alike. DecimalSum
 * holds its total in 128 bits, so it may pass the 64-bit range and is only tested when toDecimal()
 * narrows it. Text that does not parse and non-finite doubles read as zero.
 */
#include "core/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace jxc {

DecimalOverflow::DecimalOverflow()
    : std::overflow_error("数值超出范围：金额或数量的计算结果超过了可以保存的最大值")
{
}

namespace {
using i128 = __int128;

std::int64_t checked(i128 v)
{
    if (v > i128(INT64_MAX) || v < i128(INT64_MIN))
        throw DecimalOverflow();
    return std::int64_t(v);
}

// Divides with rounding halves away from zero.
std::int64_t divRound(i128 num, i128 den)
{
    if (den == 0)
        throw std::domain_error("division by zero");
    // Works on magnitudes because C++ division truncates toward zero: -5 / 2 gives q = 2 and r =
    // 1, 1 * 2 >= 2 lifts q to 3, and the sign makes it -3.
    bool neg = (num < 0) != (den < 0);
    i128 n = num < 0 ? -num : num;
    i128 d = den < 0 ? -den : den;
    i128 q = n / d;
    i128 r = n % d;
    if (r * 2 >= d)
        ++q;
    return checked(neg ? -q : q);
}

// Holds for n up to 18, as 10^19 no longer fits 64 bits; zero or a negative n gives 1.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Below 2^33 neighbouring doubles lie less than a millionth apart, so each value of six
// decimals there has a double of its own, which reads back as it.
constexpr double kSixDecimalsExact = 8589934592.0;
constexpr std::int64_t kSixDecimalsExactUnits = std::int64_t(8589934592) * Decimal::kOne;
// Millionths a double holds as whole numbers.
constexpr std::int64_t kWholeInDouble = std::int64_t(1) << 53;

// The millionths of a plain decimal text ("-123.4567891"), halves away from zero.
i128 unitsOfText(const char *p, const char *end)
{
    // Expects digits and at most one point, as to_chars writes them; nothing is validated here.
    // "-123.4567891" gathers 123456789, the seventh decimal 1 adds nothing, and the result is
    // -123456789.
    const bool neg = p != end && *p == '-';
    if (neg)
        ++p;
    i128 units = 0;
    for (; p != end && *p != '.'; ++p)
        units = units * 10 + (*p - '0');
    if (p != end)
        ++p;
    int decimals = 0;
    for (; p != end && decimals < Decimal::kScale; ++p, ++decimals)
        units = units * 10 + (*p - '0');
    for (int d = decimals; d < Decimal::kScale; ++d)
        units *= 10;
    // The first dropped digit alone settles the rounding, since a half or more always starts with
    // 5 or higher.
    if (p != end && *p >= '5')
        ++units;
    return neg ? -units : units;
}
} // namespace

Decimal Decimal::fromDouble(double v)
{
    // Must come before the range test, which would otherwise throw for NaN and the infinities
    // instead of giving zero.
    if (!std::isfinite(v))
        return {};
    // 2^63 millionths: anything at or beyond it does not fit.
    if (!(std::fabs(v) < 9223372036854.775807))
        throw DecimalOverflow();
    // Most doubles read lie within a fifth of a millionth of a millionth (what the books
    // store): below 2^33 that millionth is the shortest decimal's, so no text is needed.
    // Whole part and fraction apart: both are exact.
    if (std::fabs(v) < kSixDecimalsExact) {
        // 0.1 + 0.2 arrives as 0.30000000000000004: q is a hair above 300000, r is 300000 and is
        // taken. For 1.0000005 q lies near a half, so the text below decides: its seventh decimal
        // 5 rounds up to 1000001 units.
        const double whole = std::trunc(v);
        const double q = (v - whole) * double(kOne);
        const double r = std::nearbyint(q);
        if (std::fabs(q - r) < 0.2)
            return fromUnits(std::int64_t(whole) * kOne + std::int64_t(r));
    }
    // The shortest decimal that gives back the double, in plain digits (no exponent).
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (ec != std::errc())
        return {}; // only a value far below a millionth has more digits
    return fromUnits(checked(unitsOfText(text, end)));
}

double Decimal::toDouble() const
{
    // One rounding of the exact quotient: the nearest double.
    if (m_units >= -kWholeInDouble && m_units <= kWholeInDouble)
        return double(m_units) / double(kOne);
    // Beyond, the units are no double themselves: the nearest double of the decimal text.
    char text[32];
    const bool neg = m_units < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing; its magnitude 2^63
    // fits only the unsigned type.
    const std::uint64_t a = neg ? std::uint64_t(-(m_units + 1)) + 1 : std::uint64_t(m_units);
    char *p = text;
    if (neg)
        *p++ = '-';
    p = std::to_chars(p, text + sizeof text, a / std::uint64_t(kOne)).ptr;
    *p++ = '.';
    const std::uint64_t frac = a % std::uint64_t(kOne);
    // Writes six digits with their leading zeros: a remainder of 4500 must become "004500", not
    // "4500".
    for (std::uint64_t step = std::uint64_t(kOne) / 10; step > 0; step /= 10)
        *p++ = char('0' + frac / step % 10);
    double d = 0;
    std::from_chars(text, p, d);
    return d;
}

bool Decimal::isStoredExactly() const
{
    // Whole values pass at any size because toVariant() stores them as integers, not doubles.
    if (isWhole() || (m_units > -kSixDecimalsExactUnits && m_units < kSixDecimalsExactUnits))
        return true;
    try {
        return fromDouble(toDouble()) == *this;
    } catch (const DecimalOverflow &) {
        return false; // the nearest double of the largest values lies beyond the range
    }
}

double Decimal::toStoredDouble() const
{
    // Refuses a value rather than storing a neighbour of it: 8589934592.000001 has its nearest
    // double at about .0000019, which reads back as .000002.
    if (!isStoredExactly())
        throw DecimalOverflow();
    return toDouble();
}

// On false, *out is left untouched; fromString() relies on this to return its default value for
// text that does not parse.
bool Decimal::parse(const QString &input, Decimal *out)
{
    QString text = input.trimmed();
    // Commas are dropped wherever they stand, so "1,234.5" reads as 1234.5 and grouping is not
    // checked.
    text.remove(QLatin1Char(','));
    if (text.isEmpty())
        return false;
    int i = 0;
    bool neg = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        neg = text[0] == QLatin1Char('-');
        ++i;
    }
    i128 whole = 0;
    i128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool inFrac = false;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('.')) {
            if (inFrac)
                return false;
            inFrac = true;
            continue;
        }
        // isDigit() also accepts digits of other scripts, whose codes would spoil the subtraction
        // of '0' below.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        anyDigit = true;
        int dgt = c.unicode() - '0';
        if (!inFrac) {
            whole = whole * 10 + dgt;
            // Tested at each digit, so a very long text is refused before the 128-bit value could
            // overflow.
            if (whole > i128(INT64_MAX / kOne))
                return false;
        } else if (fracDigits < kScale) {
            frac = frac * 10 + dgt;
            ++fracDigits;
        } else if (fracDigits == kScale) {
            // Only the seventh decimal rounds; later ones are still checked to be digits but
            // change nothing. "0.12345678" keeps 123456, and the 7 makes it 123457.
            roundUp = dgt >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit)
        return false;
    while (fracDigits < kScale) {
        frac *= 10;
        ++fracDigits;
    }
    i128 units = whole * kOne + frac + (roundUp ? 1 : 0);
    if (units > i128(INT64_MAX))
        return false; // the decimals (or their rounding) take it beyond the range
    *out = fromUnits(std::int64_t(neg ? -units : units));
    return true;
}

Decimal Decimal::fromString(const QString &text)
{
    Decimal d;
    parse(text, &d);
    return d;
}

Decimal Decimal::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // The two own types get their metatype ids at run time, so they are compared here and cannot
    // be case labels below.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.metaType() == QMetaType::fromType<DecimalSum>())
        return v.value<DecimalSum>().toDecimal();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Decimal((long long)v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        return fromString(v.toString());
    }
}

QString Decimal::textOfDouble(double v)
{
    // The same limit at which fromDouble() throws; larger values and non-finite ones are printed
    // by Qt instead.
    if (std::isfinite(v) && std::fabs(v) < 9223372036854.775807)
        return fromDouble(v).toString();
    return QString::number(v, 'g', 15);
}

Decimal Decimal::operator-() const
{
    return fromUnits(checked(-i128(m_units)));
}

Decimal &Decimal::operator+=(Decimal o)
{
    m_units = checked(i128(m_units) + o.m_units);
    return *this;
}

Decimal &Decimal::operator-=(Decimal o)
{
    m_units = checked(i128(m_units) - o.m_units);
    return *this;
}

Decimal Decimal::round(int places) const
{
    if (places >= kScale)
        return *this;
    // Negative places round to tens, hundreds and so on: 1250 at -2 has a step of 10^8 units, 12.5
    // steps become 13, giving 1300. The step fits 64 bits down to -12 places.
    std::int64_t step = places >= 0 ? pow10(kScale - places) : pow10(kScale) * pow10(-places);
    return fromUnits(checked(i128(divRound(m_units, step)) * step));
}

QString Decimal::toString() const
{
    QString s = toString(kScale);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Decimal::toString(int places) const
{
    places = std::clamp(places, 0, kScale);
    // Rounding comes first, so the division below cuts off only zeros. 1.005 at two places becomes
    // 1010000 units; the fraction 10000 / 10000 is 1, padded to "01", giving "1.01".
    Decimal r = round(places);
    std::int64_t u = r.m_units;
    // The sign is taken after rounding, so -0.001 at two places prints "0.00" without a minus.
    bool neg = u < 0;
    std::uint64_t a = neg ? std::uint64_t(-(u + 1)) + 1 : std::uint64_t(u);
    std::uint64_t whole = a / kOne;
    std::uint64_t frac = a % kOne;
    QString s = QString::number(whole);
    if (places > 0) {
        std::uint64_t f = frac / std::uint64_t(pow10(kScale - places));
        s += QLatin1Char('.') + QString::number(f).rightJustified(places, QLatin1Char('0'));
    }
    if (neg && u != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QVariant Decimal::toVariant() const
{
    // A whole value becomes an integer and any other a real; toStoredDouble() throws when the real
    // would not read back as the same millionths.
    if (isWhole())
        return QVariant(qlonglong(m_units / kOne));
    return QVariant(toStoredDouble());
}

bool isNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        // Booleans and numeric text do not count as numbers here, although fromVariant() converts
        // both.
        return v.metaType() == QMetaType::fromType<Decimal>() || v.metaType() == QMetaType::fromType<DecimalSum>();
    }
}

__int128 DecimalSum::roundedUnits(int places) const
{
    places = std::clamp(places, 0, Decimal::kScale);
    const i128 step = pow10(Decimal::kScale - places);
    // Rounds as divRound() does but stays in 128 bits, so a total beyond Decimal's range can still
    // be rounded and printed.
    const i128 magnitude = m_units < 0 ? -m_units : m_units;
    i128 q = magnitude / step;
    if (magnitude % step * 2 >= step)
        ++q;
    return (m_units < 0 ? -q : q) * step;
}

bool DecimalSum::fitsDecimal() const
{
    // Tells beforehand whether toDecimal() will throw.
    return m_units <= i128(INT64_MAX) && m_units >= i128(INT64_MIN);
}

Decimal DecimalSum::toDecimal() const
{
    return Decimal::fromUnits(checked(m_units));
}

double DecimalSum::toDouble() const
{
    // Whole and fraction apart, so that the whole part rounds once.
    const i128 whole = m_units / Decimal::kOne;
    // The remainder carries the sign of the total: -1.5 splits into -1 and -500000, which add up
    // again to -1.5.
    const i128 fraction = m_units % Decimal::kOne;
    return double(whole) + double(fraction) / double(Decimal::kOne);
}

QString DecimalSum::toString(int places) const
{
    places = std::clamp(places, 0, Decimal::kScale);
    const i128 u = roundedUnits(places);
    unsigned __int128 a = u < 0 ? (unsigned __int128)(-(u + 1)) + 1 : (unsigned __int128)u;
    unsigned __int128 whole = a / Decimal::kOne;
    const std::uint64_t frac = std::uint64_t(a % Decimal::kOne);
    char digits[48];
    int n = 0;
    // Digits come out lowest first and are reversed below; the loop runs at least once so that
    // zero prints "0".
    do {
        digits[n++] = char('0' + int(whole % 10));
        whole /= 10;
    } while (whole > 0);
    QString s;
    if (u < 0)
        s += QLatin1Char('-');
    while (n > 0)
        s += QLatin1Char(digits[--n]);
    if (places > 0) {
        const std::uint64_t f = frac / std::uint64_t(pow10(Decimal::kScale - places));
        s += QLatin1Char('.') + QString::number(f).rightJustified(places, QLatin1Char('0'));
    }
    return s;
}

QString DecimalSum::toString() const
{
    QString s = toString(Decimal::kScale);
    // Needs no test for a point, because six decimals are always printed and trimming stops at it:
    // "100.000000" becomes "100." and then "100".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

Decimal::operator QVariant() const
{
    // Wraps the Decimal itself, keeping its exact units, where toVariant() gives a plain integer
    // or real.
    return QVariant::fromValue(*this);
}

Decimal operator*(Decimal a, Decimal b)
{
    // The raw product counts the scale twice, so one kOne is divided out: 1.5 * 0.000001 is
    // 1500000 / 1000000 = 1.5 units, rounded to 2.
    return Decimal::fromUnits(divRound(i128(a.m_units) * b.m_units, Decimal::kOne));
}

Decimal operator/(Decimal a, Decimal b)
{
    // Scaling up before dividing keeps the six decimals: 1 / 3 gives 333333 units. A zero divisor
    // throws std::domain_error from divRound().
    return Decimal::fromUnits(divRound(i128(a.m_units) * Decimal::kOne, b.m_units));
}

} // namespace jxc
