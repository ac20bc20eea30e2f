// A bare Qt program to measure the window's start-up against: one window of the same size with
// one button, measured by the same probe.
#include "support.h"

#include <QPushButton>
#include <QWidget>

int main()
{
    XcbApplication application;
    QWidget window;
    window.setFixedSize(169, 240);
    QPushButton button(QStringLiteral("Ask a Question"), &window);
    button.setGeometry(8, 176, 153, 25);
    FirstPaintProbe probe(&window);
    window.show();
    return application.exec();
}
