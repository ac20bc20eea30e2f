#ifndef LABEL_H
#define LABEL_H

#include <QLabel>

// A label control. caption() gives exactly the text last written. With autoSize and wordWrap
// the label keeps its width and top-left corner and grows or shrinks downward to fit its
// wrapped caption.
//
// A label that lies wholly outside its window's client area is never seen, so a caption
// written there is only kept, not laid out or drawn, until the label is moved into view: a
// label written a thousand times a second then costs next to nothing.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Whether the label shows when its window does, before the window is first shown too.
    bool visible() const { return isVisibleTo(parentWidget()); }

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    bool liesInSight() const;
    void showCaption();
    void fitToCaption();

    QString m_caption;
    bool m_autoSize = false;
};

#endif // LABEL_H
