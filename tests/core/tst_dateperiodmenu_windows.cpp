// The date-period menu beside a window's period dates: its items, and an item
// setting the two dates before the window's search runs.
#include "core/appTimer.h"
#include "core/widgets/datePeriodMenu.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

class TstDatePeriodMenuWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

QTEST_MAIN(TstDatePeriodMenuWindows)
#include "tst_dateperiodmenu_windows.moc"
