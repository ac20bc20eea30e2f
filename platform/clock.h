#ifndef CLOCK_H
#define CLOCK_H

#include <chrono>
#include <cstdint>
#include <vector>

class Timer;

// The schedule of every running timer of a window, and the time it is kept in.
//
// A timer's ticks fall on its own grid: the first one interval after it was enabled, then one
// interval apart. Due ticks are delivered one at a time, in order of time, each handler running
// to its end before the next tick is looked at, so a timer stopped by one handler gets no tick
// it already had due. The real clock wakes from the kernel; the virtual clock is advanced by a
// test. Both share this schedule, so a window cannot tell which one drives it.
class Clock
{
public:
    using Time = std::chrono::nanoseconds;

    Clock() = default;
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;
    virtual ~Clock();

    virtual Time now() const = 0;

    // Stops every timer for good: nothing ticks after the program has ended.
    void stopAll();

protected:
    // Delivers every tick due at or before `until`, earliest first. A timer that has fallen
    // more than one interval behind now() skips the ticks it missed instead of bursting to
    // catch up.
    void deliverDue(Time until);

    // Delivers the single earliest tick if it is due at or before `until`; false when none is.
    bool deliverNext(Time until);

    bool hasRunningTimers() const { return !m_running.empty(); }
    // The time of the earliest due tick, and its timer's interval; only while a timer runs.
    Time nextDue() const;
    Time nextInterval() const;

    // Told just before a tick due at `due` is delivered.
    virtual void aboutToDeliver(Time due) { static_cast<void>(due); }
    // Told whenever the earliest due tick may have changed.
    virtual void scheduleChanged() {}

private:
    friend class Timer;
    void start(Timer &timer);
    void stop(Timer &timer);

    struct Entry
    {
        Timer *timer;
        Time due;
        std::uint64_t order; // breaks ties between ticks due at the same moment
    };
    std::size_t earliest() const;

    std::vector<Entry> m_running;
    std::uint64_t m_nextOrder = 0;
};

#endif // CLOCK_H
