// An untrusted program on a pseudo-terminal of its own, for a terminal
// emulator that is not this process's (a browser's): the limits and the
// sandbox of a contained run, the program's output and end as signals.
#pragma once

#include "contained.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace quendorak::run {

class PtyProcess : public QObject
{
    Q_OBJECT
public:
    enum End { Exited, Crashed, TimedOut, OutputLimit, Stopped };

    explicit PtyProcess(QObject *parent = nullptr);
    ~PtyProcess() override;

    // Starts `run` (its inputFile is not used: the terminal is the input)
    // on a terminal of `columns` x `rows`; it may run `wallSeconds` in all,
    // and `run.limits.seconds` of CPU. False with `*error` set when it
    // could not start.
    bool start(const ContainedRun &run, int columns, int rows, int wallSeconds, QString *error);
    bool running() const { return pid > 0; }
    // Keys typed; dropped when the program has ended.
    void write(const QByteArray &bytes);
    void resize(int columns, int rows);
    // Kills the program and everything it started.
    void stop();

signals:
    void output(const QByteArray &bytes);
    void finished(quendorak::run::PtyProcess::End end, int code);

private:
    void readMaster();
    void check();
    void end(End how, int code);
    void killAll();

    int master = -1;
    int pid = -1;
    bool sandboxed = false;
    qint64 printed = 0;
    qint64 outputLimit = 0;
    qint64 wallLimit = 0;
    QSocketNotifier *notifier = nullptr;
    QTimer poll;
    QElapsedTimer clock;
};

} // namespace quendorak::run
