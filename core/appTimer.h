#pragma once
// Timers and the clock of the main window, replaceable in tests so that no test
// waits: in manual mode a timer only remembers that it is armed and its interval,
// and ticks when the test calls fire(); the clock can be set to a fixed moment.
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace jxc {

class AppTimer : public QObject {
    Q_OBJECT
public:
    explicit AppTimer(QObject *parent = nullptr);

    // Manual mode for every AppTimer created afterwards.
    static void setManualMode(bool manual);

    void setSingleShot(bool singleShot) { m_timer.setSingleShot(singleShot); }
    // Setting the interval of an armed timer restarts its countdown.
    void setInterval(int ms);
    int interval() const { return m_interval; }
    // Arms the timer; an interval of 0 or less never ticks.
    void start(int ms);
    void start() { start(m_interval); }
    void stop();
    bool isActive() const { return m_active; }
    // Ticks now, as the running timer would.
    void fire();

Q_SIGNALS:
    void timeout();

private:
    QTimer m_timer;
    int m_interval = 0;
    bool m_active = false;
    bool m_manual = false;
};

// The current date and time; tests may fix it.
QDateTime clockNow();
void setClock(std::function<QDateTime()> clock); // an empty function restores the real clock

} // namespace jxc
