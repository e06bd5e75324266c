/*
 * Checks that decimal amounts, held as a 64-bit count of millionths, stay exact or are refused
 * when read, calculated, rounded, totalled or turned into database values. Most cases are tables:
 * a function ending in _data fills the rows and its namesake runs once per row, building its
 * operands afresh. Expected figures are mostly written as text, which keeps binary rounding out of
 * the expectation. The double cases and the storage cases belong together, since a value may be
 * stored as a double only if fromDouble() gives the same value back.
 */
#include "core/Decimal.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>

using jxc::Decimal;
using jxc::DecimalOverflow;
using jxc::DecimalSum;

class TstDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("whole") << "12" << true << "12";
        QTest::newRow("half") << "1.5" << true << "1.5";
        QTest::newRow("trailing zeros") << "2.500000" << true << "2.5";
        QTest::newRow("negative") << "-0.000001" << true << "-0.000001";
        // Half a millionth is the smallest input that still counts: it rounds up to one unit,
        // while 0.0000004 falls to zero.
        QTest::newRow("seventh decimal rounds up") << "0.0000005" << true << "0.000001";
        QTest::newRow("seventh decimal rounds down") << "0.0000004" << true << "0";
        QTest::newRow("thousands") << "1,234.5" << true << "1234.5";
        QTest::newRow("plus") << "+3" << true << "3";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
        // This is INT64_MAX millionths, so one unit more no longer fits.
        QTest::newRow("largest") << "9223372036854.775807" << true << "9223372036854.775807";
        QTest::newRow("a millionth beyond") << "9223372036854.775808" << false << "";
        // The whole part alone is within the range here, so the limit has to be checked with the
        // decimals added.
        QTest::newRow("decimals beyond") << "9223372036854.999999" << false << "";
        // The first six decimals fit exactly, but the seventh rounds them up to .775808. The range
        // therefore has to be checked after rounding.
        QTest::newRow("rounding beyond") << "9223372036854.7758075" << false << "";
        QTest::newRow("negative largest") << "-9223372036854.775807" << true << "-9223372036854.775807";
    }
    void parseAndText()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, shortest);
        Decimal d;
        QCOMPARE(Decimal::parse(input, &d), ok);
        // For refused input only the return value counts; the content of d is not looked at.
        if (ok)
            QCOMPARE(d.toString(), shortest);
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        // As a double, 1.005 lies slightly below the half and would round to 1.00. Held as 1005000
        // millionths it is a true half and goes up.
        QTest::newRow("half up") << "1.005" << 2 << "1.01";
        QTest::newRow("negative half away from zero") << "-1.005" << 2 << "-1.01";
        // With a number of places given, toString() keeps the zeros at the end; without one it
        // drops them.
        QTest::newRow("below half") << "1.0049" << 2 << "1.00";
        QTest::newRow("to whole") << "2.5" << 0 << "3";
        QTest::newRow("negative to whole") << "-2.5" << 0 << "-3";
        QTest::newRow("keeps six") << "0.123456" << 6 << "0.123456";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(Decimal::fromString(value).toString(places), text);
    }

    void arithmetic()
    {
        // Average cost of 10 units worth 80 plus 10 units worth 100.
        const Decimal qty = Decimal(10) + Decimal(10);
        const Decimal value = Decimal(80) + Decimal(100);
        // 180 / 20 is 9, padded to two places.
        QCOMPARE((value / qty).toString(2), QStringLiteral("9.00"));
        QCOMPARE((Decimal(1) / Decimal(3)).toString(), QStringLiteral("0.333333"));
        // A quotient is rounded to the nearest millionth, not cut off, so the last digit is 7.
        QCOMPARE((Decimal(2) / Decimal(3)).toString(), QStringLiteral("0.666667"));
        // The full product is 0.4999995. Its seventh decimal rounds up to 0.500000, which prints
        // as 0.5.
        QCOMPARE((Decimal::fromString("1.5") * Decimal::fromString("0.333333")).toString(), QStringLiteral("0.5"));
        // In millionths this is 100000 + 200000 == 300000; the same comparison with doubles fails.
        QVERIFY(Decimal::fromString("0.1") + Decimal::fromString("0.2") == Decimal::fromString("0.3"));
        QVERIFY(Decimal(-1) < Decimal(0));
        // Division by zero has an error of its own kind, apart from results that are too large.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(1) / Decimal(0));
    }

    // Results beyond the range are refused instead of wrapping round to a
    // wrong (often negative) figure; results just inside it are exact.
    void overflowIsRefused_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result"); // empty: refused
        // The result would be 1e13, above the limit of about 9.22e12.
        QTest::newRow("average 1e7 x stock 1e6") << "*" << "10000000" << "1000000" << "";
        QTest::newRow("price 1e8 x stock 1e5") << "*" << "100000000" << "100000" << "";
        QTest::newRow("negative product") << "*" << "-100000000" << "100000" << "";
        // The result fits, but multiplying the two counts of millionths gives 1e24, far beyond 64
        // bits. That step must not cause a refusal or wrap round; only the final result decides.
        QTest::newRow("product inside the range") << "*" << "1000000" << "1000000" << "1000000000000";
        QTest::newRow("sum") << "+" << "9000000000000" << "300000000000" << "";
        QTest::newRow("sum inside the range") << "+" << "9000000000000" << "200000000000" << "9200000000000";
        QTest::newRow("difference") << "-" << "-9000000000000" << "300000000000" << "";
        // Dividing by less than one enlarges the figure, here to 1.8e13, so division needs the
        // range check too.
        QTest::newRow("quotient") << "/" << "9000000000000" << "0.5" << "";
        // The operand itself fits, but rounds to 9223372036855, which does not. The second operand
        // is not used for rounding.
        QTest::newRow("rounding up at the edge") << "round" << "9223372036854.5" << "0" << "";
    }
    void overflowIsRefused()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Decimal x = Decimal::fromString(a), y = Decimal::fromString(b);
        // The lambda delays the calculation until it is called, so that an exception arises inside
        // the check expecting it. An op that matches none of the four signs means rounding.
        const auto run = [&] {
            return op == "*"   ? x * y
                   : op == "+" ? x + y
                   : op == "-" ? x - y
                   : op == "/" ? x / y
                               : x.round(0);
        };
        if (result.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(jxc::DecimalOverflow, run());
            // The macro above swallows the exception, so the calculation runs a second time to get
            // at its message.
            try {
                run();
            } catch (const std::exception &e) {
                QVERIFY(QString::fromUtf8(e.what()).startsWith(QStringLiteral("数值超出范围")));
            }
        } else {
            QCOMPARE(run().toString(), result);
        }
    }

    void outOfRangeValuesAreRefused()
    {
        QVERIFY_THROWS_EXCEPTION(jxc::DecimalOverflow, Decimal::fromDouble(1e20));
        // The argument fits a 64-bit integer, but not once it is counted in millionths: 9.3e18 is
        // above INT64_MAX.
        QVERIFY_THROWS_EXCEPTION(jxc::DecimalOverflow, Decimal(9300000000000LL));
        // The lowest 64-bit integer has no positive counterpart, so negating it must throw rather
        // than overflow.
        QVERIFY_THROWS_EXCEPTION(jxc::DecimalOverflow, -Decimal::fromUnits(INT64_MIN));
        QCOMPARE(Decimal(9200000000000LL).toString(), QStringLiteral("9200000000000"));
        QCOMPARE(Decimal::fromDouble(-9e12).toString(), QStringLiteral("-9000000000000"));
    }

    void doublesAndVariants()
    {
        QCOMPARE(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3"));
        QCOMPARE(Decimal::fromDouble(1.0000005).toString(), QStringLiteral("1.000001"));
        // The double lies just short of -2.675. It first becomes -2675000 millionths, a true half,
        // and only then rounds to two places; rounding the double directly would give -2.67.
        QCOMPARE(Decimal::fromDouble(-2.675).toString(2), QStringLiteral("-2.68"));
        // An invalid QVariant counts as zero instead of raising an error.
        QCOMPARE(Decimal::fromVariant(QVariant()).toString(), QStringLiteral("0"));
        QCOMPARE(Decimal::fromVariant(QVariant(qlonglong(7))).toString(), QStringLiteral("7"));
        QCOMPARE(Decimal::fromVariant(QVariant(QStringLiteral("3.25"))).toString(), QStringLiteral("3.25"));
        // Whole values are handed over as integers, others as doubles.
        QCOMPARE(Decimal(2).toVariant().metaType().id(), int(QMetaType::LongLong));
        QCOMPARE(Decimal::fromString("1.5").toVariant().toDouble(), 1.5);
    }

    // Doubles as the database returns stored amounts: each converts to the
    // millionth of the decimal it stands for, halves away from zero.
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << 1.0000005 << "1.000001";
        QTest::newRow("negative half") << -1.0000005 << "-1.000001";
        QTest::newRow("smallest half") << 0.0000005 << "0.000001";
        QTest::newRow("below half") << 0.00000049 << "0";
        QTest::newRow("sum error") << 0.1 + 0.2 << "0.3";
        QTest::newRow("cents") << 123456.785 << "123456.785";
        QTest::newRow("large") << 1000000000000.25 << "1000000000000.25";
        // Rounding the seventh decimal carries through all the nines into the whole part.
        QTest::newRow("fifteen digits") << 99999999.9999995 << "100000000";
        QTest::newRow("negative cents") << -2.675 << "-2.675";
        // NaN becomes zero, whereas a double that is too large throws.
        QTest::newRow("not a number") << std::nan("") << "0";
        // Beyond 2^33 a double holds no six decimals: it reads as the shortest decimal
        // that gives it back, not as all its digits (1234567890123.39990234375).
        QTest::newRow("cost total of thirteen digits") << 1234567890123.4 << "1234567890123.4";
        QTest::newRow("payable of thirteen digits") << 1234567890123.06 << "1234567890123.06";
        QTest::newRow("negative of thirteen digits") << -1234567890123.06 << "-1234567890123.06";
        QTest::newRow("largest amount") << 9223372036854.77 << "9223372036854.77";
        // Just below 2^33 neighbouring doubles are 2^-20 apart, about 0.00000095. That is less
        // than a millionth, so two amounts with six decimals never share a double.
        QTest::newRow("six decimals below 2^33") << 8589934591.999999 << "8589934591.999999";
        QTest::newRow("seventeen digits") << 12345678901.123457 << "12345678901.123457";
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::fromDouble(value).toString(), expected);
    }

    // The conversion agrees with reading the double's shortest text for every
    // amount with up to seven decimals over a wide range, large ones too.
    void fromDoubleMatchesText()
    {
        // The step of 7 takes the last digit through all ten values, so the 1e-7 scale also meets
        // halves at the seventh decimal. The largest scale reaches about 9.0e12, just inside the
        // range; a larger one could make fromDouble() throw.
        for (qint64 i = -300000; i <= 300000; i += 7) {
            for (double scale : {1e-7, 1e-3, 1.0, 1234.5671, 29999999.4567891}) {
                const double v = double(i) * scale;
                Decimal viaText;
                if (!Decimal::parse(QString::number(v, 'f', QLocale::FloatingPointShortest), &viaText))
                    QFAIL(qPrintable(QString::number(v, 'g', 17)));
                // Both ways must end at the same count of millionths; the failure text gives the
                // double with 17 digits, enough to identify it.
                if (Decimal::fromDouble(v) != viaText)
                    QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                         .arg(QString::number(v, 'g', 17), Decimal::fromDouble(v).toString(),
                                              viaText.toString())));
            }
        }
    }

    // A value goes to the database as an integer when whole, else as its nearest
    // double, and comes back as it was whenever that double reads back as it: every
    // value of at most fifteen digits, every value below 2^33 with its six decimals.
    // A value that would come back another figure is refused when it is bound.
    void storedExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::newRow("cents") << "123456.78" << true;
        QTest::newRow("largest typed amount") << "999999999999.99" << true;
        QTest::newRow("largest typed cost") << "999999999.999999" << true;
        QTest::newRow("largest six decimals") << "8589934591.999999" << true;
        // From 2^33 on doubles are about 0.0000019 apart. The nearest one here lies that far above
        // 8589934592 and reads back as .000002.
        QTest::newRow("first six decimals beyond") << "8589934592.000001" << false;
        QTest::newRow("negative beyond") << "-9999999999.999999" << false;
        // The neighbouring doubles end in about .12345505 and .12345695. This value is slightly
        // nearer the first, which reads back as .123455, while .123457 in the next row is
        // recovered from the second.
        QTest::newRow("stock value of seventeen digits") << "12345678901.123456" << false;
        QTest::newRow("the same, another digit") << "12345678901.123457" << true;
        QTest::newRow("largest amount") << "9223372036854.77" << true;
        // Doubles of this size are about 0.002 apart, and the nearest one reads back as .775.
        QTest::newRow("largest value") << "9223372036854.775807" << false;
        QTest::newRow("largest whole") << "9223372036854" << true;
    }
    void storedExactly()
    {
        QFETCH(QString, value);
        QFETCH(bool, exact);
        const Decimal d = Decimal::fromString(value);
        // Makes sure the row's value was read without rounding, so that a later difference can
        // only come from storing it.
        QCOMPARE(d.toString(), value);
        QCOMPARE(d.isStoredExactly(), exact);
        if (exact) {
            // The double it is stored as is the nearest one, and reads back as it.
            const QVariant stored = d.toVariant();
            // A whole value is stored as an integer, so the comparison with the nearest double
            // applies to the others. strtod() reads the row's text independently of Decimal.
            if (!d.isWhole())
                QCOMPARE(stored.toDouble(), std::strtod(value.toLatin1().constData(), nullptr));
            QCOMPARE(Decimal::fromVariant(stored), d);
        } else {
            QVERIFY_THROWS_EXCEPTION(jxc::DecimalOverflow, d.toVariant());
            // Its nearest double stands for another figure (or for none at all).
            bool another = true;
            // If the nearest double is itself out of range, fromDouble() throws before the
            // assignment and another stays true, which also counts as not coming back.
            try {
                another = Decimal::fromDouble(d.toDouble()) != d;
            } catch (const jxc::DecimalOverflow &) {
            }
            QVERIFY(another);
        }
    }

    // A total of many figures goes past the range of one figure without
    // wrapping round; it turns back into a Decimal only when it fits.
    void sumsPastTheRange()
    {
        const Decimal largest = Decimal::fromUnits(INT64_MAX);
        DecimalSum sum;
        sum += largest;
        sum += largest;
        // Twice INT64_MAX is 2^64 - 2 units. These two more make 2^64, which would wrap to zero
        // even in an unsigned 64-bit total.
        sum += Decimal::fromString("0.000002");
        QCOMPARE(sum.toString(), QStringLiteral("18446744073709.551616"));
        QCOMPARE(sum.toString(2), QStringLiteral("18446744073709.55"));
        QVERIFY(!sum.fitsDecimal());
        QVERIFY_THROWS_EXCEPTION(DecimalOverflow, sum.toDecimal());
        // A sum carried in a QVariant meets the same range check as toDecimal().
        QVERIFY_THROWS_EXCEPTION(DecimalOverflow, Decimal::fromVariant(QVariant::fromValue(sum)));
        // This leaves the total two millionths past the range, and the next line brings it back to
        // exactly INT64_MAX units. Having been out of range on the way costs no precision.
        sum += -largest;
        sum += Decimal::fromString("-0.000002");
        QVERIFY(sum.fitsDecimal());
        QCOMPARE(sum.toDecimal(), largest);
        DecimalSum negative(Decimal::fromString("-0.005"));
        QCOMPARE(negative.toString(2), QStringLiteral("-0.01"));
        // A negative sum that rounds to zero is shown without a minus sign.
        QCOMPARE(DecimalSum(Decimal::fromString("-0.004")).toString(2), QStringLiteral("0.00"));
        QCOMPARE(DecimalSum().toString(), QStringLiteral("0"));
    }
};

// The tests use plain values and need no application object.
QTEST_APPLESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
