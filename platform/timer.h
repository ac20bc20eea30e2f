#ifndef TIMER_H
#define TIMER_H

#include <QObject>

class Clock;

// A timer control: it raises timer() every interval() milliseconds while it is enabled.
//
// setEnabled(true) on a stopped timer starts it, with its first tick one interval later;
// on a running timer it changes nothing. setEnabled(false) stops it, and no tick comes after,
// not even one that was already due. isEnabled() is true from the enabling to the disabling,
// between ticks too.
class Timer : public QObject
{
    Q_OBJECT

public:
    Timer(Clock &clock, QObject *parent = nullptr);
    ~Timer() override;

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void timer();

private:
    friend class Clock;

    Clock &m_clock;
    int m_interval = 0;
    bool m_enabled = false;
};

#endif // TIMER_H
