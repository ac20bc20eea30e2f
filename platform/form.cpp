#include "form.h"

#include "placement.h"
#include "windowsystem.h"
#include "x11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// The length is passed along because a string_view need not end in a null character.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Rounds to the nearest pixel: 100 twips is 6.67 pixels and gives 7.
int toPixels(int twips)
{
    return qRound(double(twips) / twipsPerPixel);
}

// Each value is rounded on its own, so edges can differ from rounding their sum: left 20 and width
// 20 give 1 + 1 = 2, while 40 twips alone would give 3.
QRect toPixels(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// 0x00BBGGRR: red in the lowest byte.
QColor toQColor(quint32 colour)
{
    return QColor(int(colour & 0xffU), int((colour >> 8) & 0xffU), int((colour >> 16) & 0xffU));
}

void setColour(QWidget *widget, QPalette::ColorRole role, std::optional<quint32> colour)
{
    if (!colour)
        return;
    // Edits a copy of the current palette, so the other roles keep their colours. Without a colour
    // the widget is left with what it inherits.
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(*colour));
    widget->setPalette(palette);
}

QFont toQFont(const FontDescription &description)
{
    QFont font;
    const QString name = toQString(description.name);
    // Weight and stretch follow the face chosen, since the substitute has its own values for both;
    // size and style are the same either way.
    if (QFontDatabase::hasFamily(name)) {
        font.setFamily(name);
        font.setWeight(QFont::Weight(description.weight));
    } else {
        font.setFamily(toQString(description.substitute));
        font.setStretch(description.substituteStretch);
        font.setWeight(QFont::Weight(description.substituteWeight));
    }
    font.setPointSizeF(description.size);
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikethrough);
    return font;
}

Qt::WindowFlags flagsFor(const FormDescription &form)
{
    // Only the boxes asked for: the frame's look is the window manager's.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // CustomizeWindowHint turns off Qt's default set of hints, so a box not named here is not
    // requested.
    if (form.controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (form.maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

Form::Form(WindowSystem &system, const FormDescription &form,
           std::span<const ControlDescription> controls)
    : QWidget(nullptr, flagsFor(form)), m_system(system), m_showInTaskbar(form.showInTaskbar)
{
    setWindowTitle(toQString(form.caption));
    const QRect client = toPixels(form.clientLeft, form.clientTop, form.clientWidth,
                                  form.clientHeight);
    // The geometry of a top-level widget is its client area, so the frame lands around it.
    setGeometry(client);
    if (form.borderStyle != FormBorderStyle::Sizable)
        setFixedSize(client.size());
    // The window manager's frame decides whether the window fits at its place; asked now, while
    // the controls and their pictures are built, the answer is in by the first show.
    winId();
    m_frameMargins = std::make_unique<FrameMarginsRequest>(windowHandle());
    setColour(this, QPalette::Window, form.backColor);
    setAutoFillBackground(true);
    // The default font of a window and its controls: the desktop's own face at the classic
    // dialog size that layouts measured in twips were made for, so that captions fit their
    // buttons.
    QFont font = QApplication::font();
    font.setPointSizeF(defaultFontPointSize);
    setFont(font);
    if (!form.icon.empty())
        setWindowIcon(m_system.decodeIcon(form.icon));

    std::vector<QWidget *> zOrder;
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const ControlDescription &control : controls) {
        QObject *built = build(control);
        if (auto *widget = qobject_cast<QWidget *>(built)) {
            zOrder.push_back(widget);
            if (control.tabIndex >= 0 && widget->focusPolicy() != Qt::NoFocus)
                tabOrder.emplace_back(control.tabIndex, widget);
        }
    }
    // Widgets created later lie in front, so raising from the last to the first puts the first
    // control of the description in front.
    for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it)
        (*it)->raise();
    std::sort(tabOrder.begin(), tabOrder.end());
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    if (!tabOrder.empty())
        tabOrder.front().second->setFocus();
}

Form::~Form() = default;

QObject *Form::build(const ControlDescription &control)
{
    QObject *built = nullptr;
    QWidget *widget = nullptr;
    switch (control.kind) {
    case ControlKind::Timer: {
        auto *timer = new Timer(m_system.clock(), this);
        timer->setInterval(control.interval);
        timer->setEnabled(control.enabled);
        built = timer;
        break;
    }
    case ControlKind::CommandButton: {
        auto *button = new CommandButton(toQString(control.caption), this);
        button->setGeometry(toPixels(control.left, control.top, control.width, control.height));
        setColour(button, QPalette::Button, control.backColor);
        built = widget = button;
        break;
    }
    case ControlKind::Label: {
        auto *label = new Label(this);
        label->setGeometry(toPixels(control.left, control.top, control.width, control.height));
        if (control.font)
            label->setFont(toQFont(*control.font));
        if (control.backColor) {
            setColour(label, QPalette::Window, control.backColor);
            label->setAutoFillBackground(true);
        }
        setColour(label, QPalette::WindowText, control.foreColor);
        if (control.alignment == Alignment::Center)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        else if (control.alignment == Alignment::RightJustify)
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(control.wordWrap);
        label->setCaption(toQString(control.caption));
        label->setAutoSize(control.autoSize);
        built = widget = label;
        break;
    }
    case ControlKind::Image: {
        auto *image = new PictureBox(this);
        image->setGeometry(toPixels(control.left, control.top, control.width, control.height));
        image->setStretch(control.stretch);
        image->setBorderStyle(control.borderStyle);
        if (!control.picture.empty())
            image->setPicture(m_system.decodePicture(control.picture));
        built = widget = image;
        break;
    }
    }

    const QString name = toQString(control.name);
    if (control.index >= 0) {
        built->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(control.index));
        built->setProperty("arrayName", name);
        built->setProperty("arrayIndex", control.index);
    } else {
        built->setObjectName(name);
    }
    if (widget)
        widget->setVisible(control.visible);
    return built;
}

template <typename Control>
Control *Form::find(std::string_view name) const
{
    // Only direct children are searched, so widgets nested inside a control cannot match. The
    // assertion vanishes in builds without debug checks, and an unknown name then returns null.
    auto *control = findChild<Control *>(toQString(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(control, "Form", "no control of that name and kind in the description");
    return control;
}

Timer *Form::timer(std::string_view name) const
{
    return find<Timer>(name);
}

CommandButton *Form::commandButton(std::string_view name) const
{
    return find<CommandButton>(name);
}

Label *Form::label(std::string_view name) const
{
    return find<Label>(name);
}

PictureBox *Form::image(std::string_view name) const
{
    return find<PictureBox>(name);
}

// The array is a snapshot of pointers to controls the form still owns. A name that matches nothing
// gives an empty array.
ControlArray<PictureBox> Form::imageArray(std::string_view name) const
{
    ControlArray<PictureBox> array;
    const QString arrayName = toQString(name);
    for (PictureBox *element : findChildren<PictureBox *>(Qt::FindDirectChildrenOnly)) {
        if (element->property("arrayName").toString() == arrayName)
            array.add(element->property("arrayIndex").toInt(), element);
    }
    return array;
}

void Form::setVisible(bool visible)
{
    // The window manager reads the task bar state and the window's place when the window is
    // mapped, so both are set on the native window before the first show.
    const bool firstShow = visible && !isVisible();
    if (firstShow) {
        if (!m_showInTaskbar)
            keepOffTaskbar(windowHandle());
        keepOnScreen();
        m_destroyedWatch = std::make_unique<NativeWindowDestroyedWatch>(
            windowHandle(), [this] { m_system.end(); });
    }
    QWidget::setVisible(visible);
    // A window started by the user takes the keyboard; some window managers give none to a
    // new window that keeps off the task bar unless it asks.
    if (firstShow)
        activateWindow();
}

void Form::keepOnScreen()
{
    const QMargins frame = m_frameMargins->margins();
    const QRect described = geometry().marginsAdded(frame);
    const QRect placed = placedOnScreen(described, screen()->availableGeometry());
    if (placed != described)
        setGeometry(placed.marginsRemoved(frame));
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    // On the desktop this call does not return. With a window system whose end() does return, the
    // accepted event lets Qt go on to close the window.
    m_system.end();
}
