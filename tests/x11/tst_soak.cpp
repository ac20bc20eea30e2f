// The program itself in the real X server, asked a question every few seconds by real clicks for
// a minute, or for as many seconds as QUORVANE_SOAK_SECONDS says (tools/test --soak asks for ten
// minutes). Its memory is sampled every second; once warmed up it stays flat, and at the end the
// program still runs a whole cycle on screen and ends with "End".

#include "displayarea.h"
#include "programwindow.h"
#include "x11session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr qint64 shortSoakSeconds = 60;
// Long enough for every phase to have been interrupted once and a cycle to have finished, so that
// every path through the window has allocated what it keeps.
constexpr qint64 warmUpMs = 20'000;
// The gaps between questions, in turn: after the click the cycle is in its forward turn, its
// pause, its answer hold or its backward turn when the next click comes, or it has finished and
// the orb rests. Load stretches the cycle, so the phases hit can shift, never all of them.
constexpr std::array<qint64, 5> gapsMs{800, 2200, 3900, 5600, 8000};
// How much more the program may hold at the end than when warmed up: 32 pages. Flat memory
// still moves by a page now and then, as answers first shown after the warm-up bring glyphs of
// their own into the caches and the allocator touches a page it had not; over four minutes that
// came to some 20 kB. A leak grows with the run instead: one allocation (at least 32 bytes) at
// each tick of the pick counter, hundreds a second, would pass the bound within seconds, and a
// kilobyte at each question within the full run.
constexpr qint64 allowedGrowthKb = 128;
// The program ends at once; this only allows for a busy machine.
constexpr auto promptly = 2s;

qint64 soakSeconds()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariableIntValue("QUORVANE_SOAK_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : shortSoakSeconds;
}

struct MemorySample
{
    qint64 atMs = 0;
    qint64 residentKb = 0; // VmRSS
    qint64 peakKb = 0; // VmHWM
};

// What /proc says of a process's memory now; nothing once the process has gone.
std::optional<MemorySample> sampleMemory(qint64 pid, qint64 atMs)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    MemorySample sample{atMs, -1, -1};
    // Read whole: the kernel gives the file no size, so QFile finds it at its end from the start.
    for (const QByteArray &entry : status.readAll().split('\n')) {
        const QByteArray line = entry.simplified(); // "VmRSS: 12345 kB"
        const QByteArray value = line.split(' ').value(1);
        if (line.startsWith("VmRSS:"))
            sample.residentKb = value.toLongLong();
        else if (line.startsWith("VmHWM:"))
            sample.peakKb = value.toLongLong();
    }
    if (sample.residentKb < 0 || sample.peakKb < 0)
        return std::nullopt;
    return sample;
}

// The samples from the end of the warm-up on, as the test output shows them.
class MemorySummary
{
public:
    explicit MemorySummary(std::vector<MemorySample> samples)
        : m_samples(std::move(samples))
    {
    }

    const MemorySample &first() const { return m_samples.front(); }
    const MemorySample &last() const { return m_samples.back(); }
    qint64 residentGrowthKb() const { return last().residentKb - first().residentKb; }
    qint64 peakGrowthKb() const { return last().peakKb - first().peakKb; }

    QString toString() const
    {
        const auto [lowest, highest] = std::minmax_element(
            m_samples.begin(), m_samples.end(),
            [](const MemorySample &a, const MemorySample &b) { return a.residentKb < b.residentKb; });
        return QStringLiteral("%1 samples from %2 s to %3 s: VmRSS %4 kB to %5 kB (growth %6 kB, "
                              "lowest %7 kB, highest %8 kB, trend %9 kB a minute); VmHWM %10 kB "
                              "to %11 kB (growth %12 kB)")
            .arg(m_samples.size())
            .arg(double(first().atMs) / 1000, 0, 'f', 1)
            .arg(double(last().atMs) / 1000, 0, 'f', 1)
            .arg(first().residentKb)
            .arg(last().residentKb)
            .arg(residentGrowthKb())
            .arg(lowest->residentKb)
            .arg(highest->residentKb)
            .arg(trendKbPerMinute(), 0, 'f', 1)
            .arg(first().peakKb)
            .arg(last().peakKb)
            .arg(peakGrowthKb());
    }

private:
    // The least-squares slope of the resident size over time.
    double trendKbPerMinute() const
    {
        const auto n = double(m_samples.size());
        double t = 0, m = 0, tt = 0, tm = 0;
        for (const MemorySample &s : m_samples) {
            const double minutes = double(s.atMs) / 60'000;
            t += minutes;
            m += double(s.residentKb);
            tt += minutes * minutes;
            tm += minutes * double(s.residentKb);
        }
        const double spread = n * tt - t * t;
        return spread > 0 ? (n * tm - t * m) / spread : 0;
    }

    std::vector<MemorySample> m_samples;
};

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void memoryStaysFlatUnderQuestions();

private:
    X11Session m_x11;
    const DisplayAreaLooks m_looks;
};

void TestSoak::initTestCase()
{
    QVERIFY2(m_x11.problem().isEmpty(), qPrintable(m_x11.problem()));
}

void TestSoak::memoryStaysFlatUnderQuestions()
{
    const qint64 runMs = soakSeconds() * 1000;
    ProgramWindow program(m_x11);
    QString problem;
    QVERIFY2(program.start(&problem), qPrintable(problem));
    QVERIFY2(program.waitForScene(m_looks, [](const Scene &s) { return s.showsAbout(); }),
             "the about picture should show at start");

    std::vector<MemorySample> samples;
    int questions = 0;
    QElapsedTimer running;
    running.start();
    qint64 nextSampleMs = 0;
    qint64 nextQuestionMs = 1000;
    while (running.elapsed() < runMs) {
        if (running.elapsed() >= nextSampleMs) {
            const auto sample = sampleMemory(program.pid(), running.elapsed());
            QVERIFY2(sample, qPrintable(QStringLiteral("the program should still run after %1 s")
                                            .arg(running.elapsed() / 1000)));
            samples.push_back(*sample);
            nextSampleMs += 1000;
        }
        if (running.elapsed() >= nextQuestionMs) {
            program.click(Client::questionButton);
            nextQuestionMs += gapsMs[std::size_t(questions++) % gapsMs.size()];
        }
        const qint64 untilNext = std::min(nextSampleMs, nextQuestionMs) - running.elapsed();
        QTest::qWait(int(std::clamp<qint64>(untilNext, 1, 1000)));
    }

    // Still answering: a last question runs its whole cycle on screen.
    QVERIFY2(program.runsACycleToRest(m_looks, &problem), qPrintable(problem));
    const auto atEnd = sampleMemory(program.pid(), running.elapsed());
    QVERIFY2(atEnd, "the program should still run after its last question");
    samples.push_back(*atEnd);
    program.click(Client::endButton);
    QVERIFY2(program.endsCleanlyWithin(promptly, &problem), qPrintable(problem));

    const auto warm = std::find_if(samples.begin(), samples.end(),
                                   [](const MemorySample &s) { return s.atMs >= warmUpMs; });
    QVERIFY2(samples.end() - warm >= 2, "the soak should run well beyond its warm-up");
    const MemorySummary summary(std::vector<MemorySample>(warm, samples.end()));
    qInfo("soak memory: %d questions in %.0f s; %s; allowed growth %lld kB", questions + 1,
          double(running.elapsed()) / 1000, qPrintable(summary.toString()), allowedGrowthKb);
    QVERIFY2(summary.residentGrowthKb() <= allowedGrowthKb,
             qPrintable(QStringLiteral("the resident memory should stay flat after the warm-up, "
                                       "within %1 kB; it grew by %2 kB")
                            .arg(allowedGrowthKb).arg(summary.residentGrowthKb())));
    QVERIFY2(summary.peakGrowthKb() <= allowedGrowthKb,
             qPrintable(QStringLiteral("the peak memory should stay flat after the warm-up, "
                                       "within %1 kB; it grew by %2 kB")
                            .arg(allowedGrowthKb).arg(summary.peakGrowthKb())));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
