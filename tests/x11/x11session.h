#ifndef X11SESSION_H
#define X11SESSION_H

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <array>
#include <optional>
#include <vector>

// The test's own connection to the X server: it finds a window the window manager manages,
// reads the properties the window manager reads, grabs what the screen shows and sends real
// input through XTest, as a person's mouse and keyboard would.
class X11Session
{
public:
    // On the display given, or on the one DISPLAY names.
    explicit X11Session(const QString &display = {});
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Why the session cannot work (no display, no XTest, a screen format it cannot read);
    // empty when it can.
    QString problem() const { return m_problem; }
    // The display, as DISPLAY names it for a program started on it.
    QString display() const { return m_display; }
    QSize screenSize() const;

    // Whether a window manager has taken the screen, waiting for it a while.
    bool hasWindowManager() const;

    // The top-level window of the process that the window manager has taken in, if any.
    std::optional<xcb_window_t> managedWindowOf(qint64 pid) const;
    bool isViewable(xcb_window_t window) const;
    // The window that has the keyboard focus, where keys go.
    xcb_window_t inputFocus() const;

    // The client area on the screen: its absolute top-left corner and its size.
    QRect clientRect(xcb_window_t window) const;
    // The window manager's frame around the client area (_NET_FRAME_EXTENTS), if it has set it.
    std::optional<QMargins> frameExtents(xcb_window_t window) const;

    // A text property (STRING or UTF8_STRING); empty when the window has none.
    QString textProperty(xcb_window_t window, const char *name) const;
    // A property of 32-bit items (CARDINAL, WINDOW, hints structures), as stored.
    std::vector<quint32> property32(xcb_window_t window, const char *name) const;
    // An ATOM property, as the atoms' names.
    QStringList atomNames(xcb_window_t window, const char *name) const;

    // The screen's pixels in a rectangle of the screen, as the person sees them.
    QImage grab(const QRect &screenRect) const;
    // A picture in full colour as this screen shows it, with as many shades of each colour as
    // the screen's pixels hold.
    QImage asShown(const QImage &image) const;
    QColor asShown(QColor colour) const { return QColor(colourOf(pixelOf(colour.rgb()))); }

    void moveTo(QPoint screenPoint) const;
    // Moves there, presses and releases the left button.
    void click(QPoint screenPoint) const;
    // Presses and releases a key (an X keysym), with Shift held when asked.
    void tapKey(quint32 keysym, bool withShift = false) const;
    // Holds a key down, where the server repeats it as it does a person's, and lets it go.
    void pressKey(quint32 keysym) const;
    void releaseKey(quint32 keysym) const;
    // Asks the window manager to close the window, as a pager or `wmctrl -c` does.
    void askWindowManagerToClose(xcb_window_t window) const;
    // Destroys the window, as another program may, `xdotool windowclose` for one.
    void destroyWindow(xcb_window_t window) const;

private:
    xcb_atom_t atom(const char *name) const;
    QString atomName(xcb_atom_t atom) const;
    xcb_keycode_t keycodeOf(quint32 keysym) const;
    void fakeInput(quint8 type, quint8 detail, QPoint screenPoint = {}) const;
    // Waits until the server has handled every request sent so far.
    void sync() const;

    // How a pixel of the screen holds each colour: where its bits lie, and how many there are.
    struct Channel
    {
        int shift = 0;
        int bits = 8;
    };
    QRgb colourOf(quint32 pixel) const;
    quint32 pixelOf(QRgb colour) const;

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    QString m_display;
    int m_bytesPerPixel = 4;
    std::array<Channel, 3> m_channels; // red, green, blue
    QString m_problem;
};

#endif // X11SESSION_H
