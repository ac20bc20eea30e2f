// The program's window on screens unlike the usual one, each on an X server of the test's own with
// a window manager: other colour depths, and screens too small for the window's place, with Qt's
// scale factor too. What shows is looked at in screenshots, as on the usual screen.

#include "displayarea.h"
#include "programwindow.h"
#include "tests/support/xserver.h"
#include "x11session.h"

#include <QTest>

#include <memory>

namespace {

// Where the window stands along one side of the screen.
enum class Place {
    AsDescribed, // the place the window's description gives
    AgainstFarEdge, // moved just far enough to end at the screen's right or bottom edge
    AgainstNearEdge, // larger than the screen: against its left or top edge
};

// An X server of the test's own with a window manager on it, and the test's session there.
class Desktop
{
public:
    explicit Desktop(const QStringList &screenOptions)
        : m_server(screenOptions)
    {
    }
    ~Desktop()
    {
        m_windowManager.kill();
        m_windowManager.waitForFinished(5000);
    }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    bool start(QString *problem)
    {
        if (!m_server.start(problem))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_server.display());
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_x11 = std::make_unique<X11Session>(m_server.display());
        if (!m_x11->problem().isEmpty()) {
            *problem = m_x11->problem();
            return false;
        }
        if (!m_x11->hasWindowManager()) {
            *problem = QStringLiteral("openbox did not take the screen of %1")
                           .arg(m_server.display());
            return false;
        }
        return true;
    }

    const X11Session &x11() const { return *m_x11; }

private:
    XServer m_server;
    QProcess m_windowManager;
    std::unique_ptr<X11Session> m_x11;
};

QStringList screenOptions(QSize size, int depth)
{
    return {QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x%3").arg(size.width()).arg(size.height()).arg(depth)};
}

// Whether the window, from `start` and `length` along one side of a screen `screenLength` long,
// stands as `place` says, `described` being where its description puts it. A scale factor may
// round the frame's width to the next whole pixel of the window's own.
bool standsAlong(Place place, int start, int length, int frameStart, int frameLength,
                 int screenLength, int described, int scale)
{
    switch (place) {
    case Place::AsDescribed:
        return start == described;
    case Place::AgainstFarEdge: {
        const int frameEnd = frameStart + frameLength;
        return frameStart >= 0 && frameEnd <= screenLength && frameEnd > screenLength - scale;
    }
    case Place::AgainstNearEdge:
        return frameStart == 0 && start >= 0 && length > 0;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void drawsOnEveryTrueColourDepth_data();
    void drawsOnEveryTrueColourDepth();
    void keepsTheWindowOnTheScreen_data();
    void keepsTheWindowOnTheScreen();
};

void TestScreens::drawsOnEveryTrueColourDepth_data()
{
    QTest::addColumn<int>("depth");
    for (const int depth : {15, 16, 24, 30})
        QTest::addRow("%d-bit", depth) << depth;
}

// The pictures, the answer and the background show in as many shades as the screen has, through
// a whole question: nothing is left black or painted in the wrong colours.
void TestScreens::drawsOnEveryTrueColourDepth()
{
    QFETCH(int, depth);

    Desktop desktop(screenOptions(QSize(640, 480), depth));
    QString problem;
    QVERIFY2(desktop.start(&problem), qPrintable(problem));
    const X11Session &x11 = desktop.x11();
    const DisplayAreaLooks looks([&](const QImage &look) { return x11.asShown(look); });

    ProgramWindow program(x11);
    QVERIFY2(program.start(&problem), qPrintable(problem));
    Scene scene;
    QVERIFY2(program.waitForScene(looks, [](const Scene &s) { return s.showsAbout(); }, &scene),
             qPrintable(QStringLiteral("the display area should show the about picture, not %1")
                            .arg(scene.toString())));
    program.grabClient().save(screenshotPath(QStringLiteral("depth-%1-start.png").arg(depth)));
    QVERIFY2(program.runsACycleToRest(looks, &problem), qPrintable(problem));
    program.grabClient().save(screenshotPath(QStringLiteral("depth-%1-rest.png").arg(depth)));
}

void TestScreens::keepsTheWindowOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale"); // Qt's scale factor
    QTest::addColumn<Place>("across");
    QTest::addColumn<Place>("down");

    QTest::newRow("room enough: the described place") << QSize(1024, 768) << 1
                                                      << Place::AsDescribed << Place::AsDescribed;
    QTest::newRow("too small there: moved left and up onto the screen")
        << QSize(240, 300) << 1 << Place::AgainstFarEdge << Place::AgainstFarEdge;
    QTest::newRow("lower than the window: moved left, and to the top")
        << QSize(200, 200) << 1 << Place::AgainstFarEdge << Place::AgainstNearEdge;
    QTest::newRow("smaller than the window: to the top-left corner")
        << QSize(160, 160) << 1 << Place::AgainstNearEdge << Place::AgainstNearEdge;
    QTest::newRow("twice the size: moved up onto the screen")
        << QSize(1024, 768) << 2 << Place::AsDescribed << Place::AgainstFarEdge;
}

// The window stands at its described place wherever it fits there, frame and all; elsewhere it
// moves the least distance that puts it on the screen. Its size never changes.
void TestScreens::keepsTheWindowOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QFETCH(Place, across);
    QFETCH(Place, down);

    Desktop desktop(screenOptions(screen, 24));
    QString problem;
    QVERIFY2(desktop.start(&problem), qPrintable(problem));
    const X11Session &x11 = desktop.x11();
    ProgramWindow program(x11);
    QVERIFY2(program.start(&problem,
                           {.environment = {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}}),
             qPrintable(problem));
    x11.grab(QRect(QPoint(0, 0), screen))
        .save(screenshotPath(QStringLiteral("screen-%1x%2-scale-%3.png")
                                 .arg(screen.width()).arg(screen.height()).arg(scale)));

    const QRect client = program.clientRect();
    const QRect frame = client.marginsAdded(*x11.frameExtents(program.window()));
    const QString seen = QStringLiteral("the client area stands at (%1, %2) %3x%4, its frame at "
                                        "(%5, %6) %7x%8, on a %9x%10 screen")
                             .arg(client.x()).arg(client.y()).arg(client.width())
                             .arg(client.height()).arg(frame.x()).arg(frame.y())
                             .arg(frame.width()).arg(frame.height()).arg(screen.width())
                             .arg(screen.height());
    QVERIFY2(client.size() == QSize(169, 240) * scale,
             qPrintable(QStringLiteral("the window keeps its size: %1").arg(seen)));
    QVERIFY2(standsAlong(across, client.x(), client.width(), frame.x(), frame.width(),
                         screen.width(), 75 * scale, scale),
             qPrintable(QStringLiteral("across the screen: %1").arg(seen)));
    QVERIFY2(standsAlong(down, client.y(), client.height(), frame.y(), frame.height(),
                         screen.height(), 155 * scale, scale),
             qPrintable(QStringLiteral("down the screen: %1").arg(seen)));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
