#include "realclock.h"

#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

RealClock::RealClock(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_LINUX
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &RealClock::wake);
        return;
    }
#endif
    m_fallback = new QTimer(this);
    m_fallback->setTimerType(Qt::PreciseTimer);
    m_fallback->setSingleShot(true);
    connect(m_fallback, &QTimer::timeout, this, &RealClock::wake);
}

RealClock::~RealClock()
{
    stopAll();
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0)
        close(m_timerFd);
#endif
}

Clock::Time RealClock::now() const
{
    // steady_clock is CLOCK_MONOTONIC, the clock the timerfd is armed in.
    return std::chrono::steady_clock::now().time_since_epoch();
}

void RealClock::scheduleChanged()
{
    // While ticks are being delivered the schedule changes at every tick; it is armed once after.
    if (!m_delivering)
        arm();
}

void RealClock::wake()
{
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t bytes = read(m_timerFd, &expirations, sizeof expirations);
    }
#endif
    m_delivering = true;
    deliverDue(now());
    m_delivering = false;
    arm();
}

void RealClock::arm()
{
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        itimerspec spec{};
        if (hasRunningTimers()) {
            const auto due = nextDue();
            // it_value all zero would disarm; a due time of zero is long past anyway.
            const auto ns = std::max<std::int64_t>(due.count(), 1);
            spec.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            spec.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        return;
    }
#endif
    if (!hasRunningTimers()) {
        m_fallback->stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextDue() - now());
    m_fallback->start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}
