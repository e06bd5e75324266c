#pragma once
// Fixed-point amount and quantity: a 64-bit count of millionths, matching the
// NUMERIC(19,6) columns of the account set. All stored or compared money and
// quantity arithmetic goes through this type; rounding goes halves away from zero.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace jxc {

// A result that a Decimal cannot hold (beyond about ±9.2 trillion): the
// arithmetic refuses it instead of wrapping round to a wrong figure.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow();
};

class Decimal {
public:
    static constexpr int kScale = 6;
    static constexpr std::int64_t kOne = 1000000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_units(std::int64_t(v) * kOne) {}
    // Throws DecimalOverflow for a whole number beyond the range.
    constexpr Decimal(long long v) : m_units(checkedWhole(v)) {}

    static constexpr Decimal fromUnits(std::int64_t units) { Decimal d; d.m_units = units; return d; }
    // The figure a double stands for: the shortest decimal that gives back the same
    // double, to the millionth (halves away from zero). So the double a value was
    // stored as reads back as that value (see isStoredExactly), however large:
    // 1234567890123.4 is stored as 1234567890123.39990234375 and read as 1234567890123.4.
    // DecimalOverflow beyond the range; not a number gives 0.
    static Decimal fromDouble(double v);
    // Parses "12", "-1.5", "0.000001", "1,234.5"; more than six decimals round.
    // Returns false (and leaves *out alone) for text that is not a number or is
    // beyond the range.
    static bool parse(const QString &text, Decimal *out);
    // Parse or zero: empty and malformed text give 0, as the windows treat an empty amount.
    static Decimal fromString(const QString &text);
    // Integers, doubles, numeric text and Decimal in a QVariant; null gives 0.
    static Decimal fromVariant(const QVariant &v);
    // The text of a figure read as a double: the figure it stands for (fromDouble,
    // toString), so 8589934591.999999 shows whole; beyond the range 15 significant digits.
    static QString textOfDouble(double v);

    constexpr std::int64_t units() const { return m_units; }
    // The double nearest to the value.
    double toDouble() const;
    // Whether the database gives the value back as it is: a whole value is stored
    // as an integer, any other as its nearest double, which reads back as it when
    // the value has at most fifteen digits, and always below 8,589,934,592 (2^33,
    // where doubles lie closer than a millionth apart). A value of six decimals
    // beyond that, such as 12345678901.123457, would come back another figure.
    bool isStoredExactly() const;
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    bool isWhole() const { return m_units % kOne == 0; }
    // Whole part (truncated toward zero).
    std::int64_t toInt64() const { return m_units / kOne; }

    // Halves away from zero to `places` decimals (0..6); negative places round to tens etc.
    Decimal round(int places) const;
    Decimal abs() const { return m_units < 0 ? -*this : *this; }

    // Shortest text: "2", "1.5", "-0.000001" (as the database shows a NUMERIC value).
    QString toString() const;
    // Exactly `places` decimals after rounding: toString(2) of 1.005 is "1.01".
    QString toString(int places) const;
    // For binding: a whole value as an integer, any other as its nearest double.
    // DecimalOverflow for a value that would not read back as it is (isStoredExactly):
    // the books never keep a figure other than the one computed.
    QVariant toVariant() const;
    // The double a value that is not whole is stored as; DecimalOverflow as toVariant.
    double toStoredDouble() const;
    // A Decimal stands wherever a bound value is expected.
    operator QVariant() const;

    // Every operation throws DecimalOverflow when its result is beyond the range.
    Decimal operator-() const;
    Decimal &operator+=(Decimal o);
    Decimal &operator-=(Decimal o);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    // Product and quotient round to the nearest millionth, halves away from zero.
    friend Decimal operator*(Decimal a, Decimal b);
    // Division by zero throws std::domain_error.
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal &operator*=(Decimal o) { return *this = *this * o; }
    Decimal &operator/=(Decimal o) { return *this = *this / o; }

    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) { return a.m_units <=> b.m_units; }

private:
    static constexpr std::int64_t checkedWhole(long long v)
    {
        if (v > INT64_MAX / kOne || v < INT64_MIN / kOne)
            throw DecimalOverflow();
        return std::int64_t(v) * kOne;
    }
    std::int64_t m_units = 0;
};

// A total of many figures, kept in 128 bits: a sum that a list or a print shows
// cannot overflow, however many rows it adds. It becomes a Decimal again only
// where the total is stored or computed with.
class DecimalSum {
public:
    DecimalSum() = default;
    DecimalSum(Decimal d) : m_units(d.units()) {}
    DecimalSum &operator+=(Decimal d)
    {
        m_units += d.units();
        return *this;
    }
    __int128 units() const { return m_units; }
    // Millionths rounded halves away from zero to `places` decimals (0..6).
    __int128 roundedUnits(int places) const;
    bool fitsDecimal() const;
    // DecimalOverflow when the total is beyond what a Decimal holds.
    Decimal toDecimal() const;
    double toDouble() const;
    // Shortest text, as Decimal::toString().
    QString toString() const;
    // Exactly `places` decimals after rounding.
    QString toString(int places) const;
    friend bool operator==(DecimalSum a, DecimalSum b) { return a.m_units == b.m_units; }

private:
    __int128 m_units = 0;
};

// True for the numeric values a cell or a bound value can hold: integers,
// doubles, Decimal and DecimalSum (not numeric text).
bool isNumeric(const QVariant &v);

} // namespace jxc

Q_DECLARE_METATYPE(jxc::Decimal)
Q_DECLARE_METATYPE(jxc::DecimalSum)
