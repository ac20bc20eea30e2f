#include "tests/support/xserver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>

// Started where no window can be shown, the program says so in one line and leaves with a
// failure status: no abort, no core dump, no dump of Qt's platform plugins, and no window. The
// same holds on a live X server whose screen is missing or cannot show the window's colours.
class tst_NoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void failsClearly_data();
    void failsClearly();
};

void tst_NoDisplay::failsClearly_data()
{
    QTest::addColumn<QStringList>("server"); // the screen of an X server of the test's own
    QTest::addColumn<QString>("display"); // DISPLAY, or what follows the own server's display
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("said"); // in the line, beside the display

    const QStringList noServer;
    QTest::newRow("DISPLAY not set") << noServer << QString() << QString() << "DISPLAY";
    QTest::newRow("no server on the display") << noServer << ":4711" << QString() << ":4711";
    QTest::newRow("Wayland session without XWayland")
        << noServer << QString() << "wayland-0" << "DISPLAY";
    QTest::newRow("a screen the display does not have")
        << QStringList{"-screen", "0", "640x480x24"} << ".5" << QString() << "no screen 5";
    QTest::newRow("an 8-bit colour-mapped screen")
        << QStringList{"-screen", "0", "640x480x8"} << QString() << QString() << "8-bit";
    QTest::newRow("a 24-bit screen whose colours go through a colour map")
        << QStringList{"-screen", "0", "640x480x24", "-cc", "5"} << QString() << QString()
        << "24-bit DirectColor";
}

void tst_NoDisplay::failsClearly()
{
    QFETCH(QStringList, server);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, said);

    std::unique_ptr<XServer> ownServer;
    if (!server.isEmpty()) {
        ownServer = std::make_unique<XServer>(server);
        QString problem;
        QVERIFY2(ownServer->start(&problem), qPrintable(problem));
        display.prepend(ownServer->display());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!waylandDisplay.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_PROGRAM), {});
    QVERIFY2(program.waitForFinished(30000), "the program leaves by itself");

    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no signal, so no abort or core dump
    QVERIFY2(program.exitCode() != 0, "a failure status");
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("one line, not:\n%1").arg(errors)));
    QVERIFY2(lines.first().startsWith(QLatin1String("quorvane: "))
                 && lines.first().contains(QLatin1String("display"))
                 && lines.first().contains(said),
             qPrintable(QStringLiteral("a line that names the display and says \"%1\", not: %2")
                            .arg(said, lines.first())));
    if (!display.isEmpty()) {
        QVERIFY2(lines.first().contains(display),
                 qPrintable(QStringLiteral("the line should name the display %1").arg(display)));
    }
    QVERIFY2(program.readAllStandardOutput().isEmpty(), "nothing on standard output");
}

QTEST_GUILESS_MAIN(tst_NoDisplay)
#include "tst_nodisplay.moc"
