#ifndef X11_H
#define X11_H

class QWindow;

// Asks the window manager to give the window no button on the task bar. Qt has no flag for it
// on X11 short of making a tool window, so the state is set on the native window, which must
// not be mapped yet. Does nothing on other platforms.
void keepOffTaskbar(QWindow *window);

#endif // X11_H
