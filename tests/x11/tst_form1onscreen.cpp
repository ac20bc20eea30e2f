// Form1 built in the test, shown on the real X server with its window manager, with a virtual
// clock: the test sets the moment of the click so that the answer reveal reads the number it
// wants, and nothing here waits for time to pass. What it checks is what the screen shows.

#include "displayarea.h"
#include "programwindow.h"
#include "x11session.h"

#include "answer_window/answertable.h"
#include "answer_window/form1.h"
#include "platform/label.h"
#include "platform/virtualwindowsystem.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;

namespace {

// The ink of one line of the label: its columns, from the label's left edge.
struct LineInk
{
    int left = 0;
    int right = -1;

    bool hasInk() const { return right >= left; }
};

bool isCyanOnBlack(QColor pixel)
{
    return pixel.red() == 0 && qAbs(pixel.green() - pixel.blue()) <= 8;
}

// The label's caption laid out as a centred, word-wrapping label of its width and font lays it
// out, drawn cyan on black with a label's width of room on either side and nothing clipped.
QImage drawnWithoutClip(const Label &label)
{
    QImage image(label.width() * 3, label.height() * 2, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(label.logicalDpiY() / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(Client::answerColour);
    painter.drawText(QRect(label.width(), 0, label.width(), image.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, label.caption());
    return image;
}

LineInk inkOf(const QImage &label, int top, int height)
{
    LineInk ink{label.width(), -1};
    for (int y = top; y < top + height && y < label.height(); ++y) {
        for (int x = 0; x < label.width(); ++x) {
            if (label.pixelColor(x, y) != Qt::black) {
                ink.left = qMin(ink.left, x);
                ink.right = qMax(ink.right, x);
            }
        }
    }
    return ink;
}

} // namespace

class TestForm1OnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void answerLabelAsAPersonSeesIt_data();
    void answerLabelAsAPersonSeesIt();
    void buttonsShowTheirWholeCaptions_data();
    void buttonsShowTheirWholeCaptions();

private:
    X11Session m_x11;
    // The label as shown, with a few pixels of what lies around it, for the contact sheet.
    struct Crop
    {
        QString text;
        QImage image;
    };
    std::vector<Crop> m_crops;
};

void TestForm1OnScreen::initTestCase()
{
    QVERIFY2(m_x11.problem().isEmpty(), qPrintable(m_x11.problem()));
    QDir(QStringLiteral(QUORVANE_SCREENSHOTS)).remove(QStringLiteral("answers.png"));
}

// All eighteen labels side by side, each as large as on the screen and enlarged, with the text
// it should show beneath it.
void TestForm1OnScreen::cleanupTestCase()
{
    if (m_crops.empty())
        return;
    constexpr int scale = 6;
    constexpr int columns = 6;
    constexpr int captionHeight = 28;
    constexpr int gap = 6;
    int tallest = 0;
    for (const Crop &crop : m_crops)
        tallest = qMax(tallest, crop.image.height());
    const int cropWidth = m_crops.front().image.width();
    const QSize cell(cropWidth * (scale + 1) + 3 * gap, tallest * scale + captionHeight);
    const int rows = (int(m_crops.size()) + columns - 1) / columns;
    QImage sheet(cell.width() * columns, cell.height() * rows, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    for (std::size_t i = 0; i < m_crops.size(); ++i) {
        const QPoint corner(int(i % columns) * cell.width(), int(i / columns) * cell.height());
        const QImage &image = m_crops[i].image;
        painter.drawImage(corner + QPoint(gap, 0), image);
        painter.drawImage(corner + QPoint(cropWidth + 2 * gap, 0),
                          image.scaled(image.size() * scale, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation));
        painter.drawText(QRect(corner + QPoint(0, tallest * scale), QSize(cell.width(), captionHeight)),
                         Qt::AlignCenter, m_crops[i].text);
    }
    painter.end();
    sheet.save(screenshotPath(QStringLiteral("answers.png")));
}

void TestForm1OnScreen::answerLabelAsAPersonSeesIt_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // 0 picks no answer: on the first reveal since start-up the label shows the fallback text.
    QTest::newRow("0, first reveal") << 0 << fallbackAnswer();
    for (int n = 1; n <= 17; ++n)
        QTest::addRow("%d", n) << n << answerText(n);
}

void TestForm1OnScreen::answerLabelAsAPersonSeesIt()
{
    QFETCH(int, number);
    QFETCH(QString, text);

    VirtualWindowSystem system;
    Form1 form(system);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const xcb_window_t window = xcb_window_t(form.winId());
    QVERIFY2(waitUntil([&] { return m_x11.clientRect(window).topLeft() == QPoint(75, 155); }, 20s),
             "the window should have its client area at (75, 155)");
    const QPoint client = m_x11.clientRect(window).topLeft();

    // The pick counter ticks every millisecond from time 0; the reveal comes 2,900 ms after the
    // click and reads the count of the ticks before its own moment.
    const int clickAt = (number - 2899 % 18 + 18) % 18;
    system.clock().advanceBy(std::chrono::milliseconds(clickAt));
    auto *question = form.findChild<QPushButton *>(QStringLiteral("Question"));
    QSignalSpy clicked(question, &QPushButton::clicked);
    m_x11.click(client + Client::questionButton.center());
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 20000);
    system.clock().advanceBy(2900ms);

    auto *label = form.findChild<Label *>(QStringLiteral("Label1"));
    QVERIFY2(label->isVisible(), "the answer should show 2,900 ms after the click");
    QCOMPARE(label->caption(), text);
    QCOMPARE(label->pos(), Client::answerLabel.topLeft());
    QCOMPARE(label->width(), Client::answerLabel.width());
    QVERIFY2(label->height() == label->heightForWidth(label->width())
                 && label->height() >= Client::answerLabel.height(),
             "the label should grow downward to fit its wrapped text");

    // Painted when the screen shows the label's ink and has stopped changing.
    const QRect onScreen = label->geometry().translated(client);
    QImage shown;
    QVERIFY2(waitUntil(
                 [&] {
                     const QImage previous = shown;
                     shown = m_x11.grab(onScreen);
                     return answerInkCount(shown) > 0 && shown == previous;
                 },
                 20s),
             "the answer should be painted on the screen");
    m_crops.push_back({QStringLiteral("%1: %2").arg(number).arg(text),
                       m_x11.grab(onScreen.adjusted(-4, -4, 4, 4))});
    if (number == 0)
        m_x11.grab(QRect(client, form.size())).save(screenshotPath(QStringLiteral("answer-in-window.png")));

    // Cyan on black: only black and blends of black and cyan, nothing else behind the text.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            QVERIFY2(isCyanOnBlack(pixel),
                     qPrintable(QStringLiteral("the label should be cyan on black; (%1, %2) shows %3")
                                    .arg(x).arg(y).arg(pixel.name())));
        }
    }

    // Nothing cut off: laid out in the label's width but drawn without a clip, the text has all
    // its ink inside the label, and the screen shows exactly that, drawn in RGB(0, 255, 255).
    // (The narrow strokes are anti-aliased and seldom cover a pixel whole.)
    const QImage whole = drawnWithoutClip(*label);
    const QRect labelInWhole(QPoint(label->width(), 0), shown.size());
    QVERIFY2(answerInkCount(whole) == answerInkCount(whole.copy(labelInWhole)),
             "every glyph should lie inside the label; part of one falls outside and is cut off");
    QVERIFY2(whole.copy(labelInWhole) == shown,
             "the screen should show the label's whole text, cyan on black");

    // Every line is centred in the label's width.
    const int lineHeight = label->fontMetrics().height();
    const int lines = shown.height() / lineHeight;
    QVERIFY2(lines >= 1, "the label should be at least one line high");
    for (int line = 0; line < lines; ++line) {
        const LineInk ink = inkOf(shown, line * lineHeight, lineHeight);
        const int offCentre = qAbs(ink.left + ink.right + 1 - shown.width());
        QVERIFY2(ink.hasInk() && offCentre <= 3,
                 qPrintable(QStringLiteral("line %1 of \"%2\" should be centred; its ink spans "
                                           "columns %3 to %4 of %5")
                                .arg(line + 1).arg(text).arg(ink.left).arg(ink.right)
                                .arg(shown.width())));
    }
}

void TestForm1OnScreen::buttonsShowTheirWholeCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Ask a Question") << QStringLiteral("Question");
    QTest::newRow("End") << QStringLiteral("Command1");
    QTest::newRow("About Quorvane") << QStringLiteral("Command2");
}

// A caption wider than the room the style leaves inside the button's frame is cut off at its
// ends, as the screen shows.
void TestForm1OnScreen::buttonsShowTheirWholeCaptions()
{
    QFETCH(QString, name);

    VirtualWindowSystem system;
    Form1 form(system);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *button = form.findChild<QPushButton *>(name);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option,
                                                       button);
    const int captionWidth = button->fontMetrics().horizontalAdvance(button->text());
    QVERIFY2(captionWidth <= room.width(),
             qPrintable(QStringLiteral("\"%1\" is %2 px wide in %3 %4 pt; the button has room for "
                                       "%5 px")
                            .arg(button->text()).arg(captionWidth).arg(button->font().family())
                            .arg(button->font().pointSizeF()).arg(room.width())));
}

QTEST_MAIN(TestForm1OnScreen)
#include "tst_form1onscreen.moc"
