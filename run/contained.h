// Running a program that may not be trusted (a pupil's, graded by the
// teacher): its input from a file, its output captured and bounded, with
// time, memory, process and file-size limits, in its own process group, and
// inside bubblewrap when it is installed: a read-only system, no network,
// its own /tmp, only its working folder writable, nothing else visible.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quendorak::run {

struct Limits {
    int seconds = 5;                        // wall clock, and CPU time
    qint64 memory = 256LL * 1024 * 1024;    // address space
    qint64 output = 1024 * 1024;            // standard output kept; past it the program is stopped
    int processes = 32;                     // at once, beside the program itself
    qint64 fileSize = 16LL * 1024 * 1024;   // any file it writes
};

struct ContainedRun {
    QString executable;
    QStringList arguments;
    QString inputFile;  // standard input; empty: nothing to read
    QString folder;     // the working folder, writable; made by the caller
    Limits limits;
    QString bubblewrap; // the bwrap program; empty: no isolation beyond the limits
};

struct ContainedResult {
    enum Kind { Exited, Crashed, TimedOut, OutputLimit, NotStarted } kind = NotStarted;
    int code = 0;       // exit status, or the signal
    QByteArray output;  // standard output, at most the limit
    QByteArray errors;  // standard error, the first 64 KiB
    QString detail;     // why it did not start
};

// Runs and waits; whatever the program started is killed when it ends.
ContainedResult runContained(const ContainedRun &run);

// The bwrap program: $QUENDORAK_BWRAP when set (empty for none), else bwrap
// on PATH; empty when there is none.
QString findBubblewrap();

} // namespace quendorak::run
