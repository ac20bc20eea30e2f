#ifndef XSERVER_H
#define XSERVER_H

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/prctl.h>

#include <csignal>

// An X server of a test's own (Xvfb), for a screen unlike the one tools/test starts: another
// size or colour depth. It stops with the object, or with the test should the test be killed.
class XServer
{
public:
    // The options that give its screen, as Xvfb takes them: {"-screen", "0", "240x300x24"}.
    explicit XServer(QStringList screenOptions)
        : m_screenOptions(std::move(screenOptions))
    {
    }
    ~XServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Starts it and waits until it takes connections. On failure says why.
    bool start(QString *problem)
    {
        m_server.setChildProcessModifier(
            [] { prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(SIGKILL)); });
        // The server picks a free display and writes its number on standard output once it
        // takes connections.
        m_server.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"),
                                                           QStringLiteral("1"),
                                                           QStringLiteral("-nolisten"),
                                                           QStringLiteral("tcp")}
                                                   + m_screenOptions);
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning
               && !deadline.hasExpired())
            m_server.waitForReadyRead(100);
        if (!m_server.canReadLine()) {
            *problem = QStringLiteral("Xvfb %1 did not start: %2")
                           .arg(m_screenOptions.join(QLatin1Char(' ')),
                                QString::fromLocal8Bit(m_server.readAllStandardError()));
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
        return true;
    }

    // As DISPLAY names it, ":N".
    QString display() const { return m_display; }

private:
    const QStringList m_screenOptions;
    QProcess m_server;
    QString m_display;
};

#endif // XSERVER_H
