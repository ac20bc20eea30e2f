#include "desktopwindowsystem.h"

#include <xcb/xcb.h>

#include <cstdlib>

void DesktopWindowSystem::end()
{
    // Nothing is saved and nothing is asked: the process leaves without running another
    // handler, and the X server closes the window with the connection.
    std::_Exit(EXIT_SUCCESS);
}

std::optional<QString> DesktopWindowSystem::displayProblem()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == 0)
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no X display to open a window on (DISPLAY is not set)");
    return QStringLiteral("cannot open a window on the X display \"%1\"")
        .arg(QString::fromLocal8Bit(display));
}
