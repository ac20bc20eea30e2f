#ifndef PROGRAMWINDOW_H
#define PROGRAMWINDOW_H

#include "x11session.h"

#include <QProcess>

#include <chrono>
#include <functional>

// Polls `condition` until it holds or `timeout` has passed, letting Qt's events run meanwhile.
// The machines are shared and noisy: timeouts are generous and say nothing about speed.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout);

// Where a screenshot of that name is saved, in the build tree, for a person to look at.
QString screenshotPath(const QString &name);

// The program itself, started as a child process on the test's X server, and its window as the
// window manager has taken it in.
class ProgramWindow
{
public:
    explicit ProgramWindow(const X11Session &x11);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow &) = delete;
    ProgramWindow &operator=(const ProgramWindow &) = delete;

    // Starts the program and waits until its window is mapped, framed and painted. On failure
    // says why.
    bool start(QString *problem);

    xcb_window_t window() const { return m_window; }
    // The client area on the screen, where the window manager put it.
    QRect clientRect() const { return m_x11.clientRect(m_window); }
    QPoint onScreen(QPoint clientPoint) const { return clientRect().topLeft() + clientPoint; }

    QImage grabClient() const { return m_x11.grab(clientRect()); }
    QImage grab(const QRect &clientArea) const
    {
        return m_x11.grab(clientArea.translated(clientRect().topLeft()));
    }

    // A real click at the centre of a rectangle of the client area.
    void click(const QRect &clientArea) const { m_x11.click(onScreen(clientArea.center())); }
    // The close box at the right end of the window manager's title bar: a square button about
    // as tall as the bar, so its centre lies half the bar's height in from the bar's right end.
    QPoint closeBoxOnScreen() const;
    // Whether the window has the keyboard, waiting for it a while.
    bool hasKeyboardFocus() const;

    // Whether the program has ended within `timeout`, by itself, with exit status 0.
    bool endsCleanlyWithin(std::chrono::milliseconds timeout, QString *problem);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

private:
    const X11Session &m_x11;
    QProcess m_process;
    xcb_window_t m_window = XCB_NONE;
};

#endif // PROGRAMWINDOW_H
