/*
 * A caption passes from m_caption to the QLabel text only while the label's rectangle meets its
 * parent's; moveEvent() passes on what was held back.
 */
#include "label.h"

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (liesInSight())
        showCaption();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToCaption();
}

void Label::moveEvent(QMoveEvent *event)
{
    QLabel::moveEvent(event);
    if (text() != m_caption && liesInSight())
        showCaption();
}

bool Label::liesInSight() const
{
    return !parentWidget() || parentWidget()->rect().intersects(geometry());
}

void Label::showCaption()
{
    setText(m_caption);
    fitToCaption();
}

void Label::fitToCaption()
{
    if (!m_autoSize)
        return;
    // With word wrap sizeHint() picks a width of its own, so the height is asked for at the width
    // to keep.
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}
