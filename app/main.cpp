#include "answer_window/form1.h"
#include "platform/desktopwindowsystem.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Qt's accessibility bridge asks for the desktop's session bus as the window is built. Where the
// session names none and none lies in its runtime folder, the bus library would start one
// through dbus-launch: a second program, and a bus daemon left running after this one ends. The
// program starts nothing, so it names a bus that cannot be reached instead; a screen reader has
// nothing to talk to there anyway.
void keepTheBusLibraryFromStartingABus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char *argv[])
{
    // The program takes no arguments; Qt is only told to use X11, through XWayland on a
    // Wayland desktop, since the window relies on the X11 window manager's hints.
    static_cast<void>(argc);
    if (const auto problem = DesktopWindowSystem::displayProblem()) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(*problem));
        return 1;
    }
    keepTheBusLibraryFromStartingABus();
    char platformOption[] = "-platform";
    char platformName[] = "xcb";
    char *qtArguments[] = {argv[0], platformOption, platformName, nullptr};
    int qtArgumentCount = 3;
    QApplication application(qtArgumentCount, qtArguments);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    DesktopWindowSystem system;
    Form1 form(system);
    form.show();
    return application.exec();
}
