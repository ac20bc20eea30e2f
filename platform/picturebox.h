#ifndef PICTUREBOX_H
#define PICTUREBOX_H

#include "description.h"

#include <QImage>
#include <QWidget>

// A picture held by a picture box. Copies share one decoded image (Qt's implicit sharing), so
// handing a picture from one box to another copies and decodes nothing.
using Picture = QImage;

// A picture box control: shows its picture, stretched to its own size when stretch is on,
// inside an optional single-line border. Without a picture it shows what lies behind it.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent);

    Picture picture() const { return m_picture; }
    void setPicture(const Picture &picture);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);

    bool visible() const { return isVisibleTo(parentWidget()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateOpaque();

    Picture m_picture;
    bool m_stretch = false;
    BorderStyle m_borderStyle = BorderStyle::None;
};

#endif // PICTUREBOX_H
