#include "platform/placement.h"

#include <QTest>

// Where a window stands on a screen: its own place wherever it fits, else the least move that
// puts it on the screen, and against the left or top edge along a side where it is too large.
class tst_Placement : public QObject
{
    Q_OBJECT

private slots:
    void placedOnScreen_data();
    void placedOnScreen();
};

void tst_Placement::placedOnScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen"); // its free area
    QTest::addColumn<QPoint>("placed");

    const QRect screen(0, 0, 1024, 768);
    const QRect window(74, 135, 171, 261);
    QTest::newRow("fits where it is") << window << screen << QPoint(74, 135);
    QTest::newRow("fits exactly") << QRect(0, 0, 1024, 768) << screen << QPoint(0, 0);
    QTest::newRow("past the right edge") << window << QRect(0, 0, 240, 768) << QPoint(69, 135);
    QTest::newRow("past the bottom edge") << window << QRect(0, 0, 1024, 300) << QPoint(74, 39);
    QTest::newRow("past the left and top edges")
        << QRect(-30, -5, 171, 261) << screen << QPoint(0, 0);
    QTest::newRow("below a panel at the top") << QRect(74, 10, 171, 261)
                                              << QRect(0, 24, 1024, 744) << QPoint(74, 24);
    QTest::newRow("wider than the screen") << window << QRect(0, 0, 160, 768) << QPoint(0, 135);
    QTest::newRow("larger than a screen beside a panel")
        << window << QRect(30, 24, 160, 160) << QPoint(30, 24);
}

void tst_Placement::placedOnScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);

    QCOMPARE(::placedOnScreen(window, screen), QRect(placed, window.size()));
}

QTEST_APPLESS_MAIN(tst_Placement)
#include "tst_placement.moc"
