// Measures the window's timers, its cost at rest, its phase timing, its start-up and its
// picture decodes, side by side with baselines in the same run, and prints one table of
// medians. Each measurement runs in a process of its own.
//
//   quorvane-bench [--runs N] [--seconds S] [--cycles C] [--short]
//
// --short runs every measurement once and briefly, so that it keeps working; its figures
// mean little.
#include "probes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using Results = QMultiMap<QString, double>;

// The start-up figure subtracts this reading from a probe's painted_ns, so both must count from
// the same origin. A steady clock also keeps changes to the wall clock out of the difference.
qint64 monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Run
{
    // A multimap, because a probe may print the same name many times, once for each event it
    // timed.
    Results results;
    qint64 startedNs = 0;
};

// Runs one measuring process to its end and reads its "name value" lines.
Run runProbe(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Errors go straight to the terminal, which leaves standard output holding only the lines
    // parsed below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run run;
    // Read before the process starts, so that the start-up time includes creating the process and
    // loading the program.
    run.startedNs = monotonicNow();
    process.start(program, arguments);
    // Waits without a time limit, since the arguments decide how long a probe runs. A probe that
    // cannot start, crashes or returns non-zero ends the whole benchmark, so no table is printed
    // from partial results.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "quorvane-bench: %s %s failed\n", qPrintable(program),
                     qPrintable(arguments.join(QLatin1Char(' '))));
        std::exit(1);
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Skips whatever isn't a name and one value, including the empty piece after the last
        // newline.
        if (fields.size() == 2)
            run.results.insert(QString::fromLatin1(fields[0]), fields[1].toDouble());
    }
    return run;
}

// Takes a copy because sorting reorders it. An even count averages the middle two: 1, 2, 4 and 10
// give 3. No values give NaN, which shows in the table as such instead of passing for a measured
// zero.
double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The largest error in either direction, without its sign: -3 and 2 give 3. An empty list gives 0.
double worst(const std::vector<double> &values)
{
    double w = 0;
    for (double v : values)
        w = std::max(w, std::abs(v));
    return w;
}

// Keeps every core busy while it lives.
class BusyCores
{
public:
    // Starts this same program once per core as "probe spin", and returns only after waiting for
    // each to start, so the load is there before the measurement begins.
    BusyCores(const QString &self, int cores)
    {
        for (int i = 0; i < cores; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(self, {QStringLiteral("probe"), QStringLiteral("spin")});
            process->waitForStarted();
            m_spinners.push_back(std::move(process));
        }
    }
    ~BusyCores()
    {
        // Spinners are ended by force; waiting for each keeps their load out of whatever is
        // measured next.
        for (auto &process : m_spinners) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_spinners;
};

QString machine()
{
    QString model;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        // Read whole, because files under /proc report no size. The model name is repeated for
        // each processor, so the first is enough; where there is no such line, the name stays
        // empty and is printed as unknown.
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                model = QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    return QStringLiteral("%1, %2 cores, %3 %4")
        .arg(model.isEmpty() ? QStringLiteral("unknown CPU") : model)
        .arg(QThread::idealThreadCount())
        .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

struct PhaseRow
{
    // Must match the name the phases probe prints, since it is the key looked up in the results;
    // the label is only for the table.
    const char *event;
    const char *label;
};

const PhaseRow phaseRows[] = {
    {"forward_last_frame", "forward turn's last frame (1.4 s)"},
    {"answer_shows", "answer shows (2.9 s)"},
    {"answer_hides", "answer hides (4.9 s)"},
    {"rest_on_frame_1", "rest on frame 1 (6.3 s)"},
    {"frame", "every other 100 ms frame"},
};

// The probe's figures are in microseconds and the table's in milliseconds: 1500 becomes 1.5. An
// event that was never reported gives an empty list.
std::vector<double> millisecondsOf(const Results &results, const char *event)
{
    std::vector<double> values;
    for (double us : results.values(QString::fromLatin1(event)))
        values.push_back(us / 1000);
    return values;
}

int drive(const QStringList &arguments)
{
    int runs = 5;
    double seconds = 10;
    int cycles = 20;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Options apply in order, so "--short --runs 3" makes three runs of one second, while
        // "--runs 3 --short" makes one. An option missing its value falls through to the usage
        // message.
        if (a == QLatin1String("--short")) {
            runs = 1;
            seconds = 1;
            cycles = 1;
        } else if (a == QLatin1String("--runs") && i + 1 < arguments.size()) {
            runs = arguments[++i].toInt();
        } else if (a == QLatin1String("--seconds") && i + 1 < arguments.size()) {
            seconds = arguments[++i].toDouble();
        } else if (a == QLatin1String("--cycles") && i + 1 < arguments.size()) {
            cycles = arguments[++i].toInt();
        } else {
            std::fprintf(stderr, "usage: quorvane-bench [--runs N] [--seconds S] [--cycles C] [--short]\n");
            return 2;
        }
    }
    const QString self = QCoreApplication::applicationFilePath();
    // The baseline program is looked for in the folder of this one, so the two must be installed
    // together.
    const QString bareWindow = QCoreApplication::applicationDirPath() + QStringLiteral("/quorvane-bench-bare-window");
    const QString secondsText = QString::number(seconds);
    auto probe = [&](const char *name, const QStringList &more = {}) {
        return runProbe(self, QStringList{QStringLiteral("probe"), QString::fromLatin1(name)} + more);
    };
    std::fprintf(stderr, "Measuring: %d runs of %g s, %d question cycles ...\n", runs, seconds, cycles);

    // 1 and 2: the timers' rate and their cost at rest, the three interleaved in every run.
    std::map<QString, std::vector<double>> rate, cpu;
    // Taking the three in turn spreads a slow drift in the machine's load or clock speed over all
    // of them, where three separate blocks would let it favour one.
    for (int r = 0; r < runs; ++r) {
        for (const char *name : {"kernel-timer", "qtimer", "pick-counter"}) {
            const Run run = probe(name, {secondsText});
            rate[QString::fromLatin1(name)].push_back(run.results.value(QStringLiteral("ticks_per_second")));
            cpu[QString::fromLatin1(name)].push_back(run.results.value(QStringLiteral("cpu_per_second")));
        }
    }

    // 4: start-up and peak memory, the two programs alternating.
    std::vector<double> startupMs[2], memoryMb[2];
    // At least three starts of each program, even with --short: 1 run gives 6 rounds and 5 runs
    // give 10. Even rounds start Quorvane and odd ones the bare window, so index 0 is Quorvane and
    // index 1 the baseline in both arrays.
    for (int r = 0; r < std::max(runs, 3) * 2; ++r) {
        const bool bare = r % 2;
        const Run run = bare ? runProbe(bareWindow, {}) : probe("startup");
        // The time goes back to whole nanoseconds before subtracting, then to milliseconds. Its
        // trip through a double is exact up to 2^53 ns, about 104 days on the clock.
        startupMs[bare].push_back(double(qint64(run.results.value(QStringLiteral("painted_ns"))) - run.startedNs) / 1e6);
        memoryMb[bare].push_back(run.results.value(QStringLiteral("peak_memory_kb")) / 1024);
    }

    // 3: phase timing, on a quiet machine and with every core busy.
    const QStringList cyclesArgument{QString::number(cycles)};
    // The quiet pass comes before any spinner exists, and both passes run the same number of
    // cycles so that their columns compare.
    const Results quiet = probe("phases", cyclesArgument).results;
    Results loaded;
    {
        // Lives only in this block: leaving it stops the spinners before the decodes are counted.
        BusyCores busy(self, QThread::idealThreadCount());
        loaded = probe("phases", cyclesArgument).results;
    }

    // 5: decodes.
    const Results decodes = probe("decodes").results;

    // The kernel timer is the yardstick for both rows of the first table, as the divisor of
    // Quorvane's medians.
    const double kernelRate = median(rate[QStringLiteral("kernel-timer")]);
    const double kernelCpu = median(cpu[QStringLiteral("kernel-timer")]);
    std::printf("Quorvane %s benchmark, %s\n", qPrintable(QCoreApplication::applicationVersion()),
                qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
    std::printf("Machine: %s\n", qPrintable(machine()));
    std::printf("Medians of %d runs of %g s; phase timing over %d cycles.\n\n", runs, seconds, cycles);
    std::printf("| measure | Quorvane | kernel 1 ms timer | Qt 1 ms QTimer | Quorvane / kernel | aim |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    std::printf("| pick counter, ticks per second | %.1f | %.1f | %.1f | %.4f | at least 0.99 |\n",
                median(rate[QStringLiteral("pick-counter")]), kernelRate,
                median(rate[QStringLiteral("qtimer")]), median(rate[QStringLiteral("pick-counter")]) / kernelRate);
    std::printf("| at rest, CPU seconds per second | %.5f | %.5f | %.5f | %.3f | at most 1.2 |\n\n",
                median(cpu[QStringLiteral("pick-counter")]), kernelCpu,
                median(cpu[QStringLiteral("qtimer")]), median(cpu[QStringLiteral("pick-counter")]) / kernelCpu);

    std::printf("| start-up | Quorvane | bare Qt window | Quorvane / bare | aim |\n");
    std::printf("|---|---:|---:|---:|---|\n");
    std::printf("| exec to first painted frame, ms | %.1f | %.1f | %.3f | at most 1.25 |\n",
                median(startupMs[0]), median(startupMs[1]), median(startupMs[0]) / median(startupMs[1]));
    // Memory is compared by difference and not by ratio, as its aim is a fixed allowance over the
    // bare window.
    std::printf("| peak memory, MB | %.1f | %.1f | +%.1f MB | at most +4 MB |\n\n",
                median(memoryMb[0]), median(memoryMb[1]), median(memoryMb[0]) - median(memoryMb[1]));

    std::printf("| phase begins, error in ms | quiet median | quiet worst | busy median | busy worst | aim (quiet) |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    // The quiet and busy columns come from separate passes, so each event is looked up in both
    // result sets.
    for (const PhaseRow &row : phaseRows) {
        const auto q = millisecondsOf(quiet, row.event);
        const auto l = millisecondsOf(loaded, row.event);
        std::printf("| %s | %.3f | %.3f | %.3f | %.3f | median within 1, worst within 5 |\n",
                    row.label, median(q), worst(q), median(l), worst(l));
    }
    const auto revealQuiet = millisecondsOf(quiet, "reveal_work");
    const auto revealLoaded = millisecondsOf(loaded, "reveal_work");
    std::printf("| the reveal's own work, from its tick to the label shown | %.3f | %.3f | %.3f | %.3f | |\n",
                median(revealQuiet), worst(revealQuiet), median(revealLoaded), worst(revealLoaded));
    std::printf("\n| picture decodes | count | aim |\n|---|---:|---|\n");
    // A name the probe did not print would read as 0 here, so these keys must stay in step with
    // its output.
    std::printf("| at the window's creation | %g | 17 |\n",
                decodes.value(QStringLiteral("decodes_at_creation")));
    std::printf("| over a question cycle | %g | 0 |\n", decodes.value(QStringLiteral("decodes_over_a_cycle")));
    std::printf("| frames shown as copies | %g | 0 |\n", decodes.value(QStringLiteral("frames_copied")));
    return 0;
}

// Runs in the child process that runProbe starts. The value returned becomes its exit code, so
// anything but 0, such as the 2 for an unknown name, stops the parent's benchmark. A missing
// argument reads as an empty string and converts to 0.
int runMeasurement(const QStringList &arguments)
{
    const QString name = arguments.value(0);
    const QString argument = arguments.value(1);
    if (name == QLatin1String("pick-counter"))
        return measurePickCounter(argument.toDouble());
    if (name == QLatin1String("qtimer"))
        return measureQTimer(argument.toDouble());
    if (name == QLatin1String("kernel-timer"))
        return measureKernelTimer(argument.toDouble());
    if (name == QLatin1String("phases"))
        return measurePhases(argument.toInt());
    if (name == QLatin1String("startup"))
        return measureStartup();
    if (name == QLatin1String("decodes"))
        return measureDecodes();
    if (name == QLatin1String("spin"))
        return spin();
    std::fprintf(stderr, "quorvane-bench: no measurement called %s\n", qPrintable(name));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Handled before an application object exists, because Qt allows one per process and this
    // leaves a measurement free to make its own. "probe" without a name goes on to drive, which
    // answers with its usage message.
    if (argc >= 3 && QByteArrayView(argv[1]) == "probe") {
        QStringList arguments;
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return runMeasurement(arguments);
    }
    // Must exist before drive runs, which asks it for the program's path and folder to start the
    // probes.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    return drive(QCoreApplication::arguments().mid(1));
}
