/*
 * Checks when a Timer ticks. A test sets up timers on a clock of its own, moves that clock by hand
 * and compares the ticks that came with those it worked out beforehand. TickLog records them where
 * the schedule itself is compared; other tests connect their own handlers to bare timers. A
 * handler reads the clock at the moment of its tick, so the times can be compared for equality.
 * LateClock takes the place of VirtualClock where a tick has to come late.
 */
#include "platform/timer.h"
#include "platform/virtualclock.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Tick
{
    QString timer;
    qint64 at; // ms of virtual time

    // Name and time must both match, so comparing two logs checks the number of ticks, their order
    // and their times at once.
    bool operator==(const Tick &) const = default;
};

// Timers on one virtual clock, with every tick they give recorded at the time it came.
class TickLog
{
public:
    explicit TickLog(VirtualClock &clock) : m_clock(clock) {}

    // A stopped timer with that interval, watched under that name.
    Timer &add(const QString &name, int interval)
    {
        Timer &timer = *m_timers.emplace_back(std::make_unique<Timer>(m_clock));
        timer.setInterval(interval);
        // The name is captured by value, since the caller's string may be gone by the first tick.
        // The log itself is captured by pointer, so it must stay where it was built, and the clock
        // has to outlive it: the tests declare the clock first.
        QObject::connect(&timer, &Timer::timer, [this, name] {
            // Read inside the handler, so the clock must stand at the tick's own time here and not
            // at the end of the whole advance.
            m_ticks.push_back({name, std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now()).count()});
        });
        return timer;
    }

    const std::vector<Tick> &ticks() const { return m_ticks; }

private:
    VirtualClock &m_clock;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<Tick> m_ticks;
};

QString describe(const std::vector<Tick> &ticks)
{
    QStringList parts;
    for (const Tick &tick : ticks)
        parts << QStringLiteral("%1@%2").arg(tick.timer).arg(tick.at);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_Timer : public QObject
{
    Q_OBJECT

private slots:
    void firstTickOneIntervalAfterEnabling();
    void enablingARunningTimerKeepsItsSchedule();
    void disabledTimerGetsNoFurtherTick();
    void timerStoppedWhileItsTickIsDueGetsNone();
    void ticksOfAllTimersComeInOrderOfTime();
    void handlerRunsToItsEndBeforeTheNextTick();
    void advanceToNextTickDeliversOneTick();
    void enabledReadsTrueBetweenTicks();
    void changingTheIntervalOfARunningTimerRestartsIt();
    void lateTimerSkipsMissedTicks();
    void stopAllEndsEveryTimer();
};

void tst_Timer::firstTickOneIntervalAfterEnabling()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &timer = log.add(QStringLiteral("t"), 100);

    clock.advanceBy(30ms);
    timer.setEnabled(true);
    // The clock ends at 30 + 329 = 359 ms, past the tick at 330 and short of the one at 430. A
    // timer counting from the clock's start would tick at 100 instead of 130.
    clock.advanceBy(329ms);

    const std::vector<Tick> expected{{"t", 130}, {"t", 230}, {"t", 330}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
}

void tst_Timer::enablingARunningTimerKeepsItsSchedule()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &timer = log.add(QStringLiteral("t"), 100);
    timer.setEnabled(true);

    clock.advanceBy(150ms);
    timer.setEnabled(true);
    // The clock ends at 210 ms. Had the second setEnabled(true) started the timer anew at 150, the
    // next tick would fall at 250 and the one at 200 would be missing.
    clock.advanceBy(60ms);

    const std::vector<Tick> expected{{"t", 100}, {"t", 200}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
}

void tst_Timer::disabledTimerGetsNoFurtherTick()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &timer = log.add(QStringLiteral("t"), 100);
    timer.setEnabled(true);

    clock.advanceBy(250ms);
    timer.setEnabled(false);
    clock.advanceBy(1000ms);
    QCOMPARE(log.ticks().size(), std::size_t(2));

    // Enabled again, it starts afresh: the first tick one interval after.
    timer.setEnabled(true);
    clock.advanceBy(100ms);
    // Enabled at 250 + 1000 = 1250 ms, hence 1350; a timer kept on its old grid would tick at
    // 1300. The parentheses keep the comma in the braces from splitting the macro's arguments.
    QVERIFY2(log.ticks().back() == (Tick{"t", 1350}), qPrintable(describe(log.ticks())));
}

void tst_Timer::timerStoppedWhileItsTickIsDueGetsNone()
{
    // Both are due at 100 ms; the first one's handler stops the second, whose tick is already
    // due. It must not come.
    VirtualClock clock;
    TickLog log(clock);
    Timer &first = log.add(QStringLiteral("first"), 100);
    Timer &second = log.add(QStringLiteral("second"), 100);
    QObject::connect(&first, &Timer::timer, [&second] { second.setEnabled(false); });
    first.setEnabled(true);
    second.setEnabled(true);

    clock.advanceBy(500ms);

    const std::vector<Tick> expected{{"first", 100}, {"first", 200}, {"first", 300},
                                     {"first", 400}, {"first", 500}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
    QVERIFY2(!second.isEnabled(), "the stopped timer reads disabled");
}

void tst_Timer::ticksOfAllTimersComeInOrderOfTime()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &fast = log.add(QStringLiteral("fast"), 30);
    Timer &slow = log.add(QStringLiteral("slow"), 70);
    slow.setEnabled(true);
    fast.setEnabled(true);

    // One big step must deliver exactly what many small steps would.
    clock.advanceBy(210ms);

    // At 210 ms both are due, 7 x 30 and 3 x 70. The tick of slow is expected first, though fast
    // was added to the log first: slow was the one enabled first.
    const std::vector<Tick> expected{{"fast", 30}, {"fast", 60}, {"slow", 70}, {"fast", 90},
                                     {"fast", 120}, {"slow", 140}, {"fast", 150}, {"fast", 180},
                                     {"slow", 210}, {"fast", 210}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
}

void tst_Timer::handlerRunsToItsEndBeforeTheNextTick()
{
    // A handler that starts a short timer and then stops it again, all within itself, leaves
    // no tick behind: nothing is delivered in the middle of a handler.
    VirtualClock clock;
    Timer outer(clock);
    Timer inner(clock);
    outer.setInterval(10);
    inner.setInterval(1);
    int innerTicks = 0;
    bool inHandler = false;
    bool nested = false;
    QObject::connect(&inner, &Timer::timer, [&] {
        nested = nested || inHandler;
        ++innerTicks;
    });
    QObject::connect(&outer, &Timer::timer, [&] {
        inHandler = true;
        inner.setEnabled(true);
        inner.setEnabled(false);
        inHandler = false;
    });
    outer.setEnabled(true);

    // Runs the outer handler ten times, at 10, 20 and so on up to 100 ms, so a tick left over from
    // an earlier run would have time to show.
    clock.advanceBy(100ms);

    QCOMPARE(innerTicks, 0);
    QVERIFY(!nested);
}

void tst_Timer::advanceToNextTickDeliversOneTick()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &a = log.add(QStringLiteral("a"), 40);
    Timer &b = log.add(QStringLiteral("b"), 25);
    a.setEnabled(true);
    b.setEnabled(true);

    for (int i = 0; i < 4; ++i)
        QVERIFY(clock.advanceToNextTick());

    const std::vector<Tick> expected{{"b", 25}, {"a", 40}, {"b", 50}, {"b", 75}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
    QCOMPARE(clock.now(), Clock::Time(75ms));

    a.setEnabled(false);
    b.setEnabled(false);
    QVERIFY2(!clock.advanceToNextTick(), "no timer runs, so there is no next tick");
}

void tst_Timer::enabledReadsTrueBetweenTicks()
{
    VirtualClock clock;
    Timer timer(clock);
    timer.setInterval(100);
    QVERIFY(!timer.isEnabled());
    timer.setEnabled(true);
    for (int step = 0; step < 10; ++step) {
        clock.advanceBy(37ms);
        QVERIFY2(timer.isEnabled(), "a running timer reads enabled at any moment");
    }
}

void tst_Timer::changingTheIntervalOfARunningTimerRestartsIt()
{
    VirtualClock clock;
    TickLog log(clock);
    Timer &timer = log.add(QStringLiteral("t"), 100);
    timer.setEnabled(true);
    clock.advanceBy(150ms);

    timer.setInterval(20);
    // The new interval counts from the change at 150, giving 170 and 190 before the clock ends at
    // 195. On the old schedule the next tick would not come until 200.
    clock.advanceBy(45ms);

    const std::vector<Tick> expected{{"t", 100}, {"t", 170}, {"t", 190}};
    QVERIFY2(log.ticks() == expected, qPrintable(describe(log.ticks())));
}

namespace {

// A clock whose time jumps ahead of the schedule, as a real one does when the program was kept
// from running for a while.
class LateClock final : public Clock
{
public:
    Time now() const override { return m_now; }
    void jumpTo(Time t)
    {
        // Set before delivery, so that a handler asking now() sees the late time and not the time
        // before the jump.
        m_now = t;
        deliverDue(t);
    }

private:
    Time m_now{};
};

} // namespace

void tst_Timer::lateTimerSkipsMissedTicks()
{
    LateClock clock;
    Timer timer(clock);
    timer.setInterval(10);
    std::vector<Clock::Time> ticks;
    QObject::connect(&timer, &Timer::timer, [&] { ticks.push_back(clock.now()); });
    timer.setEnabled(true);

    clock.jumpTo(55ms); // five ticks missed: one is delivered, not a burst of five
    QCOMPARE(ticks.size(), std::size_t(1));
    clock.jumpTo(59ms);
    QCOMPARE(ticks.size(), std::size_t(1));
    // Counted from the late tick at 55, the next one would fall at 65 and the check below would
    // fail.
    clock.jumpTo(60ms); // and the timer stays on its grid
    QCOMPARE(ticks.size(), std::size_t(2));
}

void tst_Timer::stopAllEndsEveryTimer()
{
    VirtualClock clock;
    Timer a(clock);
    Timer b(clock);
    a.setInterval(1);
    b.setInterval(5);
    int count = 0;
    QObject::connect(&a, &Timer::timer, [&] { ++count; });
    QObject::connect(&b, &Timer::timer, [&] { ++count; });
    a.setEnabled(true);
    b.setEnabled(true);

    clock.stopAll();
    // Left running, the two would give 100 + 20 = 120 ticks here.
    clock.advanceBy(100ms);

    QCOMPARE(count, 0);
    QVERIFY(!a.isEnabled());
    QVERIFY(!b.isEnabled());
}

// Needs no display: the guiless main makes only a QCoreApplication. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_timer.moc"
