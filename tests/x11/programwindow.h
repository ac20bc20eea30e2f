#ifndef PROGRAMWINDOW_H
#define PROGRAMWINDOW_H

#include "displayarea.h"
#include "x11session.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>

// Polls `condition` until it holds or `timeout` has passed, letting Qt's events run meanwhile.
// The machines are shared and noisy: timeouts are generous and say nothing about speed.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout);

// Where a screenshot of that name is saved, in the build tree, for a person to look at.
QString screenshotPath(const QString &name);

// How the program is started: the arguments on its command line, a tracer that runs it as its
// own child (the tracer's command and options, before the program's path), or none, and
// variables set in its environment beside the test's own ("NAME=value").
struct Launch
{
    QStringList arguments = {};
    QStringList tracer = {};
    QStringList environment = {};
};

// The program itself, started as a child process on the X server of the test's session, and its
// window as the window manager has taken it in.
class ProgramWindow
{
public:
    explicit ProgramWindow(const X11Session &x11);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow &) = delete;
    ProgramWindow &operator=(const ProgramWindow &) = delete;

    // Starts the program and waits until its window is mapped, framed and painted. On failure
    // says why.
    bool start(QString *problem, const Launch &launch = {});

    // The program's own process, not its tracer's.
    qint64 pid() const { return m_pid; }
    xcb_window_t window() const { return m_window; }
    // The client area on the screen, where the window manager put it.
    QRect clientRect() const { return m_x11.clientRect(m_window); }
    QPoint onScreen(QPoint clientPoint) const { return clientRect().topLeft() + clientPoint; }

    QImage grabClient() const { return m_x11.grab(clientRect()); }
    QImage grab(const QRect &clientArea) const
    {
        return m_x11.grab(clientArea.translated(clientRect().topLeft()));
    }

    // What the display area shows now, and a wait until it shows what is wanted.
    Scene scene(const DisplayAreaLooks &looks) const { return looks.sceneIn(grabClient()); }
    bool waitForScene(const DisplayAreaLooks &looks, const std::function<bool(const Scene &)> &wanted,
                      Scene *last = nullptr) const;

    // A real click at the centre of a rectangle of the client area.
    void click(const QRect &clientArea) const { m_x11.click(onScreen(clientArea.center())); }
    // Asks a question with a real click and waits for the whole cycle on screen: the answer
    // shows, then the orb rests on frame 1 with the answer hidden. On failure says what showed.
    bool runsACycleToRest(const DisplayAreaLooks &looks, QString *problem) const;
    // The close box at the right end of the window manager's title bar: a square button about
    // as tall as the bar, so its centre lies half the bar's height in from the bar's right end.
    QPoint closeBoxOnScreen() const;
    // Whether the window has the keyboard, waiting for it a while.
    bool hasKeyboardFocus() const;

    // Whether the program has ended within `timeout`, by itself, with exit status 0.
    bool endsCleanlyWithin(std::chrono::milliseconds timeout, QString *problem);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // What it has printed on its standard output so far.
    QByteArray standardOutput() { return m_process.readAllStandardOutput(); }

private:
    const X11Session &m_x11;
    QProcess m_process;
    qint64 m_pid = 0;
    xcb_window_t m_window = XCB_NONE;
};

#endif // PROGRAMWINDOW_H
