#ifndef FORM1_H
#define FORM1_H

#include "platform/form.h"

// The program's one window: the orb turns to its answer window, shows the answer the pick
// counter chose, and turns back. Its state is three window-level integers; its code is the
// event procedures below, one for each control and event it handles.
class Form1 : public Form
{
    Q_OBJECT

public:
    explicit Form1(WindowSystem &system);

    qint16 frameIndex() const { return FrameIndex; }
    qint16 answerNumber() const { return AnswerNumber; }
    qint16 pickCounter() const { return PickCounter; }

private:
    void Form1_Load();
    void Timer5_Timer();
    void Question_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Command2_Click();
    void Command1_Click();

    // The controls, owned by the window.
    Timer *const Timer5;
    CommandButton *const Command2;
    Timer *const Timer4;
    Timer *const Timer3;
    Timer *const Timer2;
    CommandButton *const Command1;
    Timer *const Timer1;
    CommandButton *const Question;
    Label *const Label3;
    Label *const Label1;
    PictureBox *const Image3;
    PictureBox *const Image2;
    const ControlArray<PictureBox> Image1;

    // The frame that a turn shows next, 0 to 14.
    qint16 FrameIndex = 0;
    // The number read from Label3 when the answer is due.
    qint16 AnswerNumber = 0;
    // Steps through 1, 2, ..., 17, 0 at every tick of Timer5.
    qint16 PickCounter = 0;
};

#endif // FORM1_H
