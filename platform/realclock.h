#ifndef REALCLOCK_H
#define REALCLOCK_H

#include "clock.h"

#include <QObject>

class QSocketNotifier;
class QTimer;

// The clock of the running program: the monotonic system clock, woken by the kernel at the
// earliest due tick and delivering from the event loop.
//
// On Linux one timerfd, armed at the absolute time of the earliest tick, wakes the loop: it keeps
// each timer on its grid to well under a millisecond and lets a 1 ms timer tick as often as the
// kernel's own 1 ms timer does. It is armed to repeat at that timer's interval, so while one
// timer's ticks come next, as the pick counter's do at rest, it is never armed again.
// Elsewhere a precise QTimer stands in.
class RealClock final : public QObject, public Clock
{
    Q_OBJECT

public:
    explicit RealClock(QObject *parent = nullptr);
    ~RealClock() override;

    Time now() const override;

protected:
    void scheduleChanged() override;

private:
    void wake();
    void arm();

    bool m_delivering = false;
    int m_timerFd = -1;
    // What the timerfd was last armed with: it expires at m_armedAt and every m_armedPeriod on.
    Time m_armedAt{};
    Time m_armedPeriod{};
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_fallback = nullptr;
};

#endif // REALCLOCK_H
