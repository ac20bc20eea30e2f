#ifndef VIRTUALCLOCK_H
#define VIRTUALCLOCK_H

#include "clock.h"

// Time that moves only when told to: a test advances it and sees every due tick of every timer,
// in order of time, each handler run to its end, without waiting for any real time to pass.
class VirtualClock final : public Clock
{
public:
    VirtualClock() = default;

    Time now() const override { return m_now; }

    // Moves time on by `duration`, delivering every tick that falls due on the way.
    void advanceBy(Time duration);

    // Moves time to the earliest due tick and delivers it alone; false when no timer runs.
    bool advanceToNextTick();

protected:
    void aboutToDeliver(Time due) override { m_now = due; }

private:
    Time m_now{};
};

#endif // VIRTUALCLOCK_H
