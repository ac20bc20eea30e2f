#include "virtualclock.h"

void VirtualClock::advanceBy(std::chrono::milliseconds duration)
{
    const Time target = m_now + duration;
    deliverDue(target);
    m_now = target;
}

bool VirtualClock::advanceToNextTick()
{
    return hasRunningTimers() && deliverNext(nextDue());
}
