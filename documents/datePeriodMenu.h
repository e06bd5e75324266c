#pragma once
// The date-period menu beside a period's two date fields: 今天 … 所有时间, each
// item setting both dates and then running the caller's search.
#include <QDate>
#include <QPair>

#include <functional>

class QDateEdit;
class QMenu;
class QWidget;

namespace jxc {

enum class DatePeriod { Today, Yesterday, DayBeforeYesterday, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

// The first and last day of a period seen from `today`.
QPair<QDate, QDate> datePeriodRange(DatePeriod period, const QDate &today);

// The menu with its eight items; choosing one sets `from` and `to` and calls `after`.
QMenu *createDatePeriodMenu(QWidget *parent, QDateEdit *from, QDateEdit *to, std::function<void()> after);

// Pops the menu up just below `button`.
void popupBelow(QMenu *menu, QWidget *button);

} // namespace jxc
