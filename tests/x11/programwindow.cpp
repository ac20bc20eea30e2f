#include "programwindow.h"

#include "displayarea.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

using namespace std::chrono_literals;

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
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramWindow::start(QString *problem)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the test's own, not the program's
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(QUORVANE_PROGRAM), {});
    if (!m_process.waitForStarted(10000)) {
        *problem = QStringLiteral("the program did not start: %1").arg(m_process.errorString());
        return false;
    }
    const qint64 pid = m_process.processId();
    const bool framed = waitUntil(
        [&] {
            const auto window = m_x11.managedWindowOf(pid);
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
                                    == Client::backColour; },
                   20s)) {
        *problem = QStringLiteral("the window was never painted with its background colour");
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
