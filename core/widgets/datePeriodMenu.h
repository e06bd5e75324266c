#pragma once
// The date-period menu: a small button beside a window's two period dates pops
// the menu "今天(&T)" … "所有时间(&A)" just below itself; an item sets both dates
// (seen from the clock of core/appTimer.h) and then runs the window's search.
#include "core/datePeriod.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QDateEdit;
class QMenu;

namespace jxc {

class DatePeriodMenu : public QObject {
    Q_OBJECT
public:
    // `button` pops the menu; `from` and `to` are the period's dates; `search`
    // runs after an item has set them (may be empty).
    DatePeriodMenu(QAbstractButton *button, QDateEdit *from, QDateEdit *to, std::function<void()> search);

    QMenu *menu() const { return m_menu; }
    // Sets both dates to `period` and searches, as choosing its item does.
    void choose(DatePeriod period);
    // Pops the menu below the button.
    void popup();

private:
    QAbstractButton *m_button;
    QDateEdit *m_from;
    QDateEdit *m_to;
    std::function<void()> m_search;
    QMenu *m_menu;
};

} // namespace jxc
