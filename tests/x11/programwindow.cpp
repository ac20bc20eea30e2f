#include "programwindow.h"

#include "displayarea.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Longer than anything the cycle waits for, whatever the machine's load.
constexpr auto generously = 30s;

// The child of a process that runs a program, or 0 while it has none. A tracer may start other
// children of its own before the program, as strace does to try out what the kernel offers.
qint64 childRunning(qint64 pid, const QString &program)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QByteArray &child : children.readAll().split(' ')) {
        if (!child.isEmpty()
            && QFileInfo(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(child)))
                       .canonicalFilePath()
                   == wanted)
            return child.toLongLong();
    }
    return 0;
}

} // namespace

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(QUORVANE_SCREENSHOTS));
    return QStringLiteral(QUORVANE_SCREENSHOTS "/") + name;
}

ProgramWindow::ProgramWindow(const X11Session &x11)
    : m_x11(x11)
{
}

ProgramWindow::~ProgramWindow()
{
    if (isRunning()) {
        // The program first: a traced program whose tracer is gone no longer gets its system
        // calls through, and would be left behind spinning.
        if (m_pid != 0 && m_pid != m_process.processId())
            ::kill(pid_t(m_pid), SIGKILL);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramWindow::start(QString *problem, const Launch &launch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the test's own, not the program's
    environment.insert(QStringLiteral("DISPLAY"), m_x11.display());
    for (const QString &variable : launch.environment) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Killed with the test should the test itself be killed, by its watchdog say, and leave
    // without ending it: left running, it would keep the test's output open and hold up ctest.
    m_process.setChildProcessModifier(
        [] { prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(SIGKILL)); });
    const QString program = QStringLiteral(QUORVANE_PROGRAM);
    if (launch.tracer.isEmpty())
        m_process.start(program, launch.arguments);
    else
        m_process.start(launch.tracer.first(),
                        launch.tracer.mid(1) + QStringList{program} + launch.arguments);
    if (!m_process.waitForStarted(10000)) {
        *problem = QStringLiteral("the program did not start: %1").arg(m_process.errorString());
        return false;
    }
    m_pid = m_process.processId();
    if (!launch.tracer.isEmpty()
        && !waitUntil([&] { return (m_pid = childRunning(m_process.processId(), program)) != 0; },
                      20s)) {
        *problem = QStringLiteral("the tracer %1 started no program").arg(launch.tracer.first());
        return false;
    }
    const bool framed = waitUntil(
        [&] {
            const auto window = m_x11.managedWindowOf(m_pid);
            if (!window || !m_x11.isViewable(*window) || !m_x11.frameExtents(*window))
                return false;
            m_window = *window;
            return true;
        },
        20s);
    if (!framed) {
        *problem = isRunning() ? QStringLiteral("no window of the program was mapped and framed")
                               : QStringLiteral("the program ended before its window showed");
        return false;
    }
    // Painted once the bare background shows its colour.
    if (!waitUntil([&] { return grab(QRect(Client::background, QSize(1, 1))).pixelColor(0, 0)
                                    == m_x11.asShown(Client::backColour); },
                   20s)) {
        *problem = QStringLiteral("the window was never painted with its background colour");
        return false;
    }
    return true;
}

bool ProgramWindow::waitForScene(const DisplayAreaLooks &looks,
                                 const std::function<bool(const Scene &)> &wanted, Scene *last) const
{
    Scene seen;
    const bool shown = waitUntil(
        [&] {
            seen = scene(looks);
            return wanted(seen);
        },
        generously);
    if (last)
        *last = seen;
    return shown;
}

bool ProgramWindow::runsACycleToRest(const DisplayAreaLooks &looks, QString *problem) const
{
    click(Client::questionButton);
    Scene seen;
    if (!waitForScene(looks, [](const Scene &s) { return s.answerShows; }, &seen)) {
        *problem = QStringLiteral("no answer showed after the question; the window shows %1")
                       .arg(seen.toString());
        return false;
    }
    if (!waitForScene(looks, [](const Scene &s) { return s == Scene{1, false}; }, &seen)) {
        *problem = QStringLiteral("the orb did not come to rest on frame 1; the window shows %1")
                       .arg(seen.toString());
        return false;
    }
    return true;
}

QPoint ProgramWindow::closeBoxOnScreen() const
{
    const QRect client = clientRect();
    const QMargins frame = m_x11.frameExtents(m_window).value_or(QMargins());
    const QRect titleBar(client.left(), client.top() - frame.top(), client.width(), frame.top());
    return QPoint(titleBar.right() - titleBar.height() / 2, titleBar.center().y());
}

bool ProgramWindow::hasKeyboardFocus() const
{
    // The keyboard focus, not _NET_ACTIVE_WINDOW: a window of an earlier run of the program
    // may have had the same id, and the property may still name it.
    return waitUntil([&] { return m_x11.inputFocus() == m_window; }, 20s);
}

bool ProgramWindow::endsCleanlyWithin(std::chrono::milliseconds timeout, QString *problem)
{
    if (!waitUntil([&] { return !isRunning(); }, timeout)) {
        *problem = QStringLiteral("the program was still running %1 ms later")
                       .arg(qint64(timeout.count()));
        return false;
    }
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        *problem = QStringLiteral("the program ended with %1 %2")
                       .arg(m_process.exitStatus() == QProcess::NormalExit ? "status" : "signal")
                       .arg(m_process.exitCode());
        return false;
    }
    return true;
}
