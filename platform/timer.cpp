/*
 * Turns property changes into start and stop calls on the clock, which must outlive the timer.
 */
#include "timer.h"

#include "clock.h"

Timer::Timer(Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

Timer::~Timer()
{
    setEnabled(false);
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    // A running timer is restarted, so its next tick comes a whole new interval after the change.
    const bool running = m_enabled;
    setEnabled(false);
    m_interval = milliseconds;
    setEnabled(running);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // A timer with no interval is enabled but never ticks.
    if (enabled && m_interval > 0)
        m_clock.start(*this);
    else if (!enabled)
        m_clock.stop(*this);
}
