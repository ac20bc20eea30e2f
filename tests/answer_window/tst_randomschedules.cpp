/*
 * Drives the window and a small state machine of its cycle through the same random clicks and
 * compares the two at each step. windowFollowsTheModel builds a fresh ScheduleRun for each seed.
 * The run moves the harness clock forward, and the timer signals raised on the way come back
 * through onCycleTick, which steps the CycleModel and then calls check. A click goes to the window
 * first, then to the model, then to check. The first mismatch is kept in m_failure and ends the
 * run, because model and window have parted from there on.
 */
#include "answer_window/answertable.h"
#include "tests/support/form1harness.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <random>
#include <optional>

using namespace std::chrono_literals;
using Phase = Form1Harness::Phase;

namespace {

constexpr qint64 us(double ms)
{
    // The cast drops any fraction of a microsecond: 0.5 gives 500 and 1500 gives 1500000.
    return qint64(ms * 1000);
}

// What the window must do, told independently of how it does it: times in microseconds, the
// pick counter ticking at every whole millisecond and clicks falling half-way between.
class CycleModel
{
public:
    Phase phase = Phase::Idle;
    int frameIndex = 0;
    // Trails frameIndex, which already names the frame for the next tick: after the first forward
    // tick this is 0 and frameIndex is 1.
    int shownFrame = 0;
    bool answerShows = false;
    bool aboutShows = true;
    QString caption = QStringLiteral("0");
    qint64 nextTick = std::numeric_limits<qint64>::max(); // of the phase's timer

    // Restarts the frames from 0 in any phase. If a forward turn is due to tick at 300 ms, a click
    // at 250 ms leaves that tick at 300; in any other phase the same click puts the next tick at
    // 350. The caption is left alone, so the previous answer's text stays until the next
    // AnswerHold.
    void clickQuestion(qint64 at)
    {
        answerShows = false;
        aboutShows = false;
        frameIndex = 0;
        shownFrame = 0;
        // A running forward turn keeps its timer's schedule.
        if (phase != Phase::ForwardTurn)
            nextTick = at + us(100);
        // Must come after the test above, which needs the phase from before the click.
        phase = Phase::ForwardTurn;
    }

    void clickAbout()
    {
        // Outside Idle the click changes nothing, and in no case does it touch the schedule.
        if (!aboutShows && phase == Phase::Idle)
            aboutShows = true;
    }

    // The tick that is due at `at`, given the counter's tick count at that moment.
    void tick(qint64 at, qint64 counterTicks)
    {
        // For a click at 0 ms on a resting window, the forward ticks fall at 100 to 1400 ms, the
        // answer shows at 2900 and hides at 4900, and the backward ticks fall at 5000 to 6300 ms.
        switch (phase) {
        case Phase::ForwardTurn:
            shownFrame = frameIndex++;
            if (frameIndex == 14) {
                phase = Phase::Pause;
                nextTick = at + us(1500);
            } else {
                nextTick += us(100);
            }
            break;
        case Phase::Pause: {
            phase = Phase::AnswerHold;
            nextTick = at + us(2000);
            answerShows = true;
            // A remainder of 0, as after 36 counter ticks, picks no answer: an earlier caption
            // stays, and only the initial "0" gives way to the fallback.
            const int number = int(counterTicks % 18);
            if (number >= 1)
                caption = answerText(number);
            else if (caption == QLatin1String("0"))
                caption = fallbackAnswer();
            break;
        }
        case Phase::AnswerHold:
            phase = Phase::BackwardTurn;
            nextTick = at + us(100);
            answerShows = false;
            break;
        case Phase::BackwardTurn:
            // Shows frames 14 down to 1, so the cycle rests with frame 1 on show and frameIndex at
            // 0.
            shownFrame = frameIndex--;
            if (frameIndex == 0) {
                phase = Phase::Idle;
                nextTick = std::numeric_limits<qint64>::max();
            } else {
                nextTick += us(100);
            }
            break;
        case Phase::Idle:
        case Phase::Broken:
            break;
        }
    }
};

const char *phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Idle: return "idle";
    case Phase::ForwardTurn: return "forward turn";
    case Phase::Pause: return "pause";
    case Phase::AnswerHold: return "answer hold";
    case Phase::BackwardTurn: return "backward turn";
    case Phase::Broken: return "more than one of Timer1 to Timer4 running";
    }
    return "?";
}

// Runs one random schedule of clicks against the window and the model, checking after every
// click and every tick of the cycle's timers. Returns the first mismatch, if any.
class ScheduleRun
{
public:
    explicit ScheduleRun(quint64 seed) : m_random(seed)
    {
        // The connected lambdas hold this, so a ScheduleRun must stay where it was constructed.
        QObject::connect(m_h.timer(5), &Timer::timer, [this] { ++m_counterTicks; });
        for (int n = 1; n <= 4; ++n)
            QObject::connect(m_h.timer(n), &Timer::timer, [this, n] { onCycleTick(n); });
    }

    std::optional<QString> run()
    {
        const int events = bounded(1, 14);
        for (int e = 0; e < events && !m_failure; ++e) {
            advanceTo(m_now + gap());
            if (m_failure)
                break;
            if (bounded(4) == 0) {
                m_h.clickAbout();
                m_model.clickAbout();
                check("About click");
            } else {
                m_h.clickQuestion();
                m_model.clickQuestion(m_now);
                check("Ask a Question click");
            }
        }
        if (!m_failure)
            advanceTo(m_now + us(8000)); // long enough for any cycle to come to rest
        // A cycle begun by the last click is over within 6300 ms. onCycleTick sees only ticks that
        // do arrive, so a missing one has to be caught here.
        if (!m_failure && m_model.phase != Phase::Idle)
            fail(QStringLiteral("the model expected a tick that never came"));
        return m_failure;
    }

private:
    // Mostly short gaps, so that clicks land in every phase, with some long enough to let a
    // cycle finish. Always half a millisecond off the counter's ticks.
    qint64 gap()
    {
        const int kind = bounded(3);
        const int limit = kind == 0 ? 300 : kind == 1 ? 3500 : 8000;
        return us(bounded(1, limit)) + us(0.5);
    }

    void advanceTo(qint64 target)
    {
        // While this call runs the timers, m_now still holds the old time, which is why
        // onCycleTick reads the harness clock instead.
        m_h.advance(std::chrono::microseconds(target - m_now));
        m_now = target;
    }

    void onCycleTick(int timer)
    {
        if (m_failure)
            return;
        const qint64 at = std::chrono::duration_cast<std::chrono::microseconds>(
                              m_h.clock().now()).count();
        const int expectedTimer = m_model.phase == Phase::ForwardTurn  ? 1
                                  : m_model.phase == Phase::Pause      ? 2
                                  : m_model.phase == Phase::AnswerHold ? 3
                                  : m_model.phase == Phase::BackwardTurn ? 4 : 0;
        // Idle and Broken expect timer 0, which no connected timer has, so a tick in either phase
        // fails. The model is stepped only once timer and time both agree.
        if (timer != expectedTimer || at != m_model.nextTick) {
            fail(QStringLiteral("Timer%1 ticked at %2 us; expected Timer%3 at %4 us")
                     .arg(timer).arg(at).arg(expectedTimer).arg(m_model.nextTick));
            return;
        }
        m_model.tick(at, m_counterTicks);
        check("tick");
    }

    void check(const char *event)
    {
        QStringList wrong;
        const Phase phase = m_h.phase();
        if (phase != m_model.phase)
            wrong << QStringLiteral("phase %1, expected %2").arg(phaseName(phase), phaseName(m_model.phase));
        const int index = m_h.form().frameIndex();
        // These ranges are tied to the window's own phase, not the model's. ForwardTurn stops at
        // 13 because the tick that reaches 14 also enters Pause; BackwardTurn stops at 1 because
        // reaching 0 enters Idle.
        const bool indexInRange = (phase == Phase::Idle && index == 0)
                                  || (phase == Phase::ForwardTurn && index >= 0 && index <= 13)
                                  || ((phase == Phase::Pause || phase == Phase::AnswerHold) && index == 14)
                                  || (phase == Phase::BackwardTurn && index >= 1 && index <= 14);
        if (!indexInRange || index != m_model.frameIndex)
            wrong << QStringLiteral("FrameIndex %1, expected %2").arg(index).arg(m_model.frameIndex);
        if (m_h.shownFrame() != m_model.shownFrame)
            wrong << QStringLiteral("frame %1 shown, expected %2").arg(m_h.shownFrame()).arg(m_model.shownFrame);
        if (m_h.label1()->visible() != m_model.answerShows || m_h.label1()->visible() != (phase == Phase::AnswerHold))
            wrong << QStringLiteral("answer label %1").arg(m_h.label1()->visible() ? "shows" : "hidden");
        if (m_h.label1()->caption() != m_model.caption)
            wrong << QStringLiteral("answer \"%1\", expected \"%2\"").arg(m_h.label1()->caption(), m_model.caption);
        if (m_h.image3()->visible() != m_model.aboutShows)
            wrong << QStringLiteral("about picture %1").arg(m_h.image3()->visible() ? "shows" : "hidden");
        const QString counter = m_h.label3()->caption();
        // Before the first tick there is no expected caption. Later the count wraps at 18, so 19
        // ticks must read "1".
        if (m_counterTicks > 0 && counter != QString::number(m_counterTicks % 18))
            wrong << QStringLiteral("Label3 \"%1\" after %2 ticks").arg(counter).arg(m_counterTicks);
        if (!wrong.isEmpty())
            fail(QStringLiteral("after %1 at %2 us: %3").arg(QLatin1String(event)).arg(m_now).arg(wrong.join(QStringLiteral("; "))));
    }

    void fail(const QString &why)
    {
        if (!m_failure)
            m_failure = why;
    }

    // A number from `low` up to but not including `high`.
    int bounded(int low, int high)
    {
        // The distribution includes both of its ends, hence high - 1; low must be less than high.
        return std::uniform_int_distribution<int>(low, high - 1)(m_random);
    }
    int bounded(int high) { return bounded(0, high); }

    std::mt19937_64 m_random;
    Form1Harness m_h;
    CycleModel m_model;
    qint64 m_now = 0;
    qint64 m_counterTicks = 0;
    std::optional<QString> m_failure;
};

} // namespace

class tst_RandomSchedules : public QObject
{
    Q_OBJECT

private slots:
    void windowFollowsTheModel();
};

void tst_RandomSchedules::windowFollowsTheModel()
{
    // A run is reproduced from the seed it prints; QUORVANE_SCHEDULES sets how many to run.
    const quint64 first = qEnvironmentVariableIsSet("QUORVANE_SEED")
                              ? qEnvironmentVariable("QUORVANE_SEED").toULongLong()
                              : QRandomGenerator::system()->generate64();
    const int schedules = qEnvironmentVariableIsSet("QUORVANE_SCHEDULES")
                              ? qEnvironmentVariableIntValue("QUORVANE_SCHEDULES")
                              : 3000;
    qInfo("first seed %llu, %d schedules", static_cast<unsigned long long>(first), schedules);
    for (int s = 0; s < schedules; ++s) {
        // Seeds run upwards from the first, so setting QUORVANE_SEED to the seed of a failure and
        // QUORVANE_SCHEDULES to 1 repeats just that run.
        const quint64 seed = first + quint64(s);
        ScheduleRun run(seed);
        if (const auto failure = run.run())
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(*failure)));
    }
}

QTEST_MAIN(tst_RandomSchedules)
#include "tst_randomschedules.moc"
