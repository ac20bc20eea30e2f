/*
 * Checks the question cycle on virtual time: a click starts a forward turn, then come a pause, an
 * answer hold and a backward turn. CycleTrace records what each tick of timers 1 to 4 leaves
 * behind, and wholeCycle() builds the list it must equal. enterPhase() brings a window into a
 * named phase, so that each button can be tried there. clickSoThatRevealReads() picks the moment
 * of a click by the answer it is to bring. A trace must be given its origin with startAt() right
 * before the click it is measured from.
 */
#include "answer_window/answertable.h"
#include "tests/support/form1harness.h"

#include <QTest>

#include <vector>

using namespace std::chrono_literals;
using Phase = Form1Harness::Phase;

// Lets the test table hold a Phase column, which QTest stores by its metatype.
Q_DECLARE_METATYPE(Phase)

namespace {

// What a tick of one of the cycle's timers left behind, seen right after its procedure.
struct Step
{
    int timer;
    qint64 at; // ms after the click
    int frame; // the frame the display box shows
    int frameIndex;
    bool answerShows;

    // Compares every field, so two vectors of steps are equal only if no tick is extra, missing,
    // late or out of order.
    bool operator==(const Step &) const = default;
};

QString describe(const std::vector<Step> &steps)
{
    QStringList parts;
    for (const Step &s : steps) {
        // A step reads like T2@2900:f13/i14+A: Timer2 at 2900 ms, frame 13 shown, frame index 14,
        // answer visible.
        parts << QStringLiteral("T%1@%2:f%3/i%4%5")
                     .arg(s.timer).arg(s.at).arg(s.frame).arg(s.frameIndex)
                     .arg(s.answerShows ? QStringLiteral("+A") : QString());
    }
    return parts.join(QLatin1Char(' '));
}

class CycleTrace
{
public:
    // The connections hold `this` and have no context object to end them, so no timer may tick
    // once the trace is gone. In the tests the trace is declared after the harness and time stands
    // still from its destruction on.
    explicit CycleTrace(Form1Harness &h) : m_h(h)
    {
        for (int n = 1; n <= 4; ++n) {
            // Qt calls slots in the order they were connected; this one is added once the form is
            // built, so it sees the state after the form's own procedure.
            QObject::connect(h.timer(n), &Timer::timer, [this, n] {
                m_steps.push_back({n, m_h.nowMs() - m_origin, m_h.shownFrame(),
                                   m_h.form().frameIndex(), m_h.label1()->visible()});
            });
        }
    }
    // Drops the steps recorded so far, so that ticks on the way into a phase do not enter the
    // comparison.
    void startAt(qint64 origin)
    {
        m_origin = origin;
        m_steps.clear();
    }
    const std::vector<Step> &steps() const { return m_steps; }

private:
    Form1Harness &m_h;
    qint64 m_origin = 0;
    std::vector<Step> m_steps;
};

// The cycle that follows a click when nothing interrupts it. `shift` moves every tick: a click
// during the forward turn finds Timer1 running and leaves it on its schedule, so the first
// tick comes sooner than a whole interval after the click.
std::vector<Step> wholeCycle(int shift = 0)
{
    std::vector<Step> steps;
    // Timer1 ticks 14 times, from 100 to 1400 ms, showing frames 0 to 13; the index is always one
    // ahead of the frame shown.
    for (int k = 0; k <= 13; ++k)
        steps.push_back({1, 100 * (k + 1) + shift, k, k + 1, false});
    // The answer shows 1500 ms after the last forward tick, at 2900 ms, and hides 2000 ms later,
    // at 4900 ms. The frame stays at 13 meanwhile, with the index at 14.
    steps.push_back({2, 2900 + shift, 13, 14, true});
    steps.push_back({3, 4900 + shift, 13, 14, false});
    // Backward, k = 14 comes at 5000 ms and k = 1 at 6300 ms. The index ends at 0 while frame 1
    // stays in the box.
    for (int k = 14; k >= 1; --k)
        steps.push_back({4, 4900 + 100 * (15 - k) + shift, k, k - 1, false});
    return steps;
}

// Brings a fresh window into the phase named, by the clicks and time a user would take.
void enterPhase(Form1Harness &h, const QString &phase)
{
    h.advance(1000ms);
    if (phase == QLatin1String("idle after start-up"))
        return;
    h.clickQuestion();
    // Times are counted from the click and lie clear of the cycle's ticks. The forward turn lasts
    // until 1400 ms, the pause until 2900, the hold until 4900 and the backward turn until 6300,
    // so 7000 ms finds the window at rest.
    const std::map<QString, Clock::Time> afterClick{
        {QStringLiteral("forward turn"), 750ms},   {QStringLiteral("pause"), 2000ms},
        {QStringLiteral("answer hold"), 3500ms},   {QStringLiteral("backward turn"), 5550ms},
        {QStringLiteral("idle after a cycle"), 7000ms},
        {QStringLiteral("idle, about picture shown again"), 7000ms}};
    // at() throws for a name the map lacks, so a misspelt phase cannot pass for another one.
    h.advance(afterClick.at(phase));
    if (phase == QLatin1String("idle, about picture shown again"))
        h.clickAbout();
}

// The value the pick counter shows after `ticks` ticks of its 1 ms timer.
int pickAfter(qint64 ticks)
{
    // The count runs from 0 to 17 and round again: 17 ticks give 17, 18 give 0.
    return int(ticks % 18);
}

// Clicks at a moment, half a millisecond off the counter's ticks, such that the reveal 2.9 s
// later reads `number`; returns nothing, leaves the clock just after the click.
void clickSoThatRevealReads(Form1Harness &h, int number)
{
    // Tries each next millisecond until the ticks counted by the reveal leave the wanted
    // remainder, which takes 18 tries at most. `number` must lie in 0 to 17, or no moment matches.
    // In a fresh window at time 0, number 7 gives click = 5: the reveal at 2905.5 ms comes after
    // 2905 ticks, and 2905 % 18 = 7.
    const qint64 now = h.nowMs();
    qint64 click = now + 1;
    while (pickAfter(click + 2900) != number)
        ++click;
    h.advance(std::chrono::milliseconds(click - now) + 500us);
    h.clickQuestion();
}

} // namespace

class tst_QuestionCycle : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void wholeCycleFromTheClick();
    void clickInEachPhase_data();
    void clickInEachPhase();
    void aboutInEachPhase_data();
    void aboutInEachPhase();
    void repeatedClicksDelayTheAnswer();
    void pickCounterFollowsTheTicks();
    void revealShowsTheCountersPick_data();
    void revealShowsTheCountersPick();
    void zeroRepeatsWhatTheLabelHolds();
    void endInEachPhase_data();
    void endInEachPhase();
};

void tst_QuestionCycle::startUpState()
{
    Form1Harness h;
    QCOMPARE(h.form().frameIndex(), qint16(0));
    QCOMPARE(h.form().answerNumber(), qint16(0));
    QCOMPARE(h.form().pickCounter(), qint16(0));
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY2(h.image3()->visible(), "the about picture covers the display area at start");
    QVERIFY2(!h.label1()->visible(), "the answer label is hidden at start");
    QCOMPARE(h.label1()->caption(), QStringLiteral("0"));
    QCOMPARE(h.label3()->caption(), QStringLiteral("Label3"));
    QVERIFY2(h.timer(5)->isEnabled(), "the pick counter runs from the start");
    QCOMPARE(h.phase(), Phase::Idle);
}

void tst_QuestionCycle::wholeCycleFromTheClick()
{
    Form1Harness h;
    CycleTrace trace(h);
    // An uneven start time shows that the cycle is timed from the click and not from the window's
    // start.
    h.advance(1234ms);
    trace.startAt(h.nowMs());
    h.clickQuestion();
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(!h.image3()->visible());

    // The last tick is due 6300 ms after the click; the rest of the 20 s shows that no timer of
    // the cycle ticks again.
    h.advance(20s);

    QVERIFY2(trace.steps() == wholeCycle(), qPrintable(describe(trace.steps())));
    QCOMPARE(h.phase(), Phase::Idle);
    QCOMPARE(h.shownFrame(), 1);
    QCOMPARE(h.form().frameIndex(), qint16(0));
    QVERIFY(!h.label1()->visible());
}

void tst_QuestionCycle::clickInEachPhase_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<Phase>("expectedPhase");
    QTest::addColumn<int>("shift");
    QTest::newRow("idle after start-up") << "idle after start-up" << Phase::Idle << 0;
    // 750 ms into the turn: Timer1's next tick was due 50 ms on.
    QTest::newRow("forward turn") << "forward turn" << Phase::ForwardTurn << -50;
    QTest::newRow("pause") << "pause" << Phase::Pause << 0;
    QTest::newRow("answer hold") << "answer hold" << Phase::AnswerHold << 0;
    QTest::newRow("backward turn") << "backward turn" << Phase::BackwardTurn << 0;
    QTest::newRow("idle after a cycle") << "idle after a cycle" << Phase::Idle << 0;
    QTest::newRow("idle, about shown again") << "idle, about picture shown again" << Phase::Idle
                                             << 0;
}

void tst_QuestionCycle::clickInEachPhase()
{
    QFETCH(QString, phase);
    QFETCH(Phase, expectedPhase);
    QFETCH(int, shift);
    Form1Harness h;
    enterPhase(h, phase);
    QCOMPARE(h.phase(), expectedPhase);
    const QString captionBefore = h.label1()->caption();

    CycleTrace trace(h);
    trace.startAt(h.nowMs());
    h.clickQuestion();

    // Every phase leaves the same state behind.
    QCOMPARE(h.phase(), Phase::ForwardTurn);
    QCOMPARE(h.form().frameIndex(), qint16(0));
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY2(!h.label1()->visible(), "the answer label hides at the click");
    QVERIFY2(!h.image3()->visible(), "the about picture hides at the click");
    // The click hides the label but keeps its text, on which a later pick of 0 depends; see
    // zeroRepeatsWhatTheLabelHolds().
    QCOMPARE(h.label1()->caption(), captionBefore);

    // And nothing of the interrupted cycle comes back: the new one runs whole, from frame 0.
    h.advance(20s);
    QVERIFY2(trace.steps() == wholeCycle(shift), qPrintable(describe(trace.steps())));
}

void tst_QuestionCycle::aboutInEachPhase_data()
{
    QTest::addColumn<QString>("phase");
    // Tells whether the click brings the about picture back, not whether it is visible afterwards.
    // It is false where a cycle is running, and also where the picture already shows.
    QTest::addColumn<bool>("shows");
    QTest::newRow("idle after start-up") << "idle after start-up" << false;
    QTest::newRow("forward turn") << "forward turn" << false;
    QTest::newRow("pause") << "pause" << false;
    QTest::newRow("answer hold") << "answer hold" << false;
    QTest::newRow("backward turn") << "backward turn" << false;
    QTest::newRow("idle after a cycle") << "idle after a cycle" << true;
    QTest::newRow("idle, about shown again") << "idle, about picture shown again" << false;
}

void tst_QuestionCycle::aboutInEachPhase()
{
    QFETCH(QString, phase);
    QFETCH(bool, shows);
    Form1Harness h;
    enterPhase(h, phase);
    const bool visibleBefore = h.image3()->visible();
    const Phase phaseBefore = h.phase();
    const int frameBefore = h.shownFrame();
    const qint16 indexBefore = h.form().frameIndex();
    const bool answerBefore = h.label1()->visible();

    h.clickAbout();

    // The first comparison gives the visibility after the click; the second also fails a row that
    // expects a change where the picture was visible before.
    QCOMPARE(h.image3()->visible(), visibleBefore || shows);
    QCOMPARE(h.image3()->visible() != visibleBefore, shows);
    QCOMPARE(h.phase(), phaseBefore);
    QCOMPARE(h.shownFrame(), frameBefore);
    QCOMPARE(h.form().frameIndex(), indexBefore);
    QCOMPARE(h.label1()->visible(), answerBefore);
}

void tst_QuestionCycle::repeatedClicksDelayTheAnswer()
{
    Form1Harness h;
    CycleTrace trace(h);
    h.advance(500ms);
    for (int click = 0; click < 5; ++click) {
        h.clickQuestion();
        // Each round stops 100 ms short of the reveal at 2900 ms. The next click then falls in the
        // pause, when Timer1 is at rest, so the final trace needs no shift.
        h.advance(2800ms); // each click comes before the answer was due
        QVERIFY2(!h.label1()->visible(), "no answer shows before a whole turn and pause");
    }
    trace.startAt(h.nowMs());
    h.clickQuestion();
    h.advance(20s);
    QVERIFY2(trace.steps() == wholeCycle(), qPrintable(describe(trace.steps())));
}

void tst_QuestionCycle::pickCounterFollowsTheTicks()
{
    Form1Harness h;
    QStringList captions;
    QObject::connect(h.timer(5), &Timer::timer,
                     [&] { captions << h.label3()->caption(); });

    h.advance(100ms);
    h.clickQuestion(); // a whole cycle and the about button leave the count alone
    h.advance(7000ms);
    h.clickAbout();
    h.advance(2900ms);

    // The three advances, 100 + 7000 + 2900 ms, make 10000 ticks of the 1 ms timer.
    QCOMPARE(captions.size(), 10000);
    // n counts ticks from 1 while the list starts at 0, so the caption after tick n is captions[n
    // - 1].
    for (int n = 1; n <= captions.size(); ++n) {
        const QString expected = QString::number(n % 18);
        if (captions[n - 1] != expected)
            QFAIL(qPrintable(QStringLiteral("after %1 ticks the counter reads \"%2\", not \"%3\"")
                                 .arg(n).arg(captions[n - 1], expected)));
    }
    // Ticks 17, 18 and 19 spelled out: the count reaches 17, goes back to 0 without showing 18,
    // and carries on.
    QCOMPARE(captions[16], QStringLiteral("17"));
    QCOMPARE(captions[17], QStringLiteral("0"));
    QCOMPARE(captions[18], QStringLiteral("1"));
    QCOMPARE(h.form().pickCounter(), qint16(10000 % 18));
}

void tst_QuestionCycle::revealShowsTheCountersPick_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // A pick of 0 has no answer of its own; in a fresh window the fallback shows.
    QTest::newRow("0, first reveal") << 0 << "Sorry my Ora was disrupted";
    // The answers are written out here and not taken from answerText(), so a wrong or misplaced
    // entry there fails its row.
    const char *texts[] = {"Yes", "No", "Ask again later", "My sources say no", "Maybe",
                           "Doubtful", "Outlook good", "Outlook bad", "Possibly",
                           "Reply hazy, try again", "Don't count on it", "Cannot predict now",
                           "Signs point to yes", "It is decidedly so", "You may rely on it",
                           "Not likely", "My sources say yes"};
    for (int n = 1; n <= 17; ++n)
        QTest::addRow("%d", n) << n << QString::fromLatin1(texts[n - 1]);
}

void tst_QuestionCycle::revealShowsTheCountersPick()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    Form1Harness h;
    clickSoThatRevealReads(h, number);
    // The reveal is due exactly at the end of this advance, and advanceBy() delivers a tick that
    // falls on its target.
    h.advance(2900ms);

    QCOMPARE(h.phase(), Phase::AnswerHold);
    QCOMPARE(h.form().answerNumber(), qint16(number));
    QVERIFY2(h.label1()->visible(), "the answer shows");
    QCOMPARE(h.label1()->caption(), text);
}

void tst_QuestionCycle::zeroRepeatsWhatTheLabelHolds()
{
    // After an answer, a 0 shows that answer again; after the fallback, the fallback.
    Form1Harness h;
    clickSoThatRevealReads(h, 7);
    h.advance(2900ms);
    QCOMPARE(h.label1()->caption(), QStringLiteral("Outlook good"));
    // Leaves the answer on show: the hold lasts 2000 ms, and the next call moves time on by at
    // most 18.5 ms before it clicks.
    h.advance(500ms);
    clickSoThatRevealReads(h, 0); // the click during the hold hides the answer
    QVERIFY(!h.label1()->visible());
    QCOMPARE(h.label1()->caption(), QStringLiteral("Outlook good"));
    h.advance(2900ms);
    QVERIFY(h.label1()->visible());
    QCOMPARE(h.form().answerNumber(), qint16(0));
    QCOMPARE(h.label1()->caption(), QStringLiteral("Outlook good"));

    // In a window that has not shown an answer yet, 0 gives the fallback, and a second 0 repeats
    // it.
    Form1Harness fresh;
    for (int question = 0; question < 2; ++question) {
        clickSoThatRevealReads(fresh, 0);
        fresh.advance(2900ms);
        QCOMPARE(fresh.label1()->caption(), fallbackAnswer());
        // The cycle ends 3400 ms after the reveal, so the second question is asked at rest.
        fresh.advance(7s);
    }
}

void tst_QuestionCycle::endInEachPhase_data()
{
    // Takes over the same phases; the expectedPhase and shift columns come along but are not
    // fetched.
    clickInEachPhase_data();
}

void tst_QuestionCycle::endInEachPhase()
{
    QFETCH(QString, phase);
    Form1Harness h;
    enterPhase(h, phase);
    const int frame = h.shownFrame();
    const bool answerShows = h.label1()->visible();
    const QString counter = h.label3()->caption();

    // The state is noted before this click, since the end must freeze the window as it was, even
    // in the middle of a turn.
    h.clickEnd();
    QVERIFY2(h.system().hasEnded(), "End ends the program");

    // Nothing runs after the end: no frame, no answer, no count.
    h.advance(20s);
    // A timer that is merely silent is not enough: each must also report itself disabled, the pick
    // counter's Timer5 included.
    for (int n = 1; n <= 5; ++n)
        QVERIFY2(!h.timer(n)->isEnabled(), qPrintable(QStringLiteral("Timer%1 stopped").arg(n)));
    QCOMPARE(h.shownFrame(), frame);
    QCOMPARE(h.label1()->visible(), answerShows);
    QCOMPARE(h.label3()->caption(), counter);
}

QTEST_MAIN(tst_QuestionCycle)
#include "tst_questioncycle.moc"
