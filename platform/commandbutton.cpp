#include "commandbutton.h"

#include <QKeyEvent>

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    // A default button takes Enter from whichever control has the focus and is drawn apart.
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool unmodified = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !unmodified) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Qt's push buttons take Enter only as a dialog's default buttons; the desktop's take it on
    // whichever button has the focus.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}
