#ifndef SUPPORT_H
#define SUPPORT_H

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>

#include <vector>

// What the measuring processes share.

double cpuSeconds(); // of this process, user and system
qint64 monotonicNs(); // CLOCK_MONOTONIC, comparable across processes
long peakMemoryKb(); // VmHWM of this process

// QApplication on X11, as the program runs, with its arguments kept alive for its whole life.
class XcbApplication
{
public:
    XcbApplication();
    int exec() { return QApplication::exec(); }

private:
    std::vector<QByteArray> m_arguments;
    char *m_argv[4];
    int m_argc = 3;
    QApplication m_application;
};

// Counts ticks over a measured window after a warm-up second, then prints the rate and the CPU
// time it took and quits.
class RateProbe
{
public:
    void tick() { ++m_ticks; }
    void start(double seconds);

private:
    void finish();

    quint64 m_ticks = 0;
    quint64 m_startTicks = 0;
    double m_startCpu = 0;
    QElapsedTimer m_clock;
};

// Prints the time of the first frame the window paints, then its peak memory a second later,
// and quits.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};

#endif // SUPPORT_H
