#ifndef COMMANDBUTTON_H
#define COMMANDBUTTON_H

#include <QPushButton>

// A push button control. It raises clicked() when clicked by mouse or keyboard: Space, as every
// push button does, and Return or keypad Enter while it has the focus, once a key press; a key
// held down and repeating clicks it no more. No button is ever a window's default button, so
// Enter never presses one that lacks the focus.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#endif // COMMANDBUTTON_H
