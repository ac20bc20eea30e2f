/*
 * Supplies the process readings and event-loop helpers that the measurements share. RateProbe lets
 * a warm-up second pass, takes a baseline of ticks and CPU time, and reports only the differences
 * from it. FirstPaintProbe works as an event filter that passes its events on. Both quit the
 * application when done, so they must outlive the running loop.
 */
#include "support.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files in /proc report a size of 0, so the whole text is read at once rather than by testing
    // for the end. A line "VmHWM:   51234 kB" is cut to "51234 kB" and gives 51234.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Members are initialised in the order they are declared, so the strings, the pointers into them
// and the count of 3 are ready before QApplication takes them. Changing the strings later could
// leave those pointers dangling.
XcbApplication::XcbApplication()
    : m_arguments{"quorvane-bench", "-platform", "xcb"},
      m_argv{m_arguments[0].data(), m_arguments[1].data(), m_arguments[2].data(), nullptr},
      m_application(m_argc, m_argv)
{
}

void RateProbe::start(double seconds)
{
    QTimer::singleShot(1000, [this, seconds] {
        m_startTicks = m_ticks;
        m_startCpu = cpuSeconds();
        m_clock.start();
        // The window is cut to whole milliseconds, so 2.5 seconds becomes 2500.
        QTimer::singleShot(int(seconds * 1000), [this] { finish(); });
    });
}

void RateProbe::finish()
{
    // Divides by the time that really passed, since the closing timer may fire late: 10,050 ticks
    // in 10.05 seconds is still 1000 per second.
    const double elapsed = double(m_clock.nsecsElapsed()) / 1e9;
    std::printf("ticks_per_second %.2f\ncpu_per_second %.6f\n",
                double(m_ticks - m_startTicks) / elapsed, (cpuSeconds() - m_startCpu) / elapsed);
    std::fflush(stdout);
    QCoreApplication::quit();
}

FirstPaintProbe::FirstPaintProbe(QWidget *window)
{
    window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Runs once the paint has ended and the frame has gone to the X server.
        QTimer::singleShot(0, this, [] {
            std::printf("painted_ns %lld\n", static_cast<long long>(monotonicNs()));
            std::fflush(stdout);
            QTimer::singleShot(1000, [] {
                std::printf("peak_memory_kb %ld\n", peakMemoryKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
    }
    // The base class returns false, so the window still receives its paint event.
    return QObject::eventFilter(watched, event);
}
