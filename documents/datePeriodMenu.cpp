/*
 * Turns a named period into a pair of dates and offers the periods as a popup menu that fills two
 * date fields. Choosing an entry computes the range, sets both fields and then runs the optional
 * callback, which therefore sees the new dates.
 */
#include "documents/datePeriodMenu.h"

#include "core/msgBox.h"

#include <QDateEdit>
#include <QMenu>

namespace jxc {

QPair<QDate, QDate> datePeriodRange(DatePeriod period, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Counting from the first of the month avoids clamped days and crosses the year: any day in
    // January gives 1 December.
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
        // The day before this month's first is the previous month's last, whatever its length: 10
        // May gives 1 to 30 April.
        return {previousMonthStart, monthStart.addDays(-1)};
    case DatePeriod::AllTime:
        return {QDate(2010, 1, 1), today};
    }
    return {today, today};
}

QMenu *createDatePeriodMenu(QWidget *parent, QDateEdit *from, QDateEdit *to, std::function<void()> after)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu_Date"));
    const std::pair<const char *, DatePeriod> items[] = {
        {"今天(&T)", DatePeriod::Today},           {"昨天(&U)", DatePeriod::Yesterday},
        {"前天(&V)", DatePeriod::DayBeforeYesterday}, {"最近七天(&W)", DatePeriod::LastSevenDays},
        {"最近一月(&X)", DatePeriod::LastMonth},    {"本月(&Y)", DatePeriod::ThisMonth},
        {"上月(&Z)", DatePeriod::PreviousMonth},    {"所有时间(&A)", DatePeriod::AllTime},
    };
    for (const auto &[caption, period] : items) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const DatePeriod p = period;
        connectGuarded(a, &QAction::triggered, parent, [from, to, p, after] {
            // The date is read at the click, so a menu kept open past midnight still counts from
            // the current day.
            const auto range = datePeriodRange(p, QDate::currentDate());
            from->setDate(range.first);
            to->setDate(range.second);
            if (after)
                after();
        });
    }
    return menu;
}

void popupBelow(QMenu *menu, QWidget *button)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace jxc
