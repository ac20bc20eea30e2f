/*
 * Paints a picture and border from stored properties; the setters schedule the repaint, and a new
 * picture or stretch first settles whether Qt may skip the background.
 */
#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const Picture &picture)
{
    // Equal keys mean shared image data, so no pixels are compared; two null pictures match too.
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    updateOpaque();
    update();
}

void PictureBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    updateOpaque();
    update();
}

void PictureBox::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    update();
}

void PictureBox::updateOpaque()
{
    // A stretched opaque picture covers the whole box: nothing behind it need be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 m_stretch && !m_picture.isNull() && !m_picture.hasAlphaChannel());
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inside = rect();
    if (m_borderStyle == BorderStyle::FixedSingle) {
        painter.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than its rectangle each way, hence the size
        // less one.
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
        inside.adjust(1, 1, -1, -1);
    }
    if (m_picture.isNull())
        return;
    painter.setClipRect(inside);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(inside, m_picture);
    } else {
        painter.drawImage(inside.topLeft(), m_picture);
    }
}
