/*
 * Supplies the fixed menu list of periods and turns a chosen period into an inclusive pair of
 * first and last day, counted from the caller's `today` and not from the clock.
 */
#include "core/datePeriod.h"

namespace jxc {

const QList<DatePeriodItem> &datePeriodItems()
{
    static const QList<DatePeriodItem> items = {
        {DatePeriod::Today, QStringLiteral("今天(&T)")},
        {DatePeriod::Yesterday, QStringLiteral("昨天(&U)")},
        {DatePeriod::DayBeforeYesterday, QStringLiteral("前天(&V)")},
        {DatePeriod::LastSevenDays, QStringLiteral("最近七天(&W)")},
        {DatePeriod::LastMonth, QStringLiteral("最近一月(&X)")},
        {DatePeriod::ThisMonth, QStringLiteral("本月(&Y)")},
        {DatePeriod::PreviousMonth, QStringLiteral("上月(&Z)")},
        {DatePeriod::AllTime, QStringLiteral("所有时间(&A)")},
    };
    return items;
}

QPair<QDate, QDate> datePeriodRange(DatePeriod period, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Going back from the first of the month avoids clipping at short months; from January it
    // lands on 1 December of the year before.
    const QDate previousMonthStart = monthStart.addMonths(-1);
    switch (period) {
    case DatePeriod::Today:
        return {today, today};
    case DatePeriod::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case DatePeriod::DayBeforeYesterday:
        return {today.addDays(-2), today.addDays(-2)};
    case DatePeriod::LastSevenDays:
        return {today.addDays(-7), today};
    case DatePeriod::LastMonth:
        return {previousMonthStart, today};
    case DatePeriod::ThisMonth:
        return {monthStart, today};
    case DatePeriod::PreviousMonth:
        // The day before this month's first is the previous month's last, whatever its length:
        // 2024-03-10 gives 2024-02-01 to 2024-02-29.
        return {previousMonthStart, monthStart.addDays(-1)};
    case DatePeriod::AllTime:
        return {QDate(2010, 1, 1), today};
    }
    return {today, today};
}

} // namespace jxc
