#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Started where no X display can be reached, the program says so in one line and leaves with
// a failure status: no abort, no core dump, no dump of Qt's platform plugins.
class tst_NoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void failsClearly_data();
    void failsClearly();
};

void tst_NoDisplay::failsClearly_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::newRow("DISPLAY not set") << QString() << QString();
    QTest::newRow("no server on the display") << ":4711" << QString();
    QTest::newRow("Wayland session without XWayland") << QString() << "wayland-0";
}

void tst_NoDisplay::failsClearly()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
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
                 && lines.first().contains(QLatin1String("display")),
             qPrintable(lines.first()));
    QVERIFY2(program.readAllStandardOutput().isEmpty(), "nothing on standard output");
}

QTEST_GUILESS_MAIN(tst_NoDisplay)
#include "tst_nodisplay.moc"
