// Form1 built in the test, shown on the real X server and driven by the real clock, asked its
// questions by real clicks while every core is kept busy by other processes. Timings stretch
// under such load; the order may not break: every question runs its phases in order, shows each
// frame in its place, and reveals the answer that the number of the pick counter's ticks picks.
// What the window does is seen through its controls' signals, each after the window's own
// handler has run.

#include "displayarea.h"
#include "programwindow.h"
#include "x11session.h"

#include "answer_window/answertable.h"
#include "answer_window/form1.h"
#include "platform/label.h"
#include "platform/realclock.h"
#include "platform/windowsystem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int questions = 5;
// Longer than a whole question takes, whatever the machine's load.
constexpr auto generously = 60s;

// The running program's window system but for its end, which stops the clock instead of leaving
// the test's process.
class RealTimeWindowSystem final : public WindowSystem
{
public:
    Clock &clock() override { return m_clock; }
    void end() override { m_clock.stopAll(); }

private:
    RealClock m_clock;
};

// A busy loop for each core, each in a process of its own, for as long as the object lives.
class BusyCores
{
public:
    explicit BusyCores(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto loop = std::make_unique<QProcess>();
            loop->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                    QStringLiteral("while :; do :; done")});
            m_loops.push_back(std::move(loop));
        }
    }
    ~BusyCores()
    {
        for (const auto &loop : m_loops) {
            loop->kill();
            loop->waitForFinished(5000);
        }
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

    qsizetype count() const { return qsizetype(m_loops.size()); }
    bool allSpinning() const
    {
        return std::all_of(m_loops.begin(), m_loops.end(), [](const auto &loop) {
            return loop->state() == QProcess::Running;
        });
    }
    // The processor time the loops have taken, user and system.
    double cpuSeconds() const
    {
        double seconds = 0;
        for (const auto &loop : m_loops) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(loop->processId()));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // The fields after the command's name, which is in parentheses: utime is the 12th.
            const QList<QByteArray> fields = stat.readAll().split(')').constLast().split(' ');
            if (fields.size() > 13)
                seconds += double(fields[12].toLongLong() + fields[13].toLongLong());
        }
        return seconds / double(sysconf(_SC_CLK_TCK));
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

// An answer reveal: the pick counter's ticks so far, what the answer label said before and what
// the pick counter's label and the answer label say after.
struct Reveal
{
    qint64 ticks = 0;
    QString before;
    QString counterCaption;
    QString shown;
};

// The events of the window in order, as lines: "question: frame 0", "Timer1: frame 3",
// "Timer2: answer shows", "Timer3: answer hidden", "Timer4: frame 14". The pick counter's ticks
// are only counted: there are a thousand a second.
class WindowObserver
{
public:
    explicit WindowObserver(const Form1 &form)
        : m_answer(control<Label>(form, QStringLiteral("Label1"))),
          m_counter(control<Label>(form, QStringLiteral("Label3"))),
          m_display(control<PictureBox>(form, QStringLiteral("Image2"))),
          m_caption(m_answer->caption())
    {
        for (int k = 0; k < 15; ++k)
            m_frames[std::size_t(k)] = control<PictureBox>(form, QStringLiteral("Image1(%1)").arg(k));
        const auto timer = [&](int n) { return control<Timer>(form, QStringLiteral("Timer%1").arg(n)); };
        // Connected after the window's own handlers, so each runs after its handler has.
        QObject::connect(control<QPushButton>(form, QStringLiteral("Question")),
                         &QPushButton::clicked, [this] { note(QStringLiteral("question")); });
        QObject::connect(timer(1), &Timer::timer, [this] { note(QStringLiteral("Timer1")); });
        QObject::connect(timer(2), &Timer::timer, [this] { reveal(); });
        QObject::connect(timer(3), &Timer::timer, [this] { noteAnswer(QStringLiteral("Timer3")); });
        QObject::connect(timer(4), &Timer::timer, [this] { note(QStringLiteral("Timer4")); });
        QObject::connect(timer(5), &Timer::timer, [this] { ++m_ticks; });
    }

    const QStringList &events() const { return m_events; }
    const std::vector<Reveal> &reveals() const { return m_reveals; }

private:
    template <typename Control>
    static Control *control(const Form1 &form, const QString &name)
    {
        auto *found = form.findChild<Control *>(name);
        Q_ASSERT(found);
        return found;
    }

    // The frame-store element whose very picture the display box holds, or -1 for none.
    int shownFrame() const
    {
        const qint64 key = m_display->picture().cacheKey();
        for (std::size_t k = 0; k < m_frames.size(); ++k) {
            if (m_frames[k]->picture().cacheKey() == key)
                return int(k);
        }
        return -1;
    }
    void note(const QString &source)
    {
        m_events << QStringLiteral("%1: frame %2").arg(source).arg(shownFrame());
    }
    void noteAnswer(const QString &source)
    {
        m_events << QStringLiteral("%1: answer %2")
                        .arg(source, m_answer->visible() ? QStringLiteral("shows")
                                                         : QStringLiteral("hidden"));
    }
    void reveal()
    {
        noteAnswer(QStringLiteral("Timer2"));
        m_reveals.push_back({m_ticks, m_caption, m_counter->caption(), m_answer->caption()});
        m_caption = m_answer->caption();
    }

    Label *const m_answer;
    Label *const m_counter;
    PictureBox *const m_display;
    std::array<PictureBox *, 15> m_frames{};
    QString m_caption; // the answer label's, as the last reveal left it
    qint64 m_ticks = 0;
    QStringList m_events;
    std::vector<Reveal> m_reveals;
};

// A whole question: the click shows frame 0, the forward turn frames 0 to 13, the answer shows and
// hides, and the backward turn shows frames 14 down to 1.
QStringList roadOfAQuestion()
{
    QStringList road{QStringLiteral("question: frame 0")};
    for (int k = 0; k <= 13; ++k)
        road << QStringLiteral("Timer1: frame %1").arg(k);
    road << QStringLiteral("Timer2: answer shows") << QStringLiteral("Timer3: answer hidden");
    for (int k = 14; k >= 1; --k)
        road << QStringLiteral("Timer4: frame %1").arg(k);
    return road;
}

// The text that a reveal after `ticks` of the pick counter shows: the number picks its text; 0
// picks none, so the label shows the fallback text while it still reads "0" from start-up, and
// keeps what it shows otherwise.
QString answerFor(qint64 ticks, const QString &before)
{
    const int number = int(ticks % 18);
    if (number != 0)
        return answerText(number);
    return before == QLatin1String("0") ? fallbackAnswer() : before;
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void questionsKeepTheirOrderWithEveryCoreBusy();

private:
    X11Session m_x11;
};

void TestStress::initTestCase()
{
    QVERIFY2(m_x11.problem().isEmpty(), qPrintable(m_x11.problem()));
}

void TestStress::questionsKeepTheirOrderWithEveryCoreBusy()
{
    RealTimeWindowSystem system;
    Form1 form(system);
    const WindowObserver observer(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto window = xcb_window_t(form.winId());
    QVERIFY2(waitUntil([&] { return m_x11.isViewable(window) && m_x11.frameExtents(window); }, 20s),
             "the window manager should frame the window");

    const BusyCores busy(QThread::idealThreadCount());
    const QStringList road = roadOfAQuestion();
    QElapsedTimer running;
    running.start();
    for (int question = 1; question <= questions; ++question) {
        const qsizetype before = observer.events().size();
        QElapsedTimer asked;
        asked.start();
        m_x11.click(m_x11.clientRect(window).topLeft() + Client::questionButton.center());
        const auto seen = [&] { return observer.events().mid(before).join(QStringLiteral(", ")); };
        QVERIFY2(waitUntil([&] { return observer.events().size() >= before + road.size(); },
                           generously),
                 qPrintable(QStringLiteral("question %1 should run a whole cycle; seen: %2")
                                .arg(question).arg(seen())));
        qInfo("question %d: a whole cycle in %lld ms", question, asked.elapsed());
    }
    // Time for a tick that should not come after the last frame.
    QTest::qWait(500);
    const qint64 busyFor = running.elapsed();
    QVERIFY2(busy.allSpinning(), "the busy loops should have run throughout");
    qInfo("%lld busy loops took %.1f s of processor time in %.1f s", qlonglong(busy.count()),
          busy.cpuSeconds(), double(busyFor) / 1000);

    for (int question = 0; question < questions; ++question) {
        const QStringList events = observer.events().mid(question * road.size(), road.size());
        QVERIFY2(events == road,
                 qPrintable(QStringLiteral("question %1 should take the road of a question:\n"
                                           "%2\nbut took:\n%3")
                                .arg(question + 1)
                                .arg(road.join(QStringLiteral(", ")),
                                     events.join(QStringLiteral(", ")))));
    }
    QVERIFY2(observer.events().size() == questions * road.size(),
             qPrintable(QStringLiteral("nothing should happen after the last question; seen: %1")
                            .arg(observer.events().mid(questions * road.size())
                                     .join(QStringLiteral(", ")))));

    const std::vector<Reveal> &reveals = observer.reveals();
    for (std::size_t i = 0; i < reveals.size(); ++i) {
        const Reveal &reveal = reveals[i];
        qInfo("reveal %zu: %lld ticks, number %lld, \"%s\"", i + 1, reveal.ticks,
              reveal.ticks % 18, qPrintable(reveal.shown));
        QVERIFY2(reveal.counterCaption == QString::number(reveal.ticks % 18),
                 qPrintable(QStringLiteral("after %1 ticks the pick counter's label should read "
                                           "%2, not \"%3\"")
                                .arg(reveal.ticks).arg(reveal.ticks % 18)
                                .arg(reveal.counterCaption)));
        const QString expected = answerFor(reveal.ticks, reveal.before);
        QVERIFY2(reveal.shown == expected,
                 qPrintable(QStringLiteral("reveal %1, after %2 ticks, should show \"%3\", not "
                                           "\"%4\"")
                                .arg(i + 1).arg(reveal.ticks).arg(expected, reveal.shown)));
    }
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
