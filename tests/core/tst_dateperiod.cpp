// The date-period menu: each item's dates, seen from a fixed day, and the menu
// setting a window's two dates before running its search.
#include "core/appTimer.h"
#include "core/widgets/datePeriodMenu.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

class TestDatePeriod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void range_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        const QDate d(2026, 3, 1);
        QTest::newRow("today") << d << int(DatePeriod::Today) << d << d;
        QTest::newRow("yesterday crosses a month") << d << int(DatePeriod::Yesterday) << QDate(2026, 2, 28) << QDate(2026, 2, 28);
        QTest::newRow("day before yesterday") << d << int(DatePeriod::DayBeforeYesterday) << QDate(2026, 2, 27) << QDate(2026, 2, 27);
        QTest::newRow("seven days") << d << int(DatePeriod::LastSevenDays) << QDate(2026, 2, 22) << d;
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

    void menuSetsDatesThenSearches()
    {
        setClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        QToolButton button;
        QDateEdit from, to;
        int searches = 0;
        QDate seenFrom;
        DatePeriodMenu menu(&button, &from, &to, [&] { ++searches; seenFrom = from.date(); });
        const QList<QAction *> actions = menu.menu()->actions();
        QCOMPARE(actions.size(), 8);
        QCOMPARE(actions.first()->text(), QStringLiteral("今天(&T)"));
        QCOMPARE(actions.last()->text(), QStringLiteral("所有时间(&A)"));
        actions.at(6)->trigger(); // 上月
        QCOMPARE(searches, 1);
        QCOMPARE(seenFrom, QDate(2026, 4, 1)); // the dates are set before the search runs
        QCOMPARE(to.date(), QDate(2026, 4, 30));
        setClock({});
    }
};

QTEST_MAIN(TestDatePeriod)
#include "tst_dateperiod.moc"
