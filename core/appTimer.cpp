/*
 * Keeps the armed state and the interval apart from the QTimer that counts down, so that both
 * modes report them alike and a tick, real or called for, goes through fire().
 */
#include "core/appTimer.h"

namespace jxc {

namespace {
bool &manualMode()
{
    static bool manual = false;
    return manual;
}
std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

AppTimer::AppTimer(QObject *parent) : QObject(parent), m_manual(manualMode())
{
    connect(&m_timer, &QTimer::timeout, this, &AppTimer::fire);
}

void AppTimer::setManualMode(bool manual)
{
    manualMode() = manual;
}

void AppTimer::setInterval(int ms)
{
    m_interval = ms;
    if (m_active)
        start(ms);
}

void AppTimer::start(int ms)
{
    m_interval = ms;
    m_active = true;
    // An interval of 0 never ticks.
    if (!m_manual && ms > 0)
        m_timer.start(ms);
    else
        m_timer.stop();
}

void AppTimer::stop()
{
    m_active = false;
    m_timer.stop();
}

void AppTimer::fire()
{
    // Cleared before the signal, so a slot that calls start() on a single-shot timer leaves it
    // armed.
    if (m_timer.isSingleShot())
        m_active = false;
    Q_EMIT timeout();
}

QDateTime clockNow()
{
    // An empty std::function tests false, which selects the system clock.
    return clockFunction() ? clockFunction()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

} // namespace jxc
