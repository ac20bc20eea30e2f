#include "realclock.h"

#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

timespec toTimespec(std::chrono::nanoseconds time)
{
    timespec spec{};
    spec.tv_sec = static_cast<time_t>(time.count() / 1'000'000'000);
    spec.tv_nsec = static_cast<long>(time.count() % 1'000'000'000);
    return spec;
}

} // namespace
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
            const Time due = nextDue();
            // The timerfd already expires next at `due` when `due` lies on its grid and the
            // grid's point before it has passed.
            if (m_armedPeriod > Time::zero() && due >= m_armedAt
                && (due - m_armedAt) % m_armedPeriod == Time::zero()
                && due - m_armedPeriod < now())
                return;
            m_armedAt = due;
            m_armedPeriod = nextInterval();
            spec.it_value = toTimespec(std::max(due, Time(1))); // all zero would disarm
            spec.it_interval = toTimespec(m_armedPeriod);
        } else {
            m_armedPeriod = Time::zero();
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
