#pragma once
// The periods of the date-period menu that list, query and statistics windows
// offer beside their two period dates.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace jxc {

enum class DatePeriod { Today, Yesterday, DayBeforeYesterday, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

// The menu's items in menu order, with their texts ("今天(&T)" … "所有时间(&A)").
struct DatePeriodItem {
    DatePeriod period;
    QString text;
};
const QList<DatePeriodItem> &datePeriodItems();

// The first and last day of `period` seen from `today`:
// 今天 today–today; 昨天 and 前天 one and two days back (both dates);
// 最近七天 today − 7 days to today; 最近一月 first day of the previous month to today;
// 本月 first day of this month to today; 上月 first to last day of the previous month;
// 所有时间 2010-01-01 to today.
QPair<QDate, QDate> datePeriodRange(DatePeriod period, const QDate &today);

} // namespace jxc
