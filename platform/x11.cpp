#include "x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands its replies over to be freed with free().
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Qt's connection to the X server, or none on other platforms.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

const xcb_visualtype_t *rootVisualOf(const xcb_screen_t *screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

void keepOffTaskbar(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!window || !connection)
        return;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Appended, and Qt merges its own states with what it finds when it maps the window.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
}

NativeWindowDestroyedWatch::NativeWindowDestroyedWatch(QWindow *window,
                                                       std::function<void()> destroyed)
    : m_window(window), m_destroyed(std::move(destroyed))
{
    if (x11Connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

bool NativeWindowDestroyedWatch::nativeEventFilter(const QByteArray &eventType, void *message,
                                                   qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // Only the server's own word counts: an event that a client sent on (its type's top bit set)
    // does not mean that the window is gone.
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (event->response_type != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroy = static_cast<const xcb_destroy_notify_event_t *>(message);
    // Qt lets go of its platform window before it destroys the native one itself.
    if (m_window->handle() && destroy->window == static_cast<xcb_window_t>(m_window->winId()))
        m_destroyed();
    return false;
}
