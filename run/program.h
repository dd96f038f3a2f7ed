// Starting a built program on this process's own terminal, and how it ended.
#pragma once

#include <QString>
#include <QStringList>

namespace quendorak::run {

struct Outcome {
    enum Kind { Exited, Crashed, TimedOut, NotStarted } kind = NotStarted;
    int code = 0;    // the exit status, or the signal that stopped it
    QString detail;  // why it did not start
    qsizetype line = 0; // where a crash happened in the pseudo-code, when known
};

// Runs `executable` with `arguments` and this process's standard input,
// output and error; after `timeoutSeconds` (0: none) it is killed. While it
// runs, an interrupt from the terminal stops the program, not this process.
// With `crashReport`, the program's crash guard writes its call stack there.
Outcome runProgram(const QString &executable, const QStringList &arguments, int timeoutSeconds,
                   const QString &crashReport = QString());

// "segmentation fault", "aborted", ...: what a signal means, in lower case.
QString signalName(int signal);

// One sentence on how the program named `source` ended, or empty when it
// exited normally.
QString describeEnd(const Outcome &outcome, const QString &source, int timeoutSeconds);

} // namespace quendorak::run
