#include "desktopwindowsystem.h"

#include "x11.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Qt's X11 backend draws a window only in true colour: on a colour-mapped screen, or one of
// fewer than 15 bits, it paints nothing and warns at every paint.
constexpr int leastTrueColourDepth = 15;

const char *visualClassName(quint8 visualClass)
{
    switch (visualClass) {
    case XCB_VISUAL_CLASS_STATIC_GRAY:
        return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE:
        return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR:
        return "StaticColor";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR:
        return "PseudoColor";
    case XCB_VISUAL_CLASS_TRUE_COLOR:
        return "TrueColor";
    case XCB_VISUAL_CLASS_DIRECT_COLOR:
        return "DirectColor";
    }
    return "unknown";
}

QString noSuchScreen(const QString &display, int screenNumber)
{
    return QStringLiteral("cannot open a window on the X display \"%1\": it has no screen %2")
        .arg(display)
        .arg(screenNumber);
}

// Why the window cannot be shown on the screen of an open connection, or nothing when it can.
std::optional<QString> screenProblem(xcb_connection_t *connection, int screenNumber,
                                     const QString &display)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return noSuchScreen(display, screenNumber);
    const xcb_screen_t *screen = screens.data;
    const xcb_visualtype_t *visual = rootVisualOf(screen);
    if (visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR
        && screen->root_depth >= leastTrueColourDepth)
        return std::nullopt;
    return QStringLiteral("cannot show the window on the X display \"%1\": its screen shows %2-bit "
                          "%3, and the window needs TrueColor of %4 bits or more")
        .arg(display)
        .arg(screen->root_depth)
        .arg(QLatin1String(visual ? visualClassName(visual->_class) : "unknown"))
        .arg(leastTrueColourDepth);
}

} // namespace

void DesktopWindowSystem::end()
{
    // Nothing is saved and nothing is asked: the process leaves without running another
    // handler, and the X server closes the window with the connection.
    std::_Exit(EXIT_SUCCESS);
}

std::optional<QString> DesktopWindowSystem::displayProblem()
{
    const QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    const int error = xcb_connection_has_error(connection);
    std::optional<QString> problem;
    if (error == 0)
        problem = screenProblem(connection, screenNumber, display);
    else if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        problem = noSuchScreen(display, screenNumber);
    else if (display.isEmpty())
        problem = QStringLiteral("no X display to open a window on (DISPLAY is not set)");
    else
        problem = QStringLiteral("cannot open a window on the X display \"%1\"").arg(display);
    xcb_disconnect(connection);
    return problem;
}
