// The running program as the system sees it. Over a whole question cycle in the real X server it
// creates and writes no file beyond the toolkit's own caches, connects to nothing but its display
// and the desktop bus where one runs, serves no socket and starts no other program; and what is
// on its command line changes nothing.

#include "displayarea.h"
#include "programwindow.h"
#include "systemcalltrace.h"
#include "x11session.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// The program ends at once; this allows for a busy machine and the tracer.
constexpr auto promptly = 5s;

// The number of the X display in DISPLAY, where the display is a local one.
std::optional<int> localDisplayNumber()
{
    static const QRegularExpression local(QStringLiteral(R"(^(?:unix)?:(\d+)(?:\.\d+)?$)"));
    const QRegularExpressionMatch match = local.match(qEnvironmentVariable("DISPLAY"));
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

// The display's socket, by its path or by its abstract name.
QStringList displaySocketAddresses()
{
    const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(*localDisplayNumber());
    return {path, QLatin1Char('@') + path};
}

// The local socket addresses in a desktop bus address: "unix:path=..." or "unix:abstract=...",
// one or more, separated by semicolons.
QStringList busSocketAddresses(const QByteArray &busAddress)
{
    QStringList addresses;
    for (const QByteArray &entry : busAddress.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray &pair : entry.mid(5).split(',')) {
            const QString value = QString::fromUtf8(QByteArray::fromPercentEncoding(
                pair.mid(pair.indexOf('=') + 1)));
            if (pair.startsWith("path="))
                addresses << value;
            else if (pair.startsWith("abstract="))
                addresses << QLatin1Char('@') + value;
        }
    }
    return addresses;
}

WritablePlace exactly(const QString &path, const QString &why)
{
    return {QRegularExpression(
                QRegularExpression::anchoredPattern(QRegularExpression::escape(path))),
            why};
}

// fontconfig's cache of a font folder, named by a hash of the folder, and its cache folder's tag,
// each with the files it writes them through: a temporary file linked to as the lock, and the new
// file renamed into place.
WritablePlace fontCacheFiles(const QStringList &cacheFolders, const QString &why)
{
    QStringList folders;
    for (const QString &folder : cacheFolders)
        folders << QRegularExpression::escape(folder);
    return {QRegularExpression(QRegularExpression::anchoredPattern(
                QStringLiteral("(?:%1)/(?:[0-9a-f]{32}-\\w+\\.cache-\\d+|CACHEDIR\\.TAG)"
                               "(?:\\.TMP-\\w+|\\.NEW|\\.LCK)?")
                    .arg(folders.join(QLatin1Char('|'))))),
            why};
}

} // namespace

class TestSystemCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void touchesNothingOverAWholeCycle();
    void takesNoCommandLine_data();
    void takesNoCommandLine();

private:
    TraceRules rules() const;

    X11Session m_x11;
    const DisplayAreaLooks m_looks;
    // A runtime folder of the test's own, as a desktop session gives one, where none is given.
    std::unique_ptr<QTemporaryDir> m_runtimeFolder;
};

void TestSystemCalls::initTestCase()
{
    QVERIFY2(m_x11.problem().isEmpty(), qPrintable(m_x11.problem()));
    QVERIFY2(localDisplayNumber(), "the test needs a local X display, \":<number>\", in DISPLAY");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        m_runtimeFolder = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeFolder->path()));
    }
}

// Everything the program may touch beside reading, each with the reason it is the toolkit's and
// not the program's.
TraceRules TestSystemCalls::rules() const
{
    const QString cacheHome = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME")
                                  ? QDir::homePath() + QStringLiteral("/.cache")
                                  : qEnvironmentVariable("XDG_CACHE_HOME");
    // Where Debian's fontconfig keeps font caches: the system's folder, which only root may
    // write, the user's cache folder and the user's folder of old.
    const QStringList fontCacheFolders{QStringLiteral("/var/cache/fontconfig"),
                                       cacheHome + QStringLiteral("/fontconfig"),
                                       QDir::homePath() + QStringLiteral("/.fontconfig")};
    std::vector<WritablePlace> writable{
        exactly(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                QStringLiteral("Qt makes sure that its runtime folder exists as it looks up its "
                               "standard places; the session has made it, so nothing is created")),
        fontCacheFiles(fontCacheFolders,
                       QStringLiteral("fontconfig, through which Qt finds the fonts, writes the "
                                      "cache of a font folder whose cache is missing or stale "
                                      "into the first cache folder it may write")),
        exactly(cacheHome, QStringLiteral("fontconfig makes its cache folder with the folders "
                                          "above it before it writes a cache there")),
    };
    for (const QString &folder : fontCacheFolders)
        writable.push_back(exactly(folder, QStringLiteral("fontconfig makes its cache folder "
                                                          "before it writes a cache there")));
    return {
        .program = QStringLiteral(QUORVANE_PROGRAM),
        .writable = writable,
        // The desktop bus only where the session names one.
        .socketAddresses = displaySocketAddresses()
                           + busSocketAddresses(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
        .workingDirectory = QDir::currentPath(),
    };
}

// Started with an argument it must not read and traced from its start to its end: a question
// asked with a real click, the whole cycle run to rest on frame 1, then "End".
void TestSystemCalls::touchesNothingOverAWholeCycle()
{
    QTemporaryDir traceFolder;
    QVERIFY2(traceFolder.isValid(), "the test needs a temporary folder for the trace");
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem, {.arguments = {QStringLiteral("--help")},
                                      .tracer = SystemCallTrace::tracer(traceFolder.path())}),
             qPrintable(problem));
    QVERIFY2(program.waitForScene(m_looks, [](const Scene &s) { return s.showsAbout(); }),
             "the about picture should show at start");
    QVERIFY2(program.runsACycleToRest(m_looks, &problem), qPrintable(problem));
    program.click(Client::endButton);
    QVERIFY2(program.endsCleanlyWithin(promptly, &problem), qPrintable(problem));

    const SystemCallTrace trace(traceFolder.path());
    const TraceRules allowed = rules();
    const QStringList connections = trace.connections();
    const QStringList display = displaySocketAddresses();
    QVERIFY2(std::any_of(display.begin(), display.end(),
                         [&](const QString &address) { return connections.contains(address); }),
             qPrintable(QStringLiteral("the trace should show the program's connection to its "
                                       "display; of %1 calls it connects to [%2]")
                            .arg(trace.callCount())
                            .arg(connections.join(QStringLiteral(", ")))));
    for (const WritablePlace &place : allowed.writable)
        qInfo("may write %s: %s", qPrintable(place.path.pattern()), qPrintable(place.why));
    const QStringList violations = trace.violations(allowed);
    for (const QString &violation : violations)
        qWarning("%s", qPrintable(violation));
    QVERIFY2(violations.isEmpty(),
             qPrintable(QStringLiteral("the program should create and write no file, connect to "
                                       "nothing but its display and the desktop bus, serve "
                                       "nothing and start no other program; %1 calls above do")
                            .arg(violations.size())));
    qInfo("%zu calls traced; connected to [%s]", trace.callCount(),
          qPrintable(connections.join(QStringLiteral(", "))));
}

void TestSystemCalls::takesNoCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")};
    // Qt's own options: read, they would keep the window off the X server.
    QTest::newRow("-platform offscreen")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("-display of no server")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":4711")};
}

// Whatever it is given, the window shows as always, nothing is printed, and "End" ends it.
void TestSystemCalls::takesNoCommandLine()
{
    QFETCH(QStringList, arguments);

    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem, {.arguments = arguments}), qPrintable(problem));
    QVERIFY2(program.waitForScene(m_looks, [](const Scene &s) { return s.showsAbout(); }),
             "the about picture should show at start");
    program.click(Client::endButton);
    QVERIFY2(program.endsCleanlyWithin(promptly, &problem), qPrintable(problem));
    const QByteArray printed = program.standardOutput();
    QVERIFY2(printed.isEmpty(), qPrintable(QStringLiteral("nothing should be printed, not: %1")
                                               .arg(QString::fromLocal8Bit(printed))));
}

QTEST_MAIN(TestSystemCalls)
#include "tst_systemcalls.moc"
