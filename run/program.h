// Starting a built program on this process's own terminal, and how it ended.
#pragma once

#include <QString>
#include <QStringList>

namespace quendorak::run {

struct Outcome {
    enum Kind {
        Exited, Crashed, TimedOut, NotStarted,
        Interrupted, // this process was asked to end (`code`, the signal); the program was stopped
        ReaderLeft   // ended by SIGPIPE because what read its output went away: not a fault
    } kind = NotStarted;
    int code = 0;        // the exit status, or the signal that stopped it
    QString detail;      // why it did not start
    int startError = 0;  // and the system's error number, when known
    qsizetype line = 0;  // where a crash happened in the pseudo-code, when known
};

// Runs `executable` with `arguments` and this process's standard input,
// output and error, in a process group of its own that has the terminal
// while it runs; after `timeoutSeconds` (0: none) the group is killed. While
// it runs, an interrupt from the terminal stops the program, not this
// process, and a signal that would end this process (see Interruptions)
// stops the program's group first. With `crashReport`, the program's crash
// guard writes its call stack there.
Outcome runProgram(const QString &executable, const QStringList &arguments, int timeoutSeconds,
                   const QString &crashReport = QString());

// Whether a program written in `folder` may be started (false on a file
// system mounted noexec).
bool allowsPrograms(const QString &folder);

// "segmentation fault", "aborted", ...: what a signal means, in lower case.
QString signalName(int signal);

// One sentence on how the program named `source` ended, or empty when it
// exited normally, was interrupted, or lost its reader.
QString describeEnd(const Outcome &outcome, const QString &source, int timeoutSeconds);

} // namespace quendorak::run
