#ifndef SYSTEMCALLTRACE_H
#define SYSTEMCALLTRACE_H

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// A place that may be written after all, matched by its whole path, and why.
struct WritablePlace
{
    QRegularExpression path;
    QString why;
};

// What a traced program may do beside reading: the one program it may execute (itself, as the
// tracer starts it), the places it may create or write, and the local socket addresses it may
// connect to ("@" before an abstract one).
struct TraceRules
{
    QString program;
    std::vector<WritablePlace> writable;
    QStringList socketAddresses;
    // What a path without a folder descriptor is relative to.
    QString workingDirectory;
};

// The system calls of a program as strace records them: one file for each thread, every file
// descriptor named by what it leads to. What the program must not do is told by the calls it
// attempts, whether or not they succeed, for what succeeds depends on the machine: an exec of a
// program that is not installed fails, but the program tried to start it.
class SystemCallTrace
{
public:
    // The tracer, with its options, that writes the trace into a folder: calls that name files,
    // start or end processes, open sockets, or write to file descriptors.
    static QStringList tracer(const QString &folder);

    // Reads the trace that the tracer left in a folder.
    explicit SystemCallTrace(const QString &folder);

    std::size_t callCount() const { return m_calls.size(); }
    // Every call that breaks the rules, each with its thread and why.
    QStringList violations(const TraceRules &rules) const;
    // The local socket addresses it connected to.
    QStringList connections() const;

private:
    struct Call
    {
        qint64 thread = 0;
        bool firstOfThread = false;
        QString name;
        QString arguments;
        QString result;

        QString toString() const;
    };

    static QString violation(const Call &call, const TraceRules &rules);

    std::vector<Call> m_calls;
};

#endif // SYSTEMCALLTRACE_H
