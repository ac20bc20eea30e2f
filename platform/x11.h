#ifndef X11_H
#define X11_H

#include <xcb/xproto.h>

class QWindow;

// The visual of a screen's root window, which describes its pixels: Qt draws top-level windows
// in it. Null where the screen lists none of that id.
const xcb_visualtype_t *rootVisualOf(const xcb_screen_t *screen);

// Asks the window manager to give the window no button on the task bar. Qt has no flag for it
// on X11 short of making a tool window, so the state is set on the native window, which must
// not be mapped yet. Does nothing on other platforms.
void keepOffTaskbar(QWindow *window);

#endif // X11_H
