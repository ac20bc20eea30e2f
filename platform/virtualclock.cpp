/*
 * aboutToDeliver() moves m_now to each tick; advanceBy() then covers the rest.
 */
#include "virtualclock.h"

void VirtualClock::advanceBy(Time duration)
{
    const Time target = m_now + duration;
    deliverDue(target);
    m_now = target;
}

bool VirtualClock::advanceToNextTick()
{
    return hasRunningTimers() && deliverNext(nextDue());
}
