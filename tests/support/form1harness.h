/*
 * Runs a Form1 on a VirtualWindowSystem, so that a test steps through its cycle by moving virtual
 * time. A test clicks a button, calls advance() and then reads phase() and shownFrame(), which
 * work out the state afresh from the form's own timers and pictures. No record of the cycle is
 * kept here that could drift from the form.
 */
#ifndef FORM1HARNESS_H
#define FORM1HARNESS_H

#include "answer_window/form1.h"
#include "platform/virtualwindowsystem.h"

#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

// Form1 on a virtual clock, with the controls a test looks at found by their names.
class Form1Harness
{
public:
    enum class Phase { Idle, ForwardTurn, Pause, AnswerHold, BackwardTurn, Broken };

    Form1Harness()
        : m_form(std::make_unique<Form1>(m_system))
    {
        for (int k = 0; k < 15; ++k)
            m_frames[k] = control<PictureBox>(QStringLiteral("Image1(%1)").arg(k));
        m_form->show();
    }

    Form1 &form() { return *m_form; }
    VirtualWindowSystem &system() { return m_system; }
    VirtualClock &clock() { return m_system.clock(); }

    template <typename Control>
    Control *control(const QString &name) const
    {
        auto *found = m_form->findChild<Control *>(name);
        Q_ASSERT(found);
        return found;
    }
    Timer *timer(int n) const { return control<Timer>(QStringLiteral("Timer%1").arg(n)); }
    Label *label1() const { return control<Label>(QStringLiteral("Label1")); }
    Label *label3() const { return control<Label>(QStringLiteral("Label3")); }
    PictureBox *image2() const { return control<PictureBox>(QStringLiteral("Image2")); }
    PictureBox *image3() const { return control<PictureBox>(QStringLiteral("Image3")); }
    PictureBox *frameStore(int k) const { return m_frames[k]; }

    void clickQuestion() { click(QStringLiteral("Question")); }
    void clickAbout() { click(QStringLiteral("Command2")); }
    void clickEnd() { click(QStringLiteral("Command1")); }

    void advance(Clock::Time duration) { clock().advanceBy(duration); }
    qint64 nowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_system.clock().now()).count();
    }

    // The frame-store element whose very picture the display box holds, or -1 for none.
    int shownFrame() const
    {
        const qint64 key = image2()->picture().cacheKey();
        for (int k = 0; k < 15; ++k) {
            // Cache keys agree when two pictures share the same data, so a frame that merely looks
            // alike does not count. The lowest index wins if elements share one picture.
            if (m_frames[k]->picture().cacheKey() == key)
                return k;
        }
        return -1;
    }

    // Which of Timer1 to Timer4 runs names the phase; more than one running is a fault.
    Phase phase() const
    {
        Phase phase = Phase::Idle;
        int running = 0;
        const Phase byTimer[] = {Phase::ForwardTurn, Phase::Pause, Phase::AnswerHold,
                                 Phase::BackwardTurn};
        for (int n = 1; n <= 4; ++n) {
            if (timer(n)->isEnabled()) {
                phase = byTimer[n - 1];
                ++running;
            }
        }
        // With Timer3 alone on, byTimer[2] gives AnswerHold; with none on, Idle stays. With two
        // on, the loop is left holding the later one's phase, so the count overrides it.
        return running > 1 ? Phase::Broken : phase;
    }

private:
    void click(const QString &name)
    {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }

    // Declared before the form, which is built on it: members are destroyed in reverse order, so
    // the form goes while its system still exists.
    VirtualWindowSystem m_system;
    std::unique_ptr<Form1> m_form;
    // Borrowed from the form, which must outlive their use.
    PictureBox *m_frames[15] = {};
};

#endif // FORM1HARNESS_H
