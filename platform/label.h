#ifndef LABEL_H
#define LABEL_H

#include <QLabel>

// A label control. caption() gives exactly the text last written. With autoSize and wordWrap
// the label keeps its width and top-left corner and grows or shrinks downward to fit its
// wrapped caption.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Whether the label shows when its window does, before the window is first shown too.
    bool visible() const { return isVisibleTo(parentWidget()); }

private:
    void fitToCaption();

    bool m_autoSize = false;
};

#endif // LABEL_H
