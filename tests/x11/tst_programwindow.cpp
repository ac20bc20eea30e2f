// The program's own window on a real X server with a window manager, as a person meets it: what
// the window manager is told about it, what the screen shows, and what real clicks and keys do.
// Real time runs here, so the tests wait for what must show, with generous margins, and check
// the order of what shows, never how fast it comes.

#include "displayarea.h"
#include "programwindow.h"
#include "x11session.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr quint32 keysymTab = 0xff09;
constexpr quint32 keysymSpace = 0x0020;
constexpr quint32 keysymReturn = 0xff0d;
constexpr quint32 keysymKeypadEnter = 0xff8d;

// The program ends at once; this only allows for a busy machine.
constexpr auto promptly = 2s;
// Longer than anything the cycle waits for, whatever the machine's load.
constexpr auto generously = 30s;

enum class Button { Question, End, About };
enum class Phase { IdleAtStart, ForwardTurn, Pause, AnswerHold, BackwardTurn, IdleAboutShownAgain };
enum class Ending { EndButton, CloseBox, WindowManagerClose, DestroyedByAnotherProgram };

// In client coordinates, so a result can index a grabbed client image or be handed to
// program.grab() as it is. The switch has no default; the null rectangle at the end answers only a
// value outside the enumerators.
QRect rectOf(Button button)
{
    switch (button) {
    case Button::Question:
        return Client::questionButton;
    case Button::End:
        return Client::endButton;
    case Button::About:
        return Client::aboutButton;
    }
    return {};
}

// The image of that size among those of a _NET_WM_ICON: width, height and as many ARGB pixels,
// for each image in turn. Null when there is none.
QImage iconImage(const std::vector<quint32> &icon, QSize size)
{
    // Walks the property image by image. Each takes two elements for its size and one for each
    // pixel: a 16x16 image at 0 has its pixels at 2 to 257, and the next image starts at 258. The
    // loop needs at least two elements left to read a size, and even an image of no area moves on
    // by two, so the walk ends.
    std::size_t at = 0;
    while (at + 2 <= icon.size()) {
        const auto width = std::size_t(icon[at]), height = std::size_t(icon[at + 1]);
        const std::size_t end = at + 2 + width * height;
        // The size comes from the property itself, so it is checked against what is there before a
        // pixel is read. A truncated last image counts as absent.
        if (end > icon.size())
            break;
        if (QSize(int(width), int(height)) == size) {
            QImage image(size, QImage::Format_ARGB32);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, icon[at + 2 + std::size_t(y) * width + std::size_t(x)]);
            }
            return image;
        }
        at = end;
    }
    return {};
}

bool isBackground(QColor pixel)
{
    return pixel == Client::backColour;
}

} // namespace

// These let addColumn() and QFETCH carry the enums. They stand outside the unnamed namespace
// because the macro specialises a Qt template, which must be done at global scope.
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Ending)

class TestProgramWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name: initTestCase() runs once, init() before each test
    // and each data row, and a slot ending in _data fills the table for the test it is named
    // after.
    void initTestCase();
    void init();

    void tellsTheWindowManagerWhatItIs();
    void showsTheAboutPictureAndThreeButtonsAtStart();
    void keyboardFocusFollowsTheTabOrder_data();
    void keyboardFocusFollowsTheTabOrder();
    void holdingEnterDownClicksOnce();
    void askingRunsAWholeCycleOnScreen();
    void endsPromptlyInEveryPhase_data();
    void endsPromptlyInEveryPhase();

private:
    Scene sceneIn(const QImage &client) const { return m_looks.sceneIn(client); }
    Scene observe(const ProgramWindow &program) const { return program.scene(m_looks); }
    bool waitForScene(const ProgramWindow &program, const std::function<bool(const Scene &)> &wanted,
                      Scene *last = nullptr) const
    {
        return program.waitForScene(m_looks, wanted, last);
    }
    // Takes a freshly started program to a phase, by real clicks and by waiting for the scenes
    // that lead there. False means that one of those scenes did not show in time.
    bool driveTo(const ProgramWindow &program, Phase phase) const;

    // One session serves all the tests, while each test and each data row starts a program of its
    // own on it, so no state of the program carries over.
    X11Session m_x11;
    const DisplayAreaLooks m_looks;
};

// A failure here makes Qt Test skip all the tests, so a display that cannot be used is told once,
// with its reason, and not by every row.
void TestProgramWindow::initTestCase()
{
    QVERIFY2(m_x11.problem().isEmpty(), qPrintable(m_x11.problem()));
}

// Runs before the program starts, so the first grab already has the pointer elsewhere. The client
// area covers x 75 to 243 and y 155 to 394, far from the point chosen.
void TestProgramWindow::init()
{
    // Out of the way, so that no button shows the pointer hovering over it.
    m_x11.moveTo(QPoint(1000, 740));
}

void TestProgramWindow::tellsTheWindowManagerWhatItIs()
{
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    const xcb_window_t window = program.window();

    // Two properties hold the title: WM_NAME is the older one, _NET_WM_NAME the UTF-8 one that
    // newer window managers prefer. Both are checked, since which one a person sees depends on the
    // window manager.
    QCOMPARE(m_x11.textProperty(window, "WM_NAME"), QStringLiteral("Quorvane"));
    QCOMPARE(m_x11.textProperty(window, "_NET_WM_NAME"), QStringLiteral("Quorvane"));
    QCOMPARE(program.clientRect(), QRect(75, 155, 169, 240));

    // WM_NORMAL_HINTS: flags, then x, y, width, height, then the minimum and maximum sizes.
    const std::vector<quint32> sizeHints = m_x11.property32(window, "WM_NORMAL_HINTS");
    // Nine elements reach to the maximum height at index 8. The size check must come first, for a
    // missing or shorter property would otherwise be read past its end.
    QVERIFY2(sizeHints.size() >= 9, "the window should give size hints");
    // A size in the hints counts only when its flag is set, so the flags are tested before the
    // numbers.
    constexpr quint32 minimumSizeGiven = 1u << 4;
    constexpr quint32 maximumSizeGiven = 1u << 5;
    QVERIFY2((sizeHints[0] & minimumSizeGiven) && (sizeHints[0] & maximumSizeGiven),
             "the size hints should give both a minimum and a maximum size");
    // Equal minimum and maximum sizes are how a window tells the window manager that it cannot be
    // resized.
    QVERIFY2(sizeHints[5] == 169 && sizeHints[6] == 240 && sizeHints[7] == 169
                 && sizeHints[8] == 240,
             qPrintable(QStringLiteral("minimum and maximum should both be 169x240, not %1x%2 "
                                       "and %3x%4")
                            .arg(sizeHints[5]).arg(sizeHints[6]).arg(sizeHints[7])
                            .arg(sizeHints[8])));

    // _MOTIF_WM_HINTS: flags, functions, decorations. Where the "all" bit is set, the other
    // bits name what is taken away.
    const std::vector<quint32> motif = m_x11.property32(window, "_MOTIF_WM_HINTS");
    QVERIFY2(motif.size() >= 3, "the window should give Motif hints");
    // Bit 0 of the flags says that the functions field is valid, bit 1 the same for decorations.
    // Without them the two fields mean nothing.
    QVERIFY2((motif[0] & 0x3u) == 0x3u, "the Motif hints should name functions and decorations");
    // Turns both ways of writing the hints into one set of granted bits. Functions 0x19 are "all"
    // with bits 3 and 4 taken away: inverted, bit 5 (close) is set and bits 3 and 4 are clear. A
    // value without bit 0, such as 0x20, already lists what is granted and is kept.
    const auto granted = [](quint32 bits) { return (bits & 1u) ? ~bits : bits; };
    const quint32 functions = granted(motif[1]);
    const quint32 decorations = granted(motif[2]);
    // The same bit means different things in the two fields: bit 4 is maximise among the functions
    // but the menu among the decorations, and bit 5 is close in one and minimise in the other.
    // Test each constant only against its own field.
    constexpr quint32 minimiseFunction = 1u << 3, maximiseFunction = 1u << 4,
                      closeFunction = 1u << 5;
    constexpr quint32 menuDecoration = 1u << 4, minimiseDecoration = 1u << 5,
                      maximiseDecoration = 1u << 6;
    QVERIFY2(!(functions & minimiseFunction) && !(decorations & minimiseDecoration),
             "the window should have no minimise box");
    QVERIFY2(!(functions & maximiseFunction) && !(decorations & maximiseDecoration),
             "the window should have no maximise box");
    QVERIFY2(functions & closeFunction, "the window should have a close box");
    QVERIFY2(decorations & menuDecoration, "the window should have a system menu");

    const QStringList state = m_x11.atomNames(window, "_NET_WM_STATE");
    // Looks for the one state among all, since a window manager may add states of its own to the
    // list.
    QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
             qPrintable(QStringLiteral("the window should keep off the task bar; its state is "
                                       "[%1]").arg(state.join(QStringLiteral(", ")))));

    // Both images of the icon file, pixel for pixel where they are opaque.
    const std::vector<quint32> icon = m_x11.property32(window, "_NET_WM_ICON");
    QImageReader reader(QStringLiteral(":/pictures/icon.ico"));
    QCOMPARE(reader.imageCount(), 2);
    for (int image = 0; image < reader.imageCount(); ++image) {
        // The file's images are visited by index but looked up in the property by size, so the
        // order in which the window publishes them does not matter.
        QVERIFY(reader.jumpToImage(image));
        // Both sides must be in ARGB32 for the pixel values below to be comparable.
        const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32);
        const QImage shown = iconImage(icon, expected.size());
        QVERIFY2(!shown.isNull(), qPrintable(QStringLiteral("the window icon should have a %1x%2 "
                                                            "image")
                                                 .arg(expected.width()).arg(expected.height())));
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // Pixels that are not fully opaque are passed over, because their stored colour
                // may change in conversion without any visible difference.
                QVERIFY2(qAlpha(expected.pixel(x, y)) != 255
                             || shown.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("the %1x%1 window icon should be the icon "
                                                   "file's image; (%2, %3) differs")
                                        .arg(expected.width()).arg(x).arg(y)));
            }
        }
    }
}

void TestProgramWindow::showsTheAboutPictureAndThreeButtonsAtStart()
{
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    Scene scene;
    // The about picture may be painted a moment after the background.
    QVERIFY2(waitForScene(program, [](const Scene &s) { return s.showsAbout(); }, &scene),
             qPrintable(QStringLiteral("the display area should show the about picture, not %1")
                            .arg(scene.toString())));
    const QImage client = program.grabClient();
    client.save(screenshotPath(QStringLiteral("start.png")));

    // The about picture's own glows may be of the answer's colour, so the whole area is
    // compared with the picture instead.
    QVERIFY2(m_looks.showsOnly(client.copy(Client::displayArea), DisplayAreaLooks::aboutPicture),
             "the answer label should be hidden at start, nothing over the about picture");

    // Each button fills its rectangle to the edge, and the bare background lies around it.
    const std::array buttons{Button::Question, Button::End, Button::About};
    for (const Button button : buttons) {
        const QRect r = rectOf(button);
        // QRect's right() and bottom() are the last column and row inside the rectangle, so all
        // four points belong to the button. One still in the background colour means that the
        // button is smaller than its place or is shifted.
        const std::array edges{QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                               QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())};
        for (const QPoint edge : edges) {
            QVERIFY2(!isBackground(client.pixelColor(edge)),
                     qPrintable(QStringLiteral("a button should reach (%1, %2), the edge of its "
                                               "place at (%3, %4) %5x%6")
                                    .arg(edge.x()).arg(edge.y()).arg(r.x()).arg(r.y())
                                    .arg(r.width()).arg(r.height())));
        }
    }
    // "End" has a face of its own colour, teal; the other two do not.
    const auto faceOf = [&](Button button) {
        // One pixel stands for the whole face: 3 px in from the left at half height. It gives the
        // face's colour only while the frame is thinner than that and the caption does not reach
        // so far left.
        const QRect r = rectOf(button);
        return client.pixelColor(r.left() + 3, r.center().y());
    };
    const QColor endFace = faceOf(Button::End);
    // Teal here means green and blue nearly equal, with red more than 48 below green. The form's
    // own RGB(0, 64, 64) meets that too, as 48 < 64, so a face in the background colour has to be
    // ruled out separately.
    QVERIFY2(endFace.red() + 48 < endFace.green() && qAbs(endFace.green() - endFace.blue()) < 16
                 && endFace != Client::backColour,
             qPrintable(QStringLiteral("\"End\" should have a teal face, not %1")
                            .arg(endFace.name())));
    for (const Button button : {Button::Question, Button::About}) {
        const QColor face = faceOf(button);
        // Nearly equal channels make a neutral grey of any brightness, so the check does not
        // depend on the exact shade the style paints.
        QVERIFY2(qAbs(face.red() - face.green()) < 16 && qAbs(face.green() - face.blue()) < 16,
                 qPrintable(QStringLiteral("only \"End\" should be coloured; a face shows %1")
                                .arg(face.name())));
    }

    // Everywhere else the dark teal background: no other control, and nothing of the frame
    // store or the pick counter's label, can be seen.
    const std::array controls{Client::displayArea, Client::questionButton, Client::endButton,
                              Client::aboutButton};
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const bool onControl = std::any_of(controls.begin(), controls.end(),
                                               [&](const QRect &r) { return r.contains(x, y); });
            if (!onControl && !isBackground(client.pixelColor(x, y))) {
                QFAIL(qPrintable(QStringLiteral("the background at (%1, %2) should be dark teal "
                                                "RGB(0, 64, 64), not %3")
                                     .arg(x).arg(y).arg(client.pixelColor(x, y).name())));
            }
        }
    }
}

void TestProgramWindow::keyboardFocusFollowsTheTabOrder_data()
{
    QTest::addColumn<int>("tabs"); // negative: Shift+Tab
    QTest::addColumn<Button>("focused");
    QTest::addColumn<quint32>("key"); // the key that clicks the focused button

    QTest::newRow("at start") << 0 << Button::Question << keysymSpace;
    QTest::newRow("Tab") << 1 << Button::End << keysymSpace;
    QTest::newRow("Tab twice") << 2 << Button::About << keysymSpace;
    QTest::newRow("Tab three times: round again") << 3 << Button::Question << keysymSpace;
    QTest::newRow("Shift+Tab") << -1 << Button::About << keysymSpace;
    QTest::newRow("Shift+Tab twice") << -2 << Button::End << keysymSpace;
    QTest::newRow("Shift+Tab three times: round again") << -3 << Button::Question << keysymSpace;
    // Enter presses the button that has the focus, and no other: none is a default button.
    QTest::newRow("Return at start") << 0 << Button::Question << keysymReturn;
    QTest::newRow("Return after Tab") << 1 << Button::End << keysymReturn;
    QTest::newRow("Return after Shift+Tab") << -1 << Button::About << keysymReturn;
    QTest::newRow("keypad Enter at start") << 0 << Button::Question << keysymKeypadEnter;
    QTest::newRow("keypad Enter after Shift+Tab twice") << -2 << Button::End << keysymKeypadEnter;
    QTest::newRow("keypad Enter after Tab twice") << 2 << Button::About << keysymKeypadEnter;
}

// The keys go through the X server to whichever window has the focus, as a person's would. The
// focused button shows a focus frame once the keyboard has moved the focus, and Space, Return
// and keypad Enter click it.
void TestProgramWindow::keyboardFocusFollowsTheTabOrder()
{
    QFETCH(int, tabs);
    QFETCH(Button, focused);
    QFETCH(quint32, key);
    const QString keyName = key == keysymSpace    ? QStringLiteral("Space")
                            : key == keysymReturn ? QStringLiteral("Return")
                                                  : QStringLiteral("Keypad Enter");

    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    QVERIFY2(program.hasKeyboardFocus(), "the new window should take the keyboard by itself");
    const std::array buttons{Button::Question, Button::End, Button::About};
    std::array<QImage, 3> unfocusedLooks;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        unfocusedLooks[i] = program.grab(rectOf(buttons[i]));

    for (int i = 0; i < qAbs(tabs); ++i)
        m_x11.tapKey(keysymTab, tabs < 0);
    if (tabs != 0) {
        const auto looksFocused = [&](std::size_t i) {
            return program.grab(rectOf(buttons[i])) != unfocusedLooks[i];
        };
        const auto at = std::size_t(std::find(buttons.begin(), buttons.end(), focused)
                                    - buttons.begin());
        QVERIFY2(waitUntil([&] { return looksFocused(at); }, generously),
                 "the focused button should show a focus frame");
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            QVERIFY2(i == at || !looksFocused(i), "only the focused button should show one");
        }
    }

    const QImage beforeKey = program.grabClient();
    m_x11.tapKey(key);
    switch (focused) {
    case Button::Question: {
        Scene scene;
        QVERIFY2(waitForScene(program, [](const Scene &s) { return s.shows(0, 14); }, &scene),
                 qPrintable(QStringLiteral("%1 on \"Ask a Question\" should turn the orb; the "
                                           "display area shows %2")
                                .arg(keyName, scene.toString())));
        break;
    }
    case Button::End:
        QVERIFY2(program.endsCleanlyWithin(promptly, &problem),
                 qPrintable(QStringLiteral("%1 on \"End\" should end the program: %2")
                                .arg(keyName, problem)));
        break;
    case Button::About:
        // Nothing to do at start, and no other button may take the key: no change comes,
        // however long one looks.
        QTest::qWait(1000);
        QVERIFY2(program.isRunning() && program.grabClient() == beforeKey,
                 qPrintable(QStringLiteral("%1 on \"About Quorvane\" at start should change "
                                           "nothing")
                                .arg(keyName)));
        break;
    }
}

// A key held down repeats. Were every repeat a click, each would start the question afresh and
// the orb would never turn past its first frame while the key is down.
void TestProgramWindow::holdingEnterDownClicksOnce()
{
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    QVERIFY2(program.hasKeyboardFocus(), "the new window should take the keyboard by itself");

    m_x11.pressKey(keysymReturn);
    Scene scene;
    const bool turned =
        waitForScene(program, [](const Scene &s) { return s.shows(6, 14); }, &scene);
    m_x11.releaseKey(keysymReturn);
    QVERIFY2(turned, qPrintable(QStringLiteral("with Return held down on \"Ask a Question\" the "
                                               "orb should turn on; the display area shows %1")
                                    .arg(scene.toString())));
}

// Works in two stages: it polls the screen and records each change of scene until the orb rests,
// then replays the record and checks its order. Judging afterwards lets a failure message show the
// whole course.
void TestProgramWindow::askingRunsAWholeCycleOnScreen()
{
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    QVERIFY2(waitForScene(program, [](const Scene &s) { return s.showsAbout(); }),
             "the about picture should show before the question");

    // Everything seen from the click on, each change once, with its time for the record.
    struct Seen
    {
        // Only printed, never compared: how fast the cycle runs is not tested.
        qint64 ms;
        Scene scene;
    };
    std::vector<Seen> seen;
    const auto trace = [&] {
        QStringList lines;
        for (const Seen &s : seen)
            lines << QStringLiteral("%1 ms: %2").arg(s.ms).arg(s.scene.toString());
        return lines.join(QStringLiteral("; "));
    };
    // Each stays null until its moment is seen and then keeps the first match, which the isNull()
    // checks in the loop ensure.
    QImage turning, answer;
    QElapsedTimer sinceClick;
    program.click(Client::questionButton);
    sinceClick.start();
    bool answerSeen = false;
    QElapsedTimer restingFor;
    const bool rested = waitUntil(
        [&] {
            const QImage client = program.grabClient();
            const Scene scene = sceneIn(client);
            // restingFor restarts at every change, so it measures how long the latest scene has
            // stood. The first poll always records a scene, so the timer is running before
            // elapsed() is read.
            if (seen.empty() || !(seen.back().scene == scene)) {
                seen.push_back({sinceClick.elapsed(), scene});
                restingFor.start();
            }
            // Frame 1 without an answer also comes by on the way forward. Remembering that the
            // answer has shown keeps a stall there from passing for the rest at the end.
            answerSeen = answerSeen || scene.answerShows;
            if (!answerSeen && scene.shows(4, 10) && turning.isNull())
                turning = client;
            if (scene.answerShows && answer.isNull())
                answer = client;
            // At rest on frame 1, and still there a good while later: no further tick.
            return answerSeen && scene == Scene{1, false} && restingFor.elapsed() > 1000;
        },
        generously);
    // The pictures are saved before the checks below, so a failed run leaves them behind to look
    // at.
    const QImage rest = program.grabClient();
    if (!turning.isNull())
        turning.save(screenshotPath(QStringLiteral("cycle-turning.png")));
    if (!answer.isNull())
        answer.save(screenshotPath(QStringLiteral("cycle-answer.png")));
    rest.save(screenshotPath(QStringLiteral("cycle-rest.png")));
    QVERIFY2(rested, qPrintable(QStringLiteral("the orb should come to rest on frame 1 with the "
                                               "answer hidden; seen: %1").arg(trace())));
    // Equal counts for the area and for the column mean that no ink lies outside the column. The
    // image is not null here, as the orb counts as rested only after a poll that saw the answer
    // and kept it.
    QVERIFY2(answerInkCount(answer.copy(Client::displayArea))
                 == answerInkCount(answer.copy(Client::answerLabelColumn)),
             "the answer should show only inside the answer label's column");

    // The road of a question, step by step: frames 0 to 13, the answer over frame 13, frame 13
    // again, frames 12 down to 1. Polling may miss a step on a busy machine; it may never see
    // one out of order.
    int step = -1;
    // Cleared because the replay works it out again in order; left true from the polling, it would
    // put the forward frames on the way back.
    answerSeen = false;
    bool forwardSeen = false, backwardSeen = false;
    for (const Seen &s : seen) {
        // The about picture is accepted only before the first frame. Once a step has been taken it
        // fails the check below.
        if (step < 0 && s.scene == Scene{DisplayAreaLooks::aboutPicture, false})
            continue; // the click not handled yet
        QVERIFY2(s.scene.shows(0, 14),
                 qPrintable(QStringLiteral("after the click only frames should show; seen: %1")
                                .arg(trace())));
        const int frame = *s.scene.picture;
        QVERIFY2(!s.scene.answerShows || frame == 13,
                 qPrintable(QStringLiteral("the answer should show over frame 13 only; seen: %1")
                                .arg(trace())));
        answerSeen = answerSeen || s.scene.answerShows;
        // Numbers the road from 0 to 27 so that order becomes a plain comparison: forward frames
        // keep their number, the answer is 14, and after it frame 13 is 28 - 13 = 15, frame 12 is
        // 16 and frame 1 is 27. Skipped steps pass, but frame 4 after frame 5 on the way forward
        // gives 4 < 5 and fails, as do a second answer after step 15 (14 < 15) and a return to
        // frame 0 (28 > 27).
        const int next = s.scene.answerShows ? 14 : !answerSeen ? frame : 28 - frame;
        QVERIFY2(next >= step && next <= 27,
                 qPrintable(QStringLiteral("frames should show in the order of the road; seen: %1")
                                .arg(trace())));
        // Only frames that show real turning count. Steps 16 to 26 are frames 12 down to 2; frame
        // 1 at step 27 is left out because the orb rests there and it would be seen without any
        // turn.
        forwardSeen = forwardSeen || (next >= 1 && next <= 12);
        backwardSeen = backwardSeen || (next >= 16 && next <= 26);
        step = next;
    }
    QVERIFY2(forwardSeen && answerSeen && backwardSeen,
             qPrintable(QStringLiteral("the orb should be seen turning forward, answering and "
                                       "turning back; seen: %1").arg(trace())));
    QVERIFY2(answerInkCount(rest.copy(Client::displayArea)) == 0, "no answer should show at rest");
    qInfo("seen: %s", qPrintable(trace()));
}

bool TestProgramWindow::driveTo(const ProgramWindow &program, Phase phase) const
{
    const auto answerShows = [](const Scene &s) { return s.answerShows; };
    // The about picture is awaited for every phase, so the question is not clicked before the
    // window has painted its start.
    if (!waitForScene(program, [](const Scene &s) { return s.showsAbout(); }))
        return false;
    if (phase == Phase::IdleAtStart)
        return true;
    program.click(Client::questionButton);
    switch (phase) {
    case Phase::IdleAtStart:
        return true;
    case Phase::ForwardTurn:
        return waitForScene(program, [](const Scene &s) { return s.shows(3, 10); });
    // Frame 13 without the answer also follows the answer, so this wait must begin straight after
    // the click to meet the pause before it.
    case Phase::Pause:
        return waitForScene(program, [](const Scene &s) { return s == Scene{13, false}; });
    case Phase::AnswerHold:
        return waitForScene(program, answerShows);
    // The order of the two waits matters: the frames looked for also show in the forward turn, and
    // only having seen the answer first tells the two turns apart.
    case Phase::BackwardTurn:
        return waitForScene(program, answerShows)
               && waitForScene(program,
                               [](const Scene &s) { return !s.answerShows && s.shows(3, 11); });
    // Frame 1 after the answer is where the orb rests, so the About button is clicked on an idle
    // form. Without the wait for the answer, frame 1 of the forward turn would do, and the click
    // would come in mid-cycle.
    case Phase::IdleAboutShownAgain:
        if (!waitForScene(program, answerShows)
            || !waitForScene(program, [](const Scene &s) { return s == Scene{1, false}; }))
            return false;
        program.click(Client::aboutButton);
        return waitForScene(program, [](const Scene &s) { return s.showsAbout(); });
    }
    return false;
}

void TestProgramWindow::endsPromptlyInEveryPhase_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Ending>("ending");

    const std::array<std::pair<Phase, const char *>, 6> phases{{
        {Phase::IdleAtStart, "idle at start"},
        {Phase::ForwardTurn, "forward turn"},
        {Phase::Pause, "pause"},
        {Phase::AnswerHold, "answer hold"},
        {Phase::BackwardTurn, "backward turn"},
        {Phase::IdleAboutShownAgain, "idle, about picture shown again"},
    }};
    const std::array<std::pair<Ending, const char *>, 4> endings{{
        {Ending::EndButton, "End"},
        {Ending::CloseBox, "close box"},
        {Ending::WindowManagerClose, "window manager's close"},
        {Ending::DestroyedByAnotherProgram, "destroyed by another program"},
    }};
    for (const auto &[ending, endingName] : endings) {
        for (const auto &[phase, phaseName] : phases)
            QTest::addRow("%s, %s", endingName, phaseName) << phase << ending;
    }
}

void TestProgramWindow::endsPromptlyInEveryPhase()
{
    QFETCH(Phase, phase);
    QFETCH(Ending, ending);

    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    QVERIFY2(driveTo(program, phase),
             qPrintable(QStringLiteral("the phase should show on screen; it shows %1")
                            .arg(observe(program).toString())));
    switch (ending) {
    case Ending::EndButton:
        program.click(Client::endButton);
        break;
    case Ending::CloseBox:
        m_x11.click(program.closeBoxOnScreen());
        break;
    case Ending::WindowManagerClose:
        m_x11.askWindowManagerToClose(program.window());
        break;
    case Ending::DestroyedByAnotherProgram:
        m_x11.destroyWindow(program.window());
        break;
    }
    QVERIFY2(program.endsCleanlyWithin(promptly, &problem), qPrintable(problem));
}

// Supplies main() with the application object. The include after it is needed because a Q_OBJECT
// class defined in a .cpp file must have its moc output compiled in that same file.
QTEST_MAIN(TestProgramWindow)
#include "tst_programwindow.moc"
