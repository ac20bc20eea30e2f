#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include <QProcess>
#include <QString>
#include <QStringList>

// A program run to its end, with what it printed on standard output and error together.
struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;

    bool succeeded() const { return finished && exitCode == 0; }
    // For failure messages: how it ended and what it said.
    QString describe() const
    {
        const QString end = finished ? QStringLiteral("exit status %1").arg(exitCode)
                                     : QStringLiteral("did not run to its end");
        return QStringLiteral("%1, output:\n%2").arg(end, output);
    }
};

inline ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted()) {
        run.output = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return run;
    }
    run.finished = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

#endif // PROGRAMRUN_H
