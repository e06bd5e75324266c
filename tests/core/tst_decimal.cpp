#include "core/Decimal.h"

#include <QtTest>

#include <cmath>

using jxc::Decimal;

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
        QTest::newRow("seventh decimal rounds up") << "0.0000005" << true << "0.000001";
        QTest::newRow("seventh decimal rounds down") << "0.0000004" << true << "0";
        QTest::newRow("thousands") << "1,234.5" << true << "1234.5";
        QTest::newRow("plus") << "+3" << true << "3";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
    }
    void parseAndText()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, shortest);
        Decimal d;
        QCOMPARE(Decimal::parse(input, &d), ok);
        if (ok)
            QCOMPARE(d.toString(), shortest);
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << "1.005" << 2 << "1.01";
        QTest::newRow("negative half away from zero") << "-1.005" << 2 << "-1.01";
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
        QCOMPARE((value / qty).toString(2), QStringLiteral("9.00"));
        QCOMPARE((Decimal(1) / Decimal(3)).toString(), QStringLiteral("0.333333"));
        QCOMPARE((Decimal(2) / Decimal(3)).toString(), QStringLiteral("0.666667"));
        QCOMPARE((Decimal::fromString("1.5") * Decimal::fromString("0.333333")).toString(), QStringLiteral("0.5"));
        QVERIFY(Decimal::fromString("0.1") + Decimal::fromString("0.2") == Decimal::fromString("0.3"));
        QVERIFY(Decimal(-1) < Decimal(0));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(1) / Decimal(0));
    }

    void doublesAndVariants()
    {
        QCOMPARE(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3"));
        QCOMPARE(Decimal::fromDouble(1.0000005).toString(), QStringLiteral("1.000001"));
        QCOMPARE(Decimal::fromDouble(-2.675).toString(2), QStringLiteral("-2.68"));
        QCOMPARE(Decimal::fromVariant(QVariant()).toString(), QStringLiteral("0"));
        QCOMPARE(Decimal::fromVariant(QVariant(qlonglong(7))).toString(), QStringLiteral("7"));
        QCOMPARE(Decimal::fromVariant(QVariant(QStringLiteral("3.25"))).toString(), QStringLiteral("3.25"));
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
        QTest::newRow("fifteen digits") << 99999999.9999995 << "100000000";
        QTest::newRow("negative cents") << -2.675 << "-2.675";
        QTest::newRow("not a number") << std::nan("") << "0";
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::fromDouble(value).toString(), expected);
    }

    // The conversion agrees with reading the double's 15-digit text for every
    // amount with up to seven decimals over a wide range.
    void fromDoubleMatchesText()
    {
        for (qint64 i = -300000; i <= 300000; i += 7) {
            for (double scale : {1e-7, 1e-3, 1.0, 1234.5671}) {
                const double v = double(i) * scale;
                Decimal viaText;
                if (!Decimal::parse(QString::number(v, 'g', 15), &viaText))
                    continue; // exponent notation: no plain decimal text to compare with
                if (Decimal::fromDouble(v) != viaText)
                    QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                         .arg(QString::number(v, 'g', 17), Decimal::fromDouble(v).toString(),
                                              viaText.toString())));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
