// Step by step through a pseudo-code program, over gdb's machine interface:
// the program built with debug information from the #line-mapped copy, so
// gdb speaks in pseudo-code lines; only the pupil's own frames are shown,
// and stepping never stops in the runtime or the C library.
#pragma once

#include "debugvalues.h"

#include <QObject>
#include <QProcess>
#include <QSet>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <map>

namespace quendorak::run {

struct Frame {
    QString function;
    int line = 0;
    QVector<Variable> variables;
};

struct Stop {
    enum Reason { Step, Breakpoint, Paused, Crashed, Exited, Lost } reason = Lost;
    int line = 0;         // the innermost pupil frame's
    int exitCode = 0;     // Exited: the status; Crashed: the signal
    QString detail;       // Crashed: the signal's meaning; Lost: why
    QVector<Frame> frames; // the pupil's, innermost first
};

class Debugger : public QObject {
    Q_OBJECT
public:
    explicit Debugger(QObject *parent = nullptr);
    ~Debugger() override;

    // gdb on `executable`, whose #line directives name `sourceName`; the
    // program will run on the terminal `tty` with `arguments`. An error
    // names the package to install when gdb is missing.
    // Why there can be no session here (gdb missing, with the package to
    // install), or empty.
    static QString unavailable();

    bool start(const QString &executable, const QStringList &arguments, const QString &sourceName, const QString &tty,
               QString *error);
    // gdb started behind `words` (a sandbox's, up to its "--"); set before start.
    void setLauncher(const QStringList &words) { m_launcher = words; }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Called in gdb's process before exec (the limits of a contained run).
    void setChildSetup(std::function<void()> setup) { m_childSetup = std::move(setup); }
#endif
    // Lowers the running program's own CPU time and address space below
    // gdb's (which it inherited), through gdb's Python; false when gdb refused.
    bool limitProgram(int cpuSeconds, qint64 memory);

    // Breakpoints on these pseudo-code lines, replacing the earlier ones; the
    // line each landed on (the next one with code), 0 where none could be set.
    QList<int> setBreakpoints(const QList<int> &lines);

    // Execution; each is answered by `stopped` (or, in the Wait form, returns
    // the stop after at most `milliseconds`).
    enum Command { Run, RunToEntry, Continue, Next, StepIn, StepOut };
    void request(Command command);
    Stop wait(Command command, int milliseconds);
    // The next stop after a request or a pause, within `milliseconds`.
    Stop waitForStop(int milliseconds);
    void pause();
    void stop();

    bool isRunning() const { return m_running; }
    // The pseudo-code, so that a file handle closed on a line shows as closed.
    void setPupilText(const QString &pseudo);
    // Called while Wait waits, to feed and read the program's terminal.
    void setIdle(std::function<void()> idle) { m_idle = std::move(idle); }

Q_SIGNALS:
    void stopped(const quendorak::run::Stop &stop);

private:
    QVariantMap command(const QString &text, bool *ok = nullptr, int milliseconds = 10000);
    void pump();
    void handle(const QVariantMap &record, const QString &klass);
    Stop describe(const QVariantMap &record, const QString &klass);
    QVector<Frame> pupilFrames();
    bool inPupilFrame(const QVariantMap &frame) const;
    void advance(Command command);

    QProcess m_gdb;
    QString m_source;
    QStringList m_pupilLines;
    QSet<QString> m_closed;
    int m_nextToken = 1;
    std::map<int, QVariantMap> m_results;
    std::map<int, QString> m_classes;
    std::deque<std::pair<QString, QVariantMap>> m_stops;
    QList<int> m_breakpoints;
    std::function<void()> m_idle;
    QStringList m_launcher;
    std::function<void()> m_childSetup;
    Stop m_lastStop;
    int m_lastLine = 0;
    bool m_running = false, m_busy = false, m_exited = false, m_haveStop = false;
    QByteArray m_partial;
    QString m_console; // gdb's console text since it was last cleared
    QString m_lineStart; // the address where the line stopped at begins
    int m_lineBreakpoint = 0;
};

} // namespace quendorak::run
