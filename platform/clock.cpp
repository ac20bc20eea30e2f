/*
 * Keeps one booking per running timer and delivers the earliest, ties going to the lower order
 * number. Each delivery searches the list afresh, because the handler before it may have started
 * or stopped timers.
 */
#include "clock.h"

#include "timer.h"

#include <algorithm>

Clock::~Clock() = default;

void Clock::stopAll()
{
    for (const Entry &entry : m_running)
        entry.timer->m_enabled = false;
    m_running.clear();
    scheduleChanged();
}

void Clock::start(Timer &timer)
{
    const Time interval = std::chrono::milliseconds(timer.interval());
    m_running.push_back({&timer, now() + interval, m_nextOrder++});
    scheduleChanged();
}

void Clock::stop(Timer &timer)
{
    std::erase_if(m_running, [&timer](const Entry &entry) { return entry.timer == &timer; });
    scheduleChanged();
}

// With no running timers this returns 0, which is no valid index, so callers must check for an
// empty list first.
std::size_t Clock::earliest() const
{
    const auto it = std::min_element(m_running.begin(), m_running.end(),
                                     [](const Entry &a, const Entry &b) {
                                         return a.due != b.due ? a.due < b.due : a.order < b.order;
                                     });
    return static_cast<std::size_t>(it - m_running.begin());
}

Clock::Time Clock::nextDue() const
{
    return m_running[earliest()].due;
}

Clock::Time Clock::nextInterval() const
{
    return std::chrono::milliseconds(m_running[earliest()].timer->interval());
}

void Clock::deliverDue(Time until)
{
    while (deliverNext(until)) {
    }
}

bool Clock::deliverNext(Time until)
{
    if (m_running.empty())
        return false;
    // This reference is good only while the list is unchanged, so it is not used after the handler
    // runs, and aboutToDeliver() must not start or stop timers.
    Entry &entry = m_running[earliest()];
    if (entry.due > until)
        return false;

    aboutToDeliver(entry.due);
    Timer *timer = entry.timer;
    const Time interval = std::chrono::milliseconds(timer->interval());
    Time next = entry.due + interval;
    // Skips missed ticks but stays on the grid. With a tick due at 10 ms, an interval of 10 and
    // now at 35, next is 20 and late is 15, so two intervals are added and next becomes 40.
    if (const Time late = now() - next; late >= Time::zero())
        next += (late / interval + 1) * interval;
    // The next tick is booked before the handler runs, since the handler may stop this timer
    // (dropping the booking) or start others.
    entry.due = next;
    entry.order = m_nextOrder++;
    scheduleChanged();
    emit timer->timer();
    return true;
}
