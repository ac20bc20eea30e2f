#include "form1.h"

#include "answertable.h"
#include "form1description.h"

#include "platform/conversions.h"
#include "platform/windowsystem.h"

Form1::Form1(WindowSystem &system)
    : Form(system, form1Description, form1Controls),
      Timer5(timer("Timer5")),
      Command2(commandButton("Command2")),
      Timer4(timer("Timer4")),
      Timer3(timer("Timer3")),
      Timer2(timer("Timer2")),
      Command1(commandButton("Command1")),
      Timer1(timer("Timer1")),
      Question(commandButton("Question")),
      Label3(label("Label3")),
      Label1(label("Label1")),
      Image3(image("Image3")),
      Image2(image("Image2")),
      Image1(imageArray("Image1"))
{
    connect(Timer5, &Timer::timer, this, &Form1::Timer5_Timer);
    connect(Question, &CommandButton::clicked, this, &Form1::Question_Click);
    connect(Timer1, &Timer::timer, this, &Form1::Timer1_Timer);
    connect(Timer2, &Timer::timer, this, &Form1::Timer2_Timer);
    connect(Timer3, &Timer::timer, this, &Form1::Timer3_Timer);
    connect(Timer4, &Timer::timer, this, &Form1::Timer4_Timer);
    connect(Command2, &CommandButton::clicked, this, &Form1::Command2_Click);
    connect(Command1, &CommandButton::clicked, this, &Form1::Command1_Click);

    Form1_Load();
}

void Form1::Form1_Load()
{
    FrameIndex = 0;
    Image2->setPicture(Image1(0).picture());
    AnswerNumber = 0;
}

// The pick counter: the answer depends only on how many ticks have passed when it is due.
void Form1::Timer5_Timer()
{
    ++PickCounter;
    if (PickCounter > 17)
        PickCounter = 0;
    Label3->setCaption(integerToText(PickCounter));
}

// Starts a question afresh from any phase: whatever the earlier cycle still had to do is off.
void Form1::Question_Click()
{
    if (Timer4->isEnabled() == true)
        Timer4->setEnabled(false);
    if (Label1->visible() == true)
        Label1->setVisible(false);
    if (Image3->visible() == true)
        Image3->setVisible(false);
    FrameIndex = 0;
    Timer2->setEnabled(false);
    Image2->setPicture(Image1(0).picture());
    Timer3->setEnabled(false);
    Timer1->setEnabled(true);
}

// The forward turn, frames 0 to 13; the tick that shows frame 13 starts the pause.
void Form1::Timer1_Timer()
{
    if (!Image1.contains(FrameIndex)) {
        Timer1->setEnabled(false); // never reached in a cycle; nothing outside the frame store
        return;
    }
    Image2->setPicture(Image1(FrameIndex).picture());
    ++FrameIndex;
    if (FrameIndex == 14) {
        Timer1->setEnabled(false);
        Timer2->setEnabled(true);
    }
}

// The answer reveal, after the pause: the pick counter's caption picks the text.
void Form1::Timer2_Timer()
{
    Timer3->setEnabled(true);
    Timer2->setEnabled(false);
    Label1->setVisible(true);
    AnswerNumber = textToInteger(Label3->caption());
    for (qint16 n = 1; n <= 17; ++n) {
        if (AnswerNumber == n)
            Label1->setCaption(answerText(n));
    }
    if (Label1->caption() == QLatin1String("0"))
        Label1->setCaption(fallbackAnswer());
}

// The end of the answer hold: the answer hides over frame 13 and the orb turns back.
void Form1::Timer3_Timer()
{
    Timer4->setEnabled(true);
    Timer3->setEnabled(false);
    Label1->setVisible(false);
}

// The backward turn, frames 14 down to 1; the orb rests on frame 1.
void Form1::Timer4_Timer()
{
    if (!Image1.contains(FrameIndex)) {
        Timer4->setEnabled(false); // never reached in a cycle; nothing outside the frame store
        return;
    }
    Image2->setPicture(Image1(FrameIndex).picture());
    --FrameIndex;
    if (FrameIndex == 0)
        Timer4->setEnabled(false);
}

// Shows the about picture again, only while it is hidden and the orb is idle.
void Form1::Command2_Click()
{
    const bool hidden = Image3->visible() == false;
    const bool notTurningForward = Timer1->isEnabled() == false;
    const bool notPausing = Timer2->isEnabled() == false;
    const bool notHolding = Timer3->isEnabled() == false;
    const bool notTurningBack = Timer4->isEnabled() == false;
    if (hidden && notTurningForward && notPausing && notHolding && notTurningBack)
        Image3->setVisible(true);
}

void Form1::Command1_Click()
{
    windowSystem().end();
}
