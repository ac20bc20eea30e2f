#include "answer_window/form1.h"
#include "platform/desktopwindowsystem.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The program takes no arguments; Qt is only told to use X11, through XWayland on a
    // Wayland desktop, since the window relies on the X11 window manager's hints.
    static_cast<void>(argc);
    if (const auto problem = DesktopWindowSystem::displayProblem()) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(*problem));
        return 1;
    }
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
