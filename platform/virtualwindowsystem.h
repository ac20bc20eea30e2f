#ifndef VIRTUALWINDOWSYSTEM_H
#define VIRTUALWINDOWSYSTEM_H

#include "virtualclock.h"
#include "windowsystem.h"

// A window system for tests: time moves only when the test advances the clock, and ending the
// program stops every timer and records it instead of leaving the process.
class VirtualWindowSystem : public WindowSystem
{
public:
    VirtualWindowSystem() = default;

    VirtualClock &clock() override { return m_clock; }
    const VirtualClock &clock() const { return m_clock; }
    void end() override
    {
        m_clock.stopAll();
        m_ended = true;
    }

    bool hasEnded() const { return m_ended; }

private:
    VirtualClock m_clock;
    bool m_ended = false;
};

#endif // VIRTUALWINDOWSYSTEM_H
