/*
 * Runs the built program as a child and puts the way it ended into an Outcome, then into a
 * sentence for the user. The child's end is translated kind by kind, with one correction for a
 * program stopped because nobody reads its output any more. The sentence is empty for ends that
 * need no message. Whether a folder lets programs run at all is a separate question, answered by
 * trying a file there.
 */
#include "program.h"
#include "runtext.h"
#include "crashline.h"

#include "child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quendorak::run {

namespace {

#ifndef Q_OS_WIN
// Whether standard output or error is a pipe or socket whose reader is gone.
bool readerGone()
{
    // Terminals and plain files are skipped, having no reader to lose. The zero timeout makes poll
    // answer at once, even if the pipe is full.
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat st;
        if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
            continue;
        struct pollfd p {fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP)))
            return true;
    }
    return false;
}
#endif

} // namespace

Outcome runProgram(const QString &executable, const QStringList &arguments, int timeoutSeconds, const QString &crashReport)
{
    ChildRequest request;
    request.program = executable;
    request.arguments = arguments;
    request.terminal = true;
    request.timeoutSeconds = timeoutSeconds;
    if (!crashReport.isEmpty()) {
        // Starts from this process's whole environment, so that the program gets the report's
        // variable in addition to the usual ones.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(crashReportVariable(), crashReport);
        request.environment = environment.toStringList();
    }
    const ChildEnd end = runChild(request);
    Outcome outcome;
    outcome.code = end.code;
    switch (end.kind) {
    case ChildEnd::Exited: outcome.kind = Outcome::Exited; break;
    case ChildEnd::Signalled: outcome.kind = Outcome::Crashed; break;
    case ChildEnd::TimedOut: outcome.kind = Outcome::TimedOut; break;
    case ChildEnd::Interrupted: outcome.kind = Outcome::Interrupted; break;
    // The kind is not set here: it keeps the value a new Outcome has.
    case ChildEnd::NotStarted:
        outcome.detail = end.startMessage;
        outcome.startError = end.startError;
        break;
    }
#ifndef Q_OS_WIN
    // SIGPIPE alone is not enough: a program may also break a pipe of its own, which remains a
    // crash. With output cut short by a reader such as `head`, the reader is gone and this is no
    // crash.
    if (outcome.kind == Outcome::Crashed && outcome.code == SIGPIPE && readerGone())
        outcome.kind = Outcome::ReaderLeft;
#endif
    return outcome;
}

bool allowsPrograms(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".probe")));
    // O_EXCL leaves a file already there untouched: the open then fails, and the answer is true.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0)
        return true; // nothing to learn here: the build itself will say what fails
    ::close(fd);
    // The file has its execute bit from mode 0700, yet access refuses X_OK on a file system
    // mounted noexec. It asks by path, so the unlink has to come after.
    const bool allowed = ::access(probe.constData(), X_OK) == 0;
    ::unlink(probe.constData());
    return allowed;
#endif
}

QString signalName(int signal)
{
    switch (signal) {
#ifndef Q_OS_WIN
    case SIGSEGV: return RunText::tr("segmentation fault");
    case SIGABRT: return RunText::tr("aborted");
    case SIGFPE: return RunText::tr("arithmetic error, such as a division by zero");
    case SIGILL: return RunText::tr("illegal instruction");
    case SIGBUS: return RunText::tr("bus error");
    case SIGKILL: return RunText::tr("killed");
    case SIGTERM: return RunText::tr("terminated");
    case SIGINT: return RunText::tr("interrupted");
    case SIGQUIT: return RunText::tr("quit");
    case SIGPIPE: return RunText::tr("broken pipe");
    case SIGHUP: return RunText::tr("hang-up");
#endif
    default: return RunText::tr("unknown signal");
    }
}

QString describeEnd(const Outcome &outcome, const QString &source, int timeoutSeconds)
{
    switch (outcome.kind) {
    case Outcome::Exited:
    case Outcome::Interrupted:
    case Outcome::ReaderLeft:
        return QString();
    case Outcome::Crashed:
#ifdef Q_OS_WIN
        // The cast shows a negative code as its 32 bits: -1073741819 prints as c0000005.
        return RunText::tr("%1: the program stopped with exception 0x%2").arg(source).arg(uint(outcome.code), 8, 16, QLatin1Char('0'));
#else
        // runProgram leaves `line` alone, so this form needs a caller that has filled it in since.
        if (outcome.line > 0)
            return RunText::tr("%1:%2: the program stopped on signal %3 (%4)").arg(source).arg(outcome.line).arg(outcome.code).arg(signalName(outcome.code));
        return RunText::tr("%1: the program stopped on signal %2 (%3)").arg(source).arg(outcome.code).arg(signalName(outcome.code));
#endif
    case Outcome::TimedOut:
        return RunText::tr("%1: the program ran longer than %2 s (--timeout) and was stopped").arg(source).arg(timeoutSeconds);
    case Outcome::NotStarted:
        // Both texts go in with one arg call, so a "%2" inside the source name is not taken for a
        // place to fill.
        return RunText::tr("%1: the program could not be started: %2").arg(source, outcome.detail);
    }
    return QString();
}

} // namespace quendorak::run
