#include "x11.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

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

// A property of 32-bit items, empty when the window has none of that type.
std::vector<quint32> property32(xcb_connection_t *connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type)
{
    constexpr quint32 asLongAsItIs = 1u << 16; // in 32-bit units
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, asLongAsItIs),
        nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const std::span values(static_cast<const quint32 *>(xcb_get_property_value(reply.get())),
                           std::size_t(xcb_get_property_value_length(reply.get())) / 4);
    return {values.begin(), values.end()};
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : xcb_window_t(XCB_NONE);
}

// Whether a window manager runs and says it supports `feature`. The root's list of supported
// features outlives a window manager that has gone, so its check window must be alive and
// name itself too.
bool windowManagerSupports(xcb_connection_t *connection, xcb_window_t root, const char *feature)
{
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<quint32> checkWindow = property32(connection, root, check, XCB_ATOM_WINDOW);
    if (checkWindow.size() != 1
        || property32(connection, checkWindow.front(), check, XCB_ATOM_WINDOW) != checkWindow)
        return false;
    const std::vector<quint32> supported =
        property32(connection, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const xcb_atom_t wanted = internAtom(connection, feature);
    return std::find(supported.begin(), supported.end(), wanted) != supported.end();
}

// The window manager answers within a millisecond or two, later only while it is still starting
// or the machine is very busy; this bounds the wait should it never answer.
constexpr auto frameExtentsWait = std::chrono::seconds(2);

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

FrameMarginsRequest::FrameMarginsRequest(QWindow *window)
    : m_window(window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto native = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(connection, native);
    if (root == XCB_NONE || !windowManagerSupports(connection, root, "_NET_REQUEST_FRAME_EXTENTS"))
        return;
    // The window manager answers by setting the frame's extents on the window.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = native;
    request.type = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
    m_asked = true;
}

QMargins FrameMarginsRequest::margins() const
{
    xcb_connection_t *connection = x11Connection();
    if (!m_asked || !connection)
        return {};
    // Read back, not waited for as an event: Qt's own event queue is not to be touched here.
    const auto native = static_cast<xcb_window_t>(m_window->winId());
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    const QDeadlineTimer deadline(frameExtentsWait);
    std::vector<quint32> frame;
    while ((frame = property32(connection, native, extents, XCB_ATOM_CARDINAL)).size() != 4) {
        if (deadline.hasExpired())
            return {};
        QThread::msleep(1);
    }
    // Left, right, top, bottom, in the screen's pixels; the window's own may be larger.
    const double ratio = m_window->devicePixelRatio();
    const auto toWindowPixels = [ratio](quint32 pixels) {
        return int(std::ceil(double(pixels) / ratio));
    };
    return QMargins(toWindowPixels(frame[0]), toWindowPixels(frame[2]), toWindowPixels(frame[1]),
                    toWindowPixels(frame[3]));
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
