// Starting a compiler or a program and waiting for it: in a process group of
// its own, so that stopping it stops whatever it started too, bounded in
// time, and given up cleanly when this process is asked to end.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "interruptions.h"

namespace quendorak::run {

struct ChildRequest {
    QString program; // a path to an executable
    QStringList arguments;
    QString workingDirectory; // empty: this process's
    enum class Output { Inherit, CaptureStdout, CaptureMerged } output = Output::Inherit;
    bool nullInput = false;   // standard input from the null device, not this process's
    bool terminal = false;    // while it runs, the terminal's keys (and Ctrl-C) go to it
    int timeoutSeconds = 0;   // 0: no limit
    QStringList environment;  // "NAME=value" each; empty: this process's
};

struct ChildEnd {
    enum Kind {
        Exited,      // `code` is its exit status
        Signalled,   // `code` is the signal that ended it
        TimedOut,    // stopped after timeoutSeconds
        Interrupted, // this process received `code` (see Interruptions) and stopped it
        NotStarted   // see startMessage
    } kind = NotStarted;
    int code = 0;
    int startError = 0;   // the system's error number, when known
    QString startMessage; // and its wording
    QByteArray output;    // what was captured
};

// Runs the request to its end. Whenever it did not end by itself (timed out,
// interrupted), its whole process group is killed and waited for.
ChildEnd runChild(const ChildRequest &request);

// A QProcess whose program leads a process group of its own, so that
// killGroup() stops whatever it started too.
class GroupProcess : public QProcess
{
public:
    explicit GroupProcess(QObject *parent = nullptr);
    void killGroup(); // kill() where there are no process groups

protected:
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    void setupChildProcess() override;
#endif
};

} // namespace quendorak::run
