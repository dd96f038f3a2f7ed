/*
 * Drives gdb through its machine interface and reports stops in terms of the pupil's source.
 * Requests go out through command(), which numbers each one and waits for the answer with that
 * number; pump() parses all that gdb prints, stores answers and queues stops. Each queued stop
 * goes to handle(), which either moves the program on, when a step left the pupil's code, or
 * describes it and emits stopped(). Handling a stop sends commands of its own, so pump() is
 * entered again while it works, and m_busy keeps those inner calls from handling stops.
 */
#include "debugger.h"

#include "columnmap.h"
#include "interruptions.h"
#include "mi.h"
#include "runtext.h"

#include <lineindex.h>

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <csignal>

namespace quendorak::run {

namespace {

// The numbers come from this system's headers, as they differ between systems; a name not in the
// table gives 0.
int signalNumber(const QString &name)
{
    static const std::pair<const char *, int> names[] = {
        {"SIGSEGV", SIGSEGV}, {"SIGFPE", SIGFPE}, {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS}, {"SIGILL", SIGILL},
        {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGKILL", SIGKILL}, {"SIGPIPE", SIGPIPE}, {"SIGTRAP", SIGTRAP},
        {"SIGXCPU", SIGXCPU},
    };
    for (const auto &n : names)
        if (name == QLatin1String(n.first))
            return n.second;
    return 0;
}

} // namespace

Debugger::Debugger(QObject *parent) : QObject(parent)
{
    // This serves callers that run an event loop; command() and waitForStop() also call pump()
    // themselves, so they work without one.
    connect(&m_gdb, &QProcess::readyReadStandardOutput, this, &Debugger::pump);
}

Debugger::~Debugger()
{
    stop();
}


void Debugger::setPupilText(const QString &pseudo)
{
    m_pupilLines = text::lineTexts(pseudo);
}

// Sends one command and blocks until its answer is in. With token 7, "-exec-next" goes out as
// "7-exec-next" and gdb's answer starts with 7, so answers to nested commands cannot be mixed up.
// If gdb is not running or the time is up, the result is empty and *ok false; an error answer also
// gives false, but with its results. Stops may be handled, and stopped() emitted, before this
// returns.
QVariantMap Debugger::command(const QString &text, bool *ok, int milliseconds)
{
    const int token = m_nextToken++;
    m_gdb.write(QByteArray::number(token) + text.toUtf8() + '\n');
    QElapsedTimer clock;
    clock.start();
    while (!m_results.count(token)) {
        if (m_gdb.state() != QProcess::Running || clock.elapsed() > milliseconds) {
            if (ok)
                *ok = false;
            return {};
        }
        m_gdb.waitForReadyRead(50);
        pump();
    }
    QVariantMap result = m_results[token];
    if (ok)
        *ok = m_classes[token] != QLatin1String("error");
    // Each answer is taken once; its token is not used again.
    m_results.erase(token);
    m_classes.erase(token);
    return result;
}

// Output arrives in arbitrary pieces, so an unfinished line waits in m_partial for the next call.
// Standard error is read and dropped.
void Debugger::pump()
{
    m_partial += m_gdb.readAllStandardOutput();
    m_gdb.readAllStandardError();
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_partial.left(int(end)));
        m_partial.remove(0, int(end + 1));
        const mi::Record r = mi::parse(line);
        if (r.type == mi::Record::Result && r.token >= 0) {
            m_results[r.token] = r.results;
            m_classes[r.token] = r.klass;
        } else if (r.type == mi::Record::Console) {
            m_console += r.text;
        } else if (r.type == mi::Record::Exec && r.klass == QLatin1String("running")) {
            m_running = true;
        } else if (r.type == mi::Record::Exec && r.klass == QLatin1String("stopped")) {
            m_running = false;
            m_stops.emplace_back(r.klass, r.results);
        }
    }
    // An inner call, made from a command that handle() sent, ends here: it has stored the answer
    // its caller waits for, and any new stop stays queued for the outer loop. Stops are thus
    // handled one at a time, in order.
    if (m_busy)
        return;
    m_busy = true;
    while (!m_stops.empty()) {
        // Copied out before the pop, since handle() may add to the queue while it runs.
        const auto [klass, record] = m_stops.front();
        m_stops.pop_front();
        handle(record, klass);
    }
    m_busy = false;
}

// gdb names a file by the #line name, joined to the build folder.
bool Debugger::inPupilFrame(const QVariantMap &frame) const
{
    // The slash matters: for "a.txt", "/build/a.txt" matches and "/build/data.txt" does not.
    const QString file = frame.value(QStringLiteral("file")).toString();
    return file == m_source || file.endsWith(QLatin1Char('/') + m_source);
}

// Decides whether a stop is shown. The order counts: describe() needs the line of the previous
// stop, so m_lastLine changes after it, and the state is complete before stopped() is emitted,
// because a slot may send the next request at once.
void Debugger::handle(const QVariantMap &record, const QString &klass)
{
    const QString reason = record.value(QStringLiteral("reason")).toString();
    const bool stepping = reason == QLatin1String("end-stepping-range") || reason == QLatin1String("function-finished");
    // Out of the pupil's code after a step: on to where it comes back.
    if (stepping && !inPupilFrame(record.value(QStringLiteral("frame")).toMap())) {
        // Nothing is emitted for this stop; the one that follows is queued and handled in its
        // turn. Finishing fails in the outermost frame, and then the program simply runs on.
        bool ok = false;
        command(QStringLiteral("-exec-finish"), &ok);
        if (!ok)
            command(QStringLiteral("-exec-continue"));
        return;
    }
    if (m_lineBreakpoint > 0) {
        // gdb has already removed this temporary breakpoint if it was the one hit; the error it
        // then answers is ignored.
        command(QStringLiteral("-break-delete %1").arg(m_lineBreakpoint));
        m_lineBreakpoint = 0;
    }
    const QVariantMap frame = record.value(QStringLiteral("frame")).toMap();
    // Kept for advance(), which sets a breakpoint here before the next step; empty outside the
    // pupil's code, and then none is set.
    m_lineStart = inPupilFrame(frame) ? frame.value(QStringLiteral("addr")).toString() : QString();
    Stop s = describe(record, klass);
    // Shown once: the program's own crash guard raises the signal again, and
    // that one goes through, so that the program ends on it.
    if (s.reason == Stop::Crashed && reason == QLatin1String("signal-received"))
        command(QStringLiteral("-interpreter-exec console ")
                + mi::quoted(QStringLiteral("handle %1 nostop noprint pass").arg(record.value(QStringLiteral("signal-name")).toString())));
    // A crash on signal-received leaves the process alive, so it can still be continued; the
    // exited reasons mean it is gone.
    if (s.reason == Stop::Exited || (s.reason == Stop::Crashed && s.frames.isEmpty() && reason.startsWith(QLatin1String("exited"))))
        m_exited = true;
    m_lastLine = s.line;
    m_lastStop = s;
    m_haveStop = true;
    Q_EMIT stopped(s);
}

// Lists the pupil's frames, innermost first, each with the variables that exist at its line. It
// asks gdb several questions per frame, so it needs a stopped, living process.
QVector<Frame> Debugger::pupilFrames()
{
    QVector<Frame> frames;
    const QVariantList stack = command(QStringLiteral("-stack-list-frames")).value(QStringLiteral("stack")).toList();
    for (const QVariant &f : stack) {
        const QVariantMap frame = f.toMap();
        if (!inPupilFrame(frame))
            continue;
        Frame out;
        out.function = frame.value(QStringLiteral("func")).toString();
        out.line = frame.value(QStringLiteral("line")).toInt();
        const QString level = frame.value(QStringLiteral("level")).toString();
        QHash<QString, int> declared;
        m_console.clear();
        command(QStringLiteral("-interpreter-exec console ") + mi::quoted(QStringLiteral("python quendorak_declared(%1)").arg(level)));
        const qsizetype at = m_console.indexOf(QLatin1String("declared="));
        if (at >= 0)
            for (const QString &pair : m_console.mid(at + 9).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                declared.insert(pair.section(QLatin1Char(':'), 0, 0), pair.section(QLatin1Char(':'), 1).toInt());
        const bool mainFrame = out.function == QLatin1String("main");
        const QVariantList variables =
            command(QStringLiteral("-stack-list-variables --thread 1 --frame %1 --simple-values").arg(level))
                .value(QStringLiteral("variables")).toList();
        for (const QVariant &v : variables) {
            const QVariantMap var = v.toMap();
            const QString name = var.value(QStringLiteral("name")).toString();
            // The frame's own parameters of the main program are not the pupil's;
            // a variable further down than the line reached is not there yet.
            if (mainFrame && var.contains(QStringLiteral("arg")))
                continue;
            if (declared.value(name) >= out.line)
                continue;
            QString value = var.value(QStringLiteral("value")).toString();
            // --simple-values leaves out the value of arrays, structures and unions, so these are
            // evaluated one by one.
            if (!var.contains(QStringLiteral("value")))
                value = command(QStringLiteral("-data-evaluate-expression --thread 1 --frame %1 %2").arg(level, name))
                            .value(QStringLiteral("value")).toString();
            Variable shown = pupilVariable(name, var.value(QStringLiteral("type")).toString(), value);
            // fclose leaves the pointer itself unchanged, so gdb alone cannot tell a closed
            // handle; a NULL one keeps its own value.
            if (m_closed.contains(name) && shown.value != QLatin1String("NULL") && shown.type.contains(QLatin1Char('G')) && var.value(QStringLiteral("type")).toString().startsWith(QLatin1String("FILE")))
                shown.value = RunText::tr("closed");
            out.variables << shown;
        }
        frames << out;
    }
    return frames;
}

// Turns gdb's record into a Stop. The two endings return early, as no process is left to ask for
// frames. It also updates m_closed from the line that was current at the previous stop.
Stop Debugger::describe(const QVariantMap &record, const QString &)
{
    Stop s;
    const QString reason = record.value(QStringLiteral("reason")).toString();
    if (reason == QLatin1String("exited-normally") || reason == QLatin1String("exited")) {
        s.reason = Stop::Exited;
        // gdb writes the exit code in octal: "012" is 10. A normal exit carries no code, and the
        // empty text gives 0.
        s.exitCode = record.value(QStringLiteral("exit-code")).toString().toInt(nullptr, 8);
        return s;
    }
    if (reason == QLatin1String("exited-signalled")) {
        s.reason = Stop::Crashed;
        s.exitCode = signalNumber(record.value(QStringLiteral("signal-name")).toString());
        s.detail = record.value(QStringLiteral("signal-meaning")).toString();
        return s;
    }
    // A file handle closed on the line just run stays closed until reassigned.
    if (m_lastLine > 0 && m_lastLine <= m_pupilLines.size()) {
        const QString c = ColumnMap(m_pupilLines.at(m_lastLine - 1)).converted();
        static const QRegularExpression closing(QStringLiteral("\\bfclose\\s*\\(\\s*(\\w+)\\s*\\)"));
        static const QRegularExpression opening(QStringLiteral("\\b(\\w+)\\s*=\\s*fopen\\b"));
        // Closings come before openings, so a line that closes f and then assigns it a new fopen
        // leaves f open.
        for (auto it = closing.globalMatch(c); it.hasNext();)
            m_closed.insert(it.next().captured(1));
        for (auto it = opening.globalMatch(c); it.hasNext();)
            m_closed.remove(it.next().captured(1));
    }
    s.frames = pupilFrames();
    s.line = s.frames.isEmpty() ? 0 : s.frames.first().line;
    if (reason == QLatin1String("signal-received")) {
        const int signal = signalNumber(record.value(QStringLiteral("signal-name")).toString());
        s.reason = signal == SIGINT || signal == SIGTRAP ? Stop::Paused : Stop::Crashed;
        s.exitCode = signal;
        s.detail = record.value(QStringLiteral("signal-meaning")).toString();
    } else if (reason == QLatin1String("breakpoint-hit") && !m_breakpoints.contains(record.value(QStringLiteral("bkptno")).toInt())) {
        // The temporary breakpoint on main from RunToEntry is not in m_breakpoints either, so it
        // too is reported as a step.
        s.reason = Stop::Step; // the start of the line stepped from, met again
    } else if (reason == QLatin1String("breakpoint-hit")) {
        s.reason = Stop::Breakpoint;
    } else {
        s.reason = Stop::Step;
    }
    return s;
}

// Replaces the whole set. The answer has one entry per line asked for, in the same order: the line
// where gdb put the breakpoint, which may be a later one, or 0 where it was refused.
QList<int> Debugger::setBreakpoints(const QList<int> &lines)
{
    for (int number : qAsConst(m_breakpoints))
        command(QStringLiteral("-break-delete %1").arg(number));
    m_breakpoints.clear();
    QList<int> landed;
    for (int line : lines) {
        bool ok = false;
        const QVariantMap r = command(QStringLiteral("-break-insert -f ") + mi::quoted(QStringLiteral("%1:%2").arg(m_source).arg(line)), &ok);
        const QVariantMap point = r.value(QStringLiteral("bkpt")).toMap();
        if (!ok || point.isEmpty()) {
            landed << 0;
            continue;
        }
        m_breakpoints << point.value(QStringLiteral("number")).toInt();
        landed << point.value(QStringLiteral("line")).toInt();
    }
    return landed;
}

// Returns once gdb has answered the command; the stop itself comes later through pump(), or during
// a command() call here.
void Debugger::advance(Command c)
{
    switch (c) {
    case RunToEntry:
        command(QStringLiteral("-break-insert -t main"));
        command(QStringLiteral("-exec-run"));
        break;
    case Run:
        command(QStringLiteral("-exec-run"));
        break;
    case Continue:
        command(QStringLiteral("-exec-continue"));
        break;
    case Next:
    case StepIn: {
        // A loop that comes back to the start of this same line stops there
        // again: a step by itself would only end on another line.
        if (!m_lineStart.isEmpty()) {
            bool ok = false;
            const QVariantMap r = command(QStringLiteral("-break-insert -t *") + m_lineStart, &ok);
            // 0 means there is none, so handle() has nothing to delete.
            m_lineBreakpoint = ok ? r.value(QStringLiteral("bkpt")).toMap().value(QStringLiteral("number")).toInt() : 0;
        }
        command(c == Next ? QStringLiteral("-exec-next") : QStringLiteral("-exec-step"));
        break;
    }
    case StepOut: {
        bool ok = false;
        command(QStringLiteral("-exec-finish"), &ok);
        if (!ok) // the main program has nowhere to return to
            command(QStringLiteral("-exec-continue"));
        break;
    }
    }
}

void Debugger::request(Command c)
{
    if (m_exited)
        return;
    advance(c);
}

// The flag is cleared before the request, not after: the stop may already be handled inside the
// request's own command() call, and clearing it later would lose that stop.
Stop Debugger::wait(Command c, int milliseconds)
{
    m_haveStop = false;
    request(c);
    return waitForStop(milliseconds);
}

// Waits for a stop, calling m_idle between short reads so that the caller can do its own work.
// After the program has ended it answers Exited at once instead of using up the time. Running out
// of time does not pause the program.
Stop Debugger::waitForStop(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_haveStop) {
        if (m_exited && !m_haveStop) {
            Stop s;
            s.reason = Stop::Exited;
            return s;
        }
        // A signal that asks the process to end (noted while an Interruptions
        // exists) ends the wait; the caller ends the process.
        if (Interruptions::received())
            return Stop{};
        if (m_gdb.state() != QProcess::Running || clock.elapsed() > milliseconds) {
            Stop lost;
            lost.detail = m_gdb.state() != QProcess::Running ? RunText::tr("gdb ended") : RunText::tr("no stop within %1 ms").arg(milliseconds);
            return lost;
        }
        if (m_idle)
            m_idle();
        m_gdb.waitForReadyRead(20);
        pump();
    }
    return m_lastStop;
}

// The stop this causes arrives like the others, and describe() reports SIGINT as Paused. Nothing
// is sent while the program stands still.
void Debugger::pause()
{
    if (m_running)
        command(QStringLiteral("-exec-interrupt"));
}

// The program is interrupted and killed before gdb is told to leave. The exit is written directly,
// as there is no answer to wait for, and a gdb still there after three seconds is killed.
void Debugger::stop()
{
    if (m_gdb.state() == QProcess::NotRunning)
        return;
    if (m_running)
        command(QStringLiteral("-exec-interrupt"), nullptr, 2000);
    command(QStringLiteral("-interpreter-exec console kill"), nullptr, 2000);
    m_gdb.write("-gdb-exit\n");
    if (!m_gdb.waitForFinished(3000)) {
        m_gdb.kill();
        m_gdb.waitForFinished(3000);
    }
}

} // namespace quendorak::run
