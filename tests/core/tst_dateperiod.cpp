// The periods of the date-period menu: each item's dates, seen from a fixed day.
#include "core/datePeriod.h"

#include <QtTest>

using namespace jxc;

// QtTest runs range() once for each row of range_data(). The day is a column of its own, so no
// result depends on the date the test is run.
class TestDatePeriod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void range_data()
    {
        QTest::addColumn<QDate>("today");
        // The period travels as an int, a type QtTest can already store, and range() casts it
        // back. The values of a row must follow the order and types of these columns.
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        const QDate d(2026, 3, 1);
        QTest::newRow("today") << d << int(DatePeriod::Today) << d << d;
        QTest::newRow("yesterday crosses a month") << d << int(DatePeriod::Yesterday) << QDate(2026, 2, 28) << QDate(2026, 2, 28);
        QTest::newRow("day before yesterday") << d << int(DatePeriod::DayBeforeYesterday) << QDate(2026, 2, 27) << QDate(2026, 2, 27);
        // 22 February is 1 March less seven days, so with both ends counted the range covers eight
        // dates.
        QTest::newRow("seven days") << d << int(DatePeriod::LastSevenDays) << QDate(2026, 2, 22) << d;
        // LastMonth ends today, while PreviousMonth ends on the last day of the month before.
        QTest::newRow("last month to today") << d << int(DatePeriod::LastMonth) << QDate(2026, 2, 1) << d;
        QTest::newRow("this month") << QDate(2026, 3, 17) << int(DatePeriod::ThisMonth) << QDate(2026, 3, 1) << QDate(2026, 3, 17);
        QTest::newRow("previous month, leap February") << QDate(2024, 3, 17) << int(DatePeriod::PreviousMonth) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("previous month in January") << QDate(2026, 1, 5) << int(DatePeriod::PreviousMonth) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        QTest::newRow("all time") << d << int(DatePeriod::AllTime) << QDate(2010, 1, 1) << d;
    }
    void range()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto r = datePeriodRange(DatePeriod(period), today);
        QCOMPARE(r.first, first);
        QCOMPARE(r.second, last);
    }
};

QTEST_GUILESS_MAIN(TestDatePeriod)
#include "tst_dateperiod.moc"
