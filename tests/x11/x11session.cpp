/*
 * Talks to an X server over a connection of its own, to look at other programs' windows and screen
 * pixels and to feed the server key and pointer input. The constructor connects, picks the screen,
 * asks for XTest and works out the pixel layout; where a step fails it leaves a message in
 * m_problem and stops, so the members set after that step are not filled in. Window questions are
 * synchronous round trips that turn a missing reply into an empty value, since a window may vanish
 * between two requests. Input requests are only queued by fakeInput() and take effect for certain
 * once sync() has returned. Grabbed and expected images go through the same colour conversion, so
 * they can be compared pixel by pixel.
 */
#include "x11session.h"

#include "platform/x11.h"

#include <QThread>

#include <xcb/xtest.h>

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

constexpr quint32 keysymShiftL = 0xffe1;

// The whole of a property, of whatever type.
ReplyPtr<xcb_get_property_reply_t> getProperty(xcb_connection_t *connection, xcb_window_t window,
                                               xcb_atom_t property)
{
    // The length is an upper limit, not a size to allocate: 1 << 24 units are 64 MiB, and the
    // server returns just what the property holds. A property that is not set still gets a reply,
    // with format 0, which the callers' format checks turn away.
    constexpr quint32 asLongAsItIs = 1u << 24; // in 32-bit units
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         asLongAsItIs),
        nullptr));
}

} // namespace

X11Session::X11Session(const QString &display)
    : m_display(display.isEmpty() ? QString::fromLocal8Bit(qgetenv("DISPLAY")) : display)
{
    int screenNumber = 0;
    m_connection = xcb_connect(m_display.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        m_problem = QStringLiteral("cannot connect to the X display \"%1\"").arg(m_display);
        return;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The display's name may choose a screen: ":0.1" gives screenNumber 1, so the iterator takes
    // one step from the first screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_screen = screens.data;

    const ReplyPtr<xcb_test_get_version_reply_t> xtest(xcb_test_get_version_reply(
        m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr));
    // xcb shuts the connection down when a request belongs to an extension the server lacks, so
    // the reply is null and nothing later could be asked on this connection either.
    if (!xtest) {
        m_problem = QStringLiteral("the X server has no XTest extension for real input");
        return;
    }

    // grab() reads true colour in 16-bit or 32-bit pixels, least significant byte first, which
    // is what Xvfb and common servers give at depths 15, 16, 24 and 30.
    const xcb_visualtype_t *visual = rootVisualOf(m_screen);
    int bitsPerPixel = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        // Depth and storage size differ: pixels of depth 24 usually take 32 bits. If no format
        // matches the root's depth, bitsPerPixel stays 0 and the check below refuses the screen.
        if (formats.data->depth == m_screen->root_depth)
            bitsPerPixel = formats.data->bits_per_pixel;
    }
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR
        || (bitsPerPixel != 16 && bitsPerPixel != 32)
        || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        m_problem = QStringLiteral("the screen's pixel format is not true colour in 16-bit or "
                                   "32-bit pixels, least significant byte first");
        return;
    }
    m_bytesPerPixel = bitsPerPixel / 8;
    const std::array masks{visual->red_mask, visual->green_mask, visual->blue_mask};
    // Each mask becomes a shift and a width: a red mask of 0xf800 has 11 trailing zeros and 5 set
    // bits, so red is (pixel >> 11) & 31.
    for (std::size_t i = 0; i < masks.size(); ++i)
        m_channels[i] = {int(qCountTrailingZeroBits(masks[i])), int(qPopulationCount(masks[i]))};
}

X11Session::~X11Session()
{
    // Needed after a failed connection too: xcb_connect() never returns null, and what it returns
    // is given back here.
    xcb_disconnect(m_connection);
}

xcb_atom_t X11Session::atom(const char *name) const
{
    // The 0 for only_if_exists makes the server create an unknown name, so XCB_ATOM_NONE comes
    // back only when the request itself fails.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<quint16>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString X11Session::atomName(xcb_atom_t atom) const
{
    const ReplyPtr<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    if (!reply)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

std::vector<quint32> X11Session::property32(xcb_window_t window, const char *name) const
{
    const auto reply = getProperty(m_connection, window, atom(name));
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // xcb gives the value's length in bytes, hence the division by 4. The values lie inside the
    // reply, so they are copied before it is freed.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()) / 4);
    return std::vector<quint32>(values, values + count);
}

QString X11Session::textProperty(xcb_window_t window, const char *name) const
{
    const auto reply = getProperty(m_connection, window, atom(name));
    if (!reply || reply->format != 8)
        return {};
    const auto *text = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    // The property's type decides the decoding: UTF8_STRING is UTF-8, and anything else in 8-bit
    // units is read as Latin-1, the encoding of the older STRING type.
    if (reply->type == atom("UTF8_STRING"))
        return QString::fromUtf8(text, length);
    return QString::fromLatin1(text, length);
}

QStringList X11Session::atomNames(xcb_window_t window, const char *name) const
{
    QStringList names;
    // An atom whose name cannot be fetched adds a null string, so the list keeps the property's
    // length and order.
    for (const quint32 value : property32(window, name))
        names.append(atomName(value));
    return names;
}

std::optional<xcb_window_t> X11Session::managedWindowOf(qint64 pid) const
{
    // Takes the first match in the window manager's list, so a process with several managed
    // windows gets just one of them. Windows that do not state a process give an empty vector and
    // are passed over.
    for (const quint32 window : property32(m_screen->root, "_NET_CLIENT_LIST")) {
        const std::vector<quint32> owner = property32(window, "_NET_WM_PID");
        if (owner.size() == 1 && qint64(owner.front()) == pid)
            return window;
    }
    return std::nullopt;
}

bool X11Session::isViewable(xcb_window_t window) const
{
    const ReplyPtr<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable is more than mapped: every ancestor must be mapped too, so a window inside a frame
    // that is still unmapped does not count. A window that no longer exists gives no reply and so
    // false.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t X11Session::inputFocus() const
{
    const ReplyPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

QRect X11Session::clientRect(xcb_window_t window) const
{
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The geometry's own x and y are relative to the parent, which is the frame once a window
    // manager has reparented the window. Translating the window's (0, 0) to the root gives the
    // client area's place on the screen.
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0),
        nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

std::optional<QMargins> X11Session::frameExtents(xcb_window_t window) const
{
    const std::vector<quint32> extents = property32(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

QSize X11Session::screenSize() const
{
    return m_screen ? QSize(m_screen->width_in_pixels, m_screen->height_in_pixels) : QSize();
}

bool X11Session::hasWindowManager() const
{
    // The root's property names a window that must carry the same property naming itself. A value
    // left behind by a window manager that has ended fails the second look, as its window is gone.
    const auto taken = [&] {
        const std::vector<quint32> check = property32(m_screen->root, "_NET_SUPPORTING_WM_CHECK");
        return check.size() == 1
               && property32(check.front(), "_NET_SUPPORTING_WM_CHECK") == check;
    };
    // A window manager may still be starting, so this blocks for up to 400 waits of 50 ms, about
    // 20 s, before it says no.
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (taken())
            return true;
        QThread::msleep(50);
    }
    return false;
}

QRgb X11Session::colourOf(quint32 pixel) const
{
    std::array<int, 3> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Channel channel = m_channels[i];
        const quint32 most = (1u << channel.bits) - 1;
        const quint32 level = (pixel >> channel.shift) & most;
        // Scales to 0..255, and adding most / 2 rounds to the nearest: level 16 of a 5-bit channel
        // gives (16 * 255 + 15) / 31 = 132.
        levels[i] = int((level * 255 + most / 2) / most);
    }
    return qRgb(levels[0], levels[1], levels[2]);
}

quint32 X11Session::pixelOf(QRgb colour) const
{
    // As Qt writes a colour into fewer bits than eight: the lowest are dropped.
    const std::array levels{qRed(colour), qGreen(colour), qBlue(colour)};
    quint32 pixel = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Channel channel = m_channels[i];
        const auto level = quint32(levels[i]);
        // For 5 bits, 135 >> 3 is 16, which colourOf() turns into 132: the loss that asShown()
        // reproduces.
        const quint32 inBits = channel.bits >= 8 ? level << (channel.bits - 8)
                                                 : level >> (8 - channel.bits);
        pixel |= inBits << channel.shift;
    }
    return pixel;
}

QImage X11Session::asShown(const QImage &image) const
{
    // The 32-bit format comes first because the loop rewrites each line in place as QRgb values.
    QImage shown = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            line[x] = colourOf(pixelOf(line[x]));
    }
    return shown;
}

QImage X11Session::grab(const QRect &screenRect) const
{
    // The server refuses an image request that reaches beyond the screen, so the rectangle is
    // clipped. The result is then smaller than asked for, and its top left pixel is that of the
    // clipped rectangle.
    const QRect rect = screenRect.intersected(QRect(QPoint(0, 0), screenSize()));
    if (rect.isEmpty())
        return {};
    const ReplyPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root,
                      static_cast<qint16>(rect.x()), static_cast<qint16>(rect.y()),
                      static_cast<quint16>(rect.width()), static_cast<quint16>(rect.height()),
                      ~0u),
        nullptr));
    if (!reply)
        return {};
    // Each line is padded to whole 32-bit words.
    const qsizetype bytesPerLine = (qsizetype(rect.width()) * m_bytesPerPixel + 3) / 4 * 4;
    if (xcb_get_image_data_length(reply.get()) < bytesPerLine * rect.height())
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    const uchar *data = xcb_get_image_data(reply.get());
    for (int y = 0; y < rect.height(); ++y) {
        const uchar *pixels = data + y * bytesPerLine;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            quint32 pixel = 0;
            // Putting the pixel together byte by byte keeps the result independent of the byte
            // order of the machine the test runs on: 0x00, 0xf8 gives 0xf800.
            for (int byte = 0; byte < m_bytesPerPixel; ++byte)
                pixel |= quint32(pixels[x * m_bytesPerPixel + byte]) << (8 * byte);
            line[x] = colourOf(pixel);
        }
    }
    return image;
}

void X11Session::destroyWindow(xcb_window_t window) const
{
    // The server destroys the window without asking the program that owns it, unlike
    // askWindowManagerToClose().
    xcb_destroy_window(m_connection, window);
    sync();
}

void X11Session::fakeInput(quint8 type, quint8 detail, QPoint screenPoint) const
{
    // For motion, detail 0 means absolute coordinates on the given root; for keys and buttons,
    // detail is the keycode or button number and the point is not used.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_screen->root,
                        static_cast<qint16>(screenPoint.x()), static_cast<qint16>(screenPoint.y()),
                        XCB_NONE);
}

void X11Session::sync() const
{
    // The reply's content does not matter. The server handles a connection's requests in order, so
    // a reply to this one means that it has handled those before it. It does not mean that the
    // program receiving the input has reacted, so callers still have to wait for the effect.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void X11Session::moveTo(QPoint screenPoint) const
{
    fakeInput(XCB_MOTION_NOTIFY, 0, screenPoint);
    sync();
}

void X11Session::click(QPoint screenPoint) const
{
    // A button press lands wherever the pointer is, so the motion must come first. The pointer
    // stays at this point afterwards.
    fakeInput(XCB_MOTION_NOTIFY, 0, screenPoint);
    fakeInput(XCB_BUTTON_PRESS, 1);
    fakeInput(XCB_BUTTON_RELEASE, 1);
    sync();
}

xcb_keycode_t X11Session::keycodeOf(quint32 keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const quint8 first = setup->min_keycode;
    const auto count = static_cast<quint8>(setup->max_keycode - first + 1);
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i) {
        // The list holds keysyms_per_keycode entries for each key in turn: with first 8 and 7
        // entries per key, index 297 is keycode 8 + 42 = 50. The column is dropped, so a keysym
        // found in a shifted column needs withShift from the caller of tapKey(). The 0 returned
        // for no match is no valid keycode, as those start at 8.
        if (keysyms[i] == keysym)
            return static_cast<xcb_keycode_t>(first + i / mapping->keysyms_per_keycode);
    }
    return 0;
}

void X11Session::tapKey(quint32 keysym, bool withShift) const
{
    const xcb_keycode_t shift = keycodeOf(keysymShiftL);
    const xcb_keycode_t key = keycodeOf(keysym);
    // Shift goes down before the key and up after it, so that both of the key's events carry it.
    if (withShift)
        fakeInput(XCB_KEY_PRESS, shift);
    fakeInput(XCB_KEY_PRESS, key);
    fakeInput(XCB_KEY_RELEASE, key);
    if (withShift)
        fakeInput(XCB_KEY_RELEASE, shift);
    sync();
}

void X11Session::pressKey(quint32 keysym) const
{
    // The key stays down on the server until releaseKey() is called with the same keysym.
    fakeInput(XCB_KEY_PRESS, keycodeOf(keysym));
    sync();
}

void X11Session::releaseKey(quint32 keysym) const
{
    fakeInput(XCB_KEY_RELEASE, keycodeOf(keysym));
    sync();
}

void X11Session::askWindowManagerToClose(xcb_window_t window) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // from a pager: the user asked for it
    // Window managers listen for such requests on the root window through these two event masks,
    // so the message goes there and names its target in message.window. The sync() below ensures
    // that the server has handled the sending, not that the window has closed.
    xcb_send_event(m_connection, 0, m_screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    sync();
}
