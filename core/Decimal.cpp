#include "core/Decimal.h"

#include <algorithm>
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
    bool neg = (num < 0) != (den < 0);
    i128 n = num < 0 ? -num : num;
    i128 d = den < 0 ? -den : den;
    i128 q = n / d;
    i128 r = n % d;
    if (r * 2 >= d)
        ++q;
    return checked(neg ? -q : q);
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        return {};
    // Exact arithmetic on the scaled double, no text. A stored amount such as
    // 1.0000005 is really 1.000000499999...; the double stands for a decimal of
    // at most 15 significant digits, so a fraction that lies within that
    // precision of one half is the half it stands for and rounds away from zero.
    // 2^63 millionths: anything at or beyond it does not fit.
    if (!(std::fabs(v) < 9223372036854.775807))
        throw DecimalOverflow();
    // Whole part and fraction apart: both are exact, so large amounts keep their cents.
    const double whole = std::trunc(v);
    const double q = (v - whole) * double(kOne);
    const double f = std::floor(q);
    const double tolerance = std::min(std::fabs(v) * double(kOne) * 1e-15, 0.25);
    const i128 fraction = std::fabs(q - f - 0.5) <= tolerance ? i128(v < 0 ? f : f + 1) : i128(std::llround(q));
    const i128 units = i128(whole) * kOne + fraction;
    if (units > INT64_MAX || units < INT64_MIN)
        throw DecimalOverflow();
    return fromUnits(std::int64_t(units));
}

bool Decimal::parse(const QString &input, Decimal *out)
{
    QString text = input.trimmed();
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
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        anyDigit = true;
        int dgt = c.unicode() - '0';
        if (!inFrac) {
            whole = whole * 10 + dgt;
            if (whole > i128(INT64_MAX / kOne))
                return false;
        } else if (fracDigits < kScale) {
            frac = frac * 10 + dgt;
            ++fracDigits;
        } else if (fracDigits == kScale) {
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
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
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
    Decimal r = round(places);
    std::int64_t u = r.m_units;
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
    if (isWhole())
        return QVariant(qlonglong(m_units / kOne));
    return QVariant(toDouble());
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
        return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

Decimal::operator QVariant() const
{
    return QVariant::fromValue(*this);
}

Decimal operator*(Decimal a, Decimal b)
{
    return Decimal::fromUnits(divRound(i128(a.m_units) * b.m_units, Decimal::kOne));
}

Decimal operator/(Decimal a, Decimal b)
{
    return Decimal::fromUnits(divRound(i128(a.m_units) * Decimal::kOne, b.m_units));
}

} // namespace jxc
