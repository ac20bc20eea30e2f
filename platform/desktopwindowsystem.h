#ifndef DESKTOPWINDOWSYSTEM_H
#define DESKTOPWINDOWSYSTEM_H

#include "realclock.h"
#include "windowsystem.h"

#include <optional>

// The window system of the running program: real time, and an end that leaves at once.
class DesktopWindowSystem final : public WindowSystem
{
public:
    DesktopWindowSystem() = default;

    Clock &clock() override { return m_clock; }
    [[noreturn]] void end() override;

    // Why the window cannot be shown on the X display, or nothing when it can: no display can
    // be reached, the display has no such screen, or the screen cannot show the window's
    // colours. The window needs the X11 window manager's hints, so on a Wayland desktop it runs
    // through XWayland.
    static std::optional<QString> displayProblem();

private:
    RealClock m_clock;
};

#endif // DESKTOPWINDOWSYSTEM_H
