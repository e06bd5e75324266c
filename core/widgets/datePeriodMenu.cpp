/*
 * Builds a popup of date periods and turns the chosen one into two dates and a search.
 */
#include "core/widgets/datePeriodMenu.h"

#include "core/appTimer.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QMenu>

namespace jxc {

// This object and its menu are children of the button and are deleted with it; the date edits are
// only borrowed.
DatePeriodMenu::DatePeriodMenu(QAbstractButton *button, QDateEdit *from, QDateEdit *to, std::function<void()> search)
    : QObject(button), m_button(button), m_from(from), m_to(to), m_search(std::move(search)),
      m_menu(new QMenu(button))
{
    m_menu->setObjectName(QStringLiteral("PopupMenu_Date"));
    for (const DatePeriodItem &item : datePeriodItems()) {
        QAction *action = m_menu->addAction(item.text);
        const DatePeriod period = item.period;
        connect(action, &QAction::triggered, this, [this, period] { choose(period); });
    }
    connect(m_button, &QAbstractButton::clicked, this, &DatePeriodMenu::popup);
}

void DatePeriodMenu::choose(DatePeriod period)
{
    // Worked out at each choice, so a window left open past midnight uses the new day.
    const auto [first, last] = datePeriodRange(period, clockNow().date());
    m_from->setDate(first);
    m_to->setDate(last);
    // Runs last, so the search finds both dates already set.
    if (m_search)
        m_search();
}

void DatePeriodMenu::popup()
{
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

} // namespace jxc
