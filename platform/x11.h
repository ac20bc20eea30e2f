#ifndef X11_H
#define X11_H

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <xcb/xproto.h>

#include <functional>

class QWindow;

// The visual of a screen's root window, which describes its pixels: Qt draws top-level windows
// in it. Null where the screen lists none of that id.
const xcb_visualtype_t *rootVisualOf(const xcb_screen_t *screen);

// Asks the window manager to give the window no button on the task bar. Qt has no flag for it
// on X11 short of making a tool window, so the state is set on the native window, which must
// not be mapped yet. Does nothing on other platforms.
void keepOffTaskbar(QWindow *window);

// The frame that the window manager will put around a window, asked of it before the window is
// mapped. Asked as soon as the window exists, the answer is there by the time it is shown.
class FrameMarginsRequest
{
public:
    // Asks, where a window manager runs that can tell in advance.
    explicit FrameMarginsRequest(QWindow *window);

    // The answer, in the window's own pixels, waiting a while for it. None where nothing was
    // asked or no answer came, and on other platforms.
    QMargins margins() const;

private:
    QWindow *const m_window;
    bool m_asked = false;
};

// Calls `destroyed` when another program destroys the window's native window, as
// `xdotool windowclose` does: Qt tells its widgets nothing of it, and a window that is gone can
// never be closed. A window that Qt itself destroys calls nothing. Does nothing on other
// platforms.
class NativeWindowDestroyedWatch final : public QAbstractNativeEventFilter
{
public:
    // Qt stops calling the watch when it is destroyed.
    NativeWindowDestroyedWatch(QWindow *window, std::function<void()> destroyed);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWindow *const m_window;
    const std::function<void()> m_destroyed;
};

#endif // X11_H
