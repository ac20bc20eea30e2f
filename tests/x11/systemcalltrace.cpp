/*
 * Reads what strace wrote about a run of the program and names the calls that break a set of
 * rules. tracer() gives the command to run the program under; after that run, the constructor
 * reads the files left in the folder, one for each thread, into a list of calls. violations() puts
 * these one by one to violation(), which goes by the kind of call and the text of its arguments.
 * The regular expressions rely on how strace prints under those options, so the two must change
 * together.
 */
#include "systemcalltrace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// What a call can do that the rules look at.
enum class Kind {
    Open, // writes or creates only with a flag that says so
    ChangesPath, // creates, removes, renames or alters what its paths name
    WritesDescriptor, // writes through its file descriptors
    OpensSocket,
    OpensSocketPair,
    Addresses, // reaches the addresses it names
    Serves, // waits for others to connect
    Executes,
    MakesProcess, // a new process, unless it makes a thread
};

// A call that is missing here breaks no rule, as kindOf() then gives nothing. A name added here
// must also be covered by the trace= list in tracer(), or no such call ever reaches the rules.
constexpr auto kinds = std::to_array<std::pair<std::string_view, Kind>>({
    {"open", Kind::Open},
    {"openat", Kind::Open},
    {"openat2", Kind::Open},
    {"creat", Kind::ChangesPath},
    {"mkdir", Kind::ChangesPath},
    {"mkdirat", Kind::ChangesPath},
    {"rmdir", Kind::ChangesPath},
    {"unlink", Kind::ChangesPath},
    {"unlinkat", Kind::ChangesPath},
    {"rename", Kind::ChangesPath},
    {"renameat", Kind::ChangesPath},
    {"renameat2", Kind::ChangesPath},
    {"link", Kind::ChangesPath},
    {"linkat", Kind::ChangesPath},
    {"symlink", Kind::ChangesPath},
    {"symlinkat", Kind::ChangesPath},
    {"mknod", Kind::ChangesPath},
    {"mknodat", Kind::ChangesPath},
    {"truncate", Kind::ChangesPath},
    {"chmod", Kind::ChangesPath},
    {"fchmodat", Kind::ChangesPath},
    {"chown", Kind::ChangesPath},
    {"lchown", Kind::ChangesPath},
    {"fchownat", Kind::ChangesPath},
    {"utime", Kind::ChangesPath},
    {"utimes", Kind::ChangesPath},
    {"utimensat", Kind::ChangesPath},
    {"futimesat", Kind::ChangesPath},
    {"setxattr", Kind::ChangesPath},
    {"lsetxattr", Kind::ChangesPath},
    {"write", Kind::WritesDescriptor},
    {"writev", Kind::WritesDescriptor},
    {"pwrite64", Kind::WritesDescriptor},
    {"pwritev", Kind::WritesDescriptor},
    {"pwritev2", Kind::WritesDescriptor},
    {"ftruncate", Kind::WritesDescriptor},
    {"fallocate", Kind::WritesDescriptor},
    {"socket", Kind::OpensSocket},
    {"socketpair", Kind::OpensSocketPair},
    {"connect", Kind::Addresses},
    {"sendto", Kind::Addresses},
    {"sendmsg", Kind::Addresses},
    {"bind", Kind::Serves},
    {"listen", Kind::Serves},
    {"accept", Kind::Serves},
    {"accept4", Kind::Serves},
    {"sendmmsg", Kind::Addresses},
    {"execve", Kind::Executes},
    {"execveat", Kind::Executes},
    {"clone", Kind::MakesProcess},
    {"clone3", Kind::MakesProcess},
    {"fork", Kind::MakesProcess},
    {"vfork", Kind::MakesProcess},
});

std::optional<Kind> kindOf(const QString &name)
{
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto &entry) {
        return name == QLatin1String(entry.first.data(), qsizetype(entry.first.size()));
    });
    return found == kinds.end() ? std::nullopt : std::optional<Kind>(found->second);
}

// A call and its result; one the thread was still in when the process ended reads
// "wait4(-1,  <unfinished ...>) = ?".
const QRegularExpression callLine(QStringLiteral(R"(^(\w+)\((.*)\)\s+= (.*)$)"));
// A quoted path, with the folder of the descriptor before it where there is one.
const QRegularExpression quotedPath(QStringLiteral(R"re((?:<([^>]*)>, )?"((?:[^"\\]|\\.)*)")re"));
// The first argument as a file descriptor, and what it leads to.
const QRegularExpression descriptor(QStringLiteral(R"(^(\d+)<([^>]*)>)"));
// Captures the family, the @ of an abstract address and the path: sa_family=AF_UNIX,
// sun_path=@"/tmp/x" gives AF_UNIX, @ and /tmp/x. A family without a sun_path still matches, with
// the last two empty.
const QRegularExpression socketAddress(
    QStringLiteral(R"re(sa_family=(\w+)(?:, sun_path=(@?)"((?:[^"\\]|\\.)*)")?)re"));
const QRegularExpression writeFlags(QStringLiteral(R"(\bO_(WRONLY|RDWR|CREAT|TRUNC)\b)"));

// The paths that a call names, made absolute.
QStringList pathsOf(const QString &arguments, const QString &workingDirectory)
{
    QStringList paths;
    for (const auto &match : quotedPath.globalMatch(arguments)) {
        // In openat(5</tmp/d>, "a/../b", ...) the folder is /tmp/d and the result /tmp/d/b;
        // without a descriptor the working directory from the rules serves. An absolute path
        // ignores the folder. Cleaning works on the text alone and does not follow links.
        const QString folder = match.captured(1).isEmpty() ? workingDirectory : match.captured(1);
        paths << QDir::cleanPath(QDir(folder).filePath(match.captured(2)));
    }
    return paths;
}

bool mayWrite(const QString &path, const TraceRules &rules)
{
    return std::any_of(rules.writable.begin(), rules.writable.end(),
                       [&](const WritablePlace &place) { return place.path.match(path).hasMatch(); });
}

} // namespace

QStringList SystemCallTrace::tracer(const QString &folder)
{
    // A file for each thread, from -ff with -o, lets the constructor tell which call was a
    // thread's first; -yy prints what a descriptor leads to, which the rules on writing need.
    return {QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-ff"),
            QStringLiteral("-qq"), QStringLiteral("-yy"), QStringLiteral("--seccomp-bpf"),
            QStringLiteral("-o"), folder + QStringLiteral("/trace"), QStringLiteral("-e"),
            QStringLiteral("trace=%file,%process,socket,socketpair,connect,sendto,sendmsg,"
                           "sendmmsg,bind,listen,accept,accept4,write,writev,pwrite64,pwritev,"
                           "pwritev2,ftruncate,fallocate")};
}

SystemCallTrace::SystemCallTrace(const QString &folder)
{
    const QDir dir(folder);
    // Sorted by file name, so the calls stand thread by thread and not in order of time across
    // threads.
    for (const QString &name : dir.entryList({QStringLiteral("trace.*")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const qint64 thread = name.section(QLatin1Char('.'), 1).toLongLong();
        bool first = true;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const QRegularExpressionMatch match = callLine.match(line);
            if (!match.hasMatch())
                continue; // a signal or the thread's end
            m_calls.push_back(
                {thread, first, match.captured(1), match.captured(2), match.captured(3)});
            // Cleared only after a line that is a call, so a signal line before it does not use up
            // the mark that the rule on execve relies on.
            first = false;
        }
    }
}

QString SystemCallTrace::Call::toString() const
{
    // The three texts go in with one arg() call, so a %1 inside a traced argument is not taken for
    // a placeholder.
    return QStringLiteral("thread %1: %2(%3) = %4").arg(thread).arg(name, arguments, result);
}

QStringList SystemCallTrace::violations(const TraceRules &rules) const
{
    QStringList found;
    for (const Call &call : m_calls) {
        const QString why = violation(call, rules);
        if (!why.isEmpty())
            found << QStringLiteral("%1\n    %2").arg(why, call.toString());
    }
    return found;
}

QString SystemCallTrace::violation(const Call &call, const TraceRules &rules)
{
    const std::optional<Kind> kind = kindOf(call.name);
    if (!kind)
        return {};
    // Apart from the check on the program's own start, the result is not looked at: an attempt
    // that failed counts as well.
    switch (*kind) {
    case Kind::Open:
        if (!writeFlags.match(call.arguments).hasMatch())
            return {};
        [[fallthrough]];
    case Kind::ChangesPath: {
        QStringList paths = pathsOf(call.arguments, rules.workingDirectory);
        // For example, utimensat(7</tmp/log>, NULL, ...) yields /tmp/log. With no named descriptor
        // either, an empty path goes in, so the call is still tested and not passed over.
        if (paths.isEmpty()) // by a descriptor alone, as futimens does
            paths << descriptor.match(call.arguments).captured(2);
        for (const QString &path : paths) {
            if (!mayWrite(path, rules))
                return QStringLiteral("creates or writes %1, not a place it may write").arg(path);
        }
        return {};
    }
    case Kind::WritesDescriptor: {
        // Standard output and error lead wherever whoever started the program sent them.
        const QRegularExpressionMatch target = descriptor.match(call.arguments);
        if (!target.hasMatch())
            return QStringLiteral("writes to a descriptor the trace does not name");
        const int fd = target.captured(1).toInt();
        // For write(7</dev/null<char 1:3>>, ...) the capture stops at the first >, giving
        // /dev/null<char 1:3, and the < left in it marks a device. A pipe, such as pipe:[52], does
        // not begin with a slash.
        const QString path = target.captured(2);
        // A path names a file; a device's path comes with its kind and numbers, "<char 1:3>".
        const bool file = path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1Char('<'));
        if (fd <= 2 || !file || mayWrite(path, rules))
            return {}; // a pipe, a socket, an event counter, a device, or a place it may write
        return QStringLiteral("writes to the file %1").arg(path);
    }
    case Kind::OpensSocket:
        if (call.arguments.startsWith(QLatin1String("AF_UNIX,")))
            return {};
        return QStringLiteral("opens a socket that is not a local one");
    case Kind::OpensSocketPair:
        return QStringLiteral("opens a pair of sockets");
    case Kind::Addresses:
        // A send on a connected socket names no address and passes here, its connect having been
        // judged by itself. sendmmsg can name several addresses, hence the loop.
        for (const auto &match : socketAddress.globalMatch(call.arguments)) {
            const QString address = match.captured(2) + match.captured(3);
            if (match.captured(1) != QLatin1String("AF_UNIX"))
                return QStringLiteral("reaches a %1 address").arg(match.captured(1));
            if (!rules.socketAddresses.contains(address))
                return QStringLiteral("reaches %1, neither its display nor the desktop bus")
                    .arg(address);
        }
        return {};
    case Kind::Serves:
        return QStringLiteral("serves a socket");
    case Kind::Executes:
        // All three must hold: the thread's first call, a success, and the program's path as the
        // first quoted string, ahead of its arguments. rules.program has to be absolute and clean
        // to equal it. A later start of the same program is reported.
        if (call.firstOfThread && call.result == QLatin1String("0")
            && pathsOf(call.arguments, rules.workingDirectory).value(0) == rules.program)
            return {}; // the program's own start, by the tracer
        return QStringLiteral("starts another program");
    case Kind::MakesProcess:
        // Covers clone and clone3, whose flags tell a thread from a process; fork and vfork fail
        // the name test and are reported.
        if (call.name.startsWith(QLatin1String("clone"))
            && call.arguments.contains(QLatin1String("CLONE_THREAD")))
            return {};
        return QStringLiteral("makes a new process");
    }
    return {};
}

QStringList SystemCallTrace::connections() const
{
    QStringList addresses;
    for (const Call &call : m_calls) {
        // Only connects that succeeded at once count; an address reached more than once is listed
        // once, at its first place.
        if (call.name != QLatin1String("connect") || call.result != QLatin1String("0"))
            continue;
        const QRegularExpressionMatch match = socketAddress.match(call.arguments);
        if (match.hasMatch() && !addresses.contains(match.captured(2) + match.captured(3)))
            addresses << match.captured(2) + match.captured(3);
    }
    return addresses;
}
