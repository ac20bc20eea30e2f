/*
 * Drives the window, a bare timer or a kernel timer in turn and prints how often it ticks, how
 * late it fires or what it costs. The event-loop probes build their application object first and
 * connect their observers before exec(), and the locals that their lambdas capture by reference
 * live until it returns. The rate and first-paint helpers end the loop themselves, while the phase
 * probe counts cycles to know when to quit. The decode probe runs no loop: it moves a virtual
 * clock by hand and reads its counters afterwards.
 */
#include "probes.h"

#include "support.h"

#include "answer_window/form1.h"
#include "platform/desktopwindowsystem.h"
#include "platform/virtualwindowsystem.h"

#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Notes when the clock last woke to deliver ticks: the moment its kernel timer was seen by the
// event loop.
class WakeProbe : public QObject
{
public:
    explicit WakeProbe(QObject &clock)
    {
        // Only notifiers that exist now are watched, so the clock must have made its own before
        // this runs. A filter sees the activation ahead of the notifier itself, and so ahead of
        // the tick handlers it sets off.
        for (QSocketNotifier *notifier : clock.findChildren<QSocketNotifier *>())
            notifier->installEventFilter(this);
    }
    qint64 lastWakeNs() const { return m_lastWakeNs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct)
            m_lastWakeNs = monotonicNs();
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_lastWakeNs = 0;
};

// Counts every picture the window has decoded.
class CountingWindowSystem final : public VirtualWindowSystem
{
public:
    Picture decodePicture(std::string_view name) override
    {
        ++decodes;
        return VirtualWindowSystem::decodePicture(name);
    }
    QIcon decodeIcon(std::string_view name) override
    {
        ++decodes;
        return VirtualWindowSystem::decodeIcon(name);
    }

    int decodes = 0;
};

} // namespace


int measurePickCounter(double seconds)
{
    XcbApplication application;
    DesktopWindowSystem system;
    Form1 form(system);
    form.show();
    RateProbe probe;
    QObject::connect(form.findChild<Timer *>(QStringLiteral("Timer5")), &Timer::timer,
                     [&probe] { probe.tick(); });
    probe.start(seconds);
    return application.exec();
}

int measureQTimer(double seconds)
{
    XcbApplication application;
    QTimer timer;
    timer.setInterval(1);
    RateProbe probe;
    QObject::connect(&timer, &QTimer::timeout, [&probe] { probe.tick(); });
    timer.start();
    probe.start(seconds);
    return application.exec();
}

int measureKernelTimer(double seconds)
{
    // Without TFD_NONBLOCK, a read sleeps until the timer has expired at least once, so the loops
    // below wait in the kernel instead of spinning.
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    // The first pair is the repeat interval and the second the delay to the first expiry; a zero
    // delay would leave the timer disarmed.
    const itimerspec period{{0, 1'000'000}, {0, 1'000'000}};
    timerfd_settime(fd, 0, &period, nullptr);
    std::uint64_t expirations = 0;
    const auto warmUpEnd = SteadyClock::now() + std::chrono::seconds(1);
    while (SteadyClock::now() < warmUpEnd)
        static_cast<void>(read(fd, &expirations, sizeof expirations));

    const double startCpu = cpuSeconds();
    const auto start = SteadyClock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    quint64 wakes = 0;
    auto now = start;
    while (now < end) {
        static_cast<void>(read(fd, &expirations, sizeof expirations));
        // Counts returns from read, not the value read: if three periods have passed, expirations
        // is 3 but this is still one wake.
        ++wakes;
        now = SteadyClock::now();
    }
    // Ends at the last wake, which falls at or after the planned end, so an overrun lengthens the
    // divisor along with the count.
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::printf("ticks_per_second %.2f\ncpu_per_second %.6f\n", double(wakes) / elapsed,
                (cpuSeconds() - startCpu) / elapsed);
    close(fd);
    return 0;
}

int measurePhases(int cycles)
{
    XcbApplication application;
    DesktopWindowSystem system;
    Form1 form(system);
    form.show();
    auto *question = form.findChild<QPushButton *>(QStringLiteral("Question"));
    // Slot 0 stays null so that each index matches the number in the timer's name.
    Timer *timers[5] = {};
    for (int n = 1; n <= 4; ++n)
        timers[n] = form.findChild<Timer *>(QStringLiteral("Timer%1").arg(n));

    // A phase begins when the clock wakes to deliver its tick; the procedure's own work comes
    // after, and is reported apart for the reveal, which shows the answer label.
    WakeProbe wakes(dynamic_cast<QObject &>(system.clock()));
    qint64 clickNs = 0;
    int cycle = 0;
    int forwardTicks = 0;
    int backwardTicks = 0;
    // Each event's error against its due time, in microseconds after the click.
    auto report = [&](const char *event, qint64 dueMs) {
        // A wake 2,900,350,000 ns after the click, due at 2900 ms, gives 2,900,350 - 2,900,000 =
        // 350.0 microseconds late.
        const double error = double(wakes.lastWakeNs() - clickNs) / 1e3 - double(dueMs) * 1e3;
        std::printf("%s %.1f\n", event, error);
    };
    auto ask = [&] {
        forwardTicks = backwardTicks = 0;
        // Taken before the click, so time spent in the click's own handler counts towards the
        // error.
        clickNs = monotonicNs();
        question->click();
    };
    // Connected after the form is built, so handlers the form connected in its constructor run
    // first. Due times are 100 ms for the first tick up to 1400 ms for the fourteenth.
    QObject::connect(timers[1], &Timer::timer, [&] {
        ++forwardTicks;
        report(forwardTicks == 14 ? "forward_last_frame" : "frame", 100 * forwardTicks);
    });
    QObject::connect(timers[2], &Timer::timer, [&] {
        report("answer_shows", 2900);
        std::printf("reveal_work %.1f\n", double(monotonicNs() - wakes.lastWakeNs()) / 1e3);
    });
    QObject::connect(timers[3], &Timer::timer, [&] { report("answer_hides", 4900); });
    QObject::connect(timers[4], &Timer::timer, [&] {
        ++backwardTicks;
        // Ticks 1 to 13 are due at 5000 to 6200 ms; the fourteenth, at 6300 ms, ends the cycle.
        if (backwardTicks < 14) {
            report("frame", 4900 + 100 * backwardTicks);
            return;
        }
        report("rest_on_frame_1", 6300);
        std::fflush(stdout);
        // The count is compared for equality after each increment, so cycles must be at least 1
        // for the loop to end.
        if (++cycle == cycles)
            QCoreApplication::quit();
        else
            QTimer::singleShot(300, ask);
    });
    QTimer::singleShot(1000, ask);
    return application.exec();
}

int measureStartup()
{
    XcbApplication application;
    DesktopWindowSystem system;
    Form1 form(system);
    // Installed before show(), so that the first paint cannot come before the filter is in place.
    FirstPaintProbe probe(&form);
    form.show();
    return application.exec();
}

int measureDecodes()
{
    // QApplication takes argc by reference and may edit the argument list, so these are writable
    // arrays that outlive it.
    char name[] = "quorvane-bench";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char *argv[] = {name, platform, offscreen, nullptr};
    int argc = 3;
    QApplication application(argc, argv);
    CountingWindowSystem system;
    Form1 form(system);
    form.show();
    std::printf("decodes_at_creation %d\n", system.decodes);

    // Every frame the display box shows must be the frame store's own pixels, not a copy.
    auto *image2 = form.findChild<PictureBox *>(QStringLiteral("Image2"));
    // Compares addresses, not pixels: an implicitly shared image keeps its address, while a
    // detached or converted one gets a new one.
    std::vector<const uchar *> store;
    for (int k = 0; k < 15; ++k)
        store.push_back(form.findChild<PictureBox *>(QStringLiteral("Image1(%1)").arg(k))->picture().constBits());
    int copies = 0;
    for (int n : {1, 4}) {
        QObject::connect(form.findChild<Timer *>(QStringLiteral("Timer%1").arg(n)), &Timer::timer, [&] {
            if (std::find(store.begin(), store.end(), image2->picture().constBits()) == store.end())
                ++copies;
        });
    }
    const int before = system.decodes;
    form.findChild<QPushButton *>(QStringLiteral("Question"))->click();
    // The phase probe expects rest 6300 ms after the click, so 8 seconds of virtual time covers
    // the whole cycle.
    system.clock().advanceBy(std::chrono::seconds(8));
    QCoreApplication::processEvents();
    std::printf("decodes_over_a_cycle %d\nframes_copied %d\n", system.decodes - before, copies);
    return 0;
}

int spin()
{
    // Volatile makes each increment a real memory access, so the endless loop cannot be optimised
    // away.
    volatile quint64 n = 0;
    for (;;)
        n = n + 1;
}
