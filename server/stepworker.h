// The step-by-step session's work, on a thread of its own so that gdb's
// answers never hold up the server: the program built with debug
// information, gdb and the program inside the sandbox with the limits of a
// run (the program's own CPU time and memory lowered below gdb's once it
// runs), the program's terminal a pseudo-terminal of this server's, and
// the trace table filled as the pupil steps.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;
class QTemporaryDir;
class QTranslator;

namespace quendorak::run {
class Debugger;
class Pty;
class TraceTable;
struct Stop;
} // namespace quendorak::run

namespace quendorak::serve {

// How the pupil moves on: over the next line, into the function it calls,
// out of the function it is in, or on until the program stops.
enum class StepMove { Next, In, Out, Continue };

struct StepLimits {
    int programSeconds = 10;     // the program's CPU time
    int sessionSeconds = 600;    // the whole session, on the clock
    int steps = 10000;           // rows of the trace table
    qint64 output = 2 * 1024 * 1024;
};

class StepWorker : public QObject
{
    Q_OBJECT
public:
    // Its texts in `language`'s.
    StepWorker(QString bubblewrap, StepLimits limits, const QTranslator *language);
    ~StepWorker() override;

    // Each runs on the worker's thread (queued from the session).
    void start(const QString &pseudo, int columns, int rows);
    void move(StepMove how);
    void write(const QByteArray &keys);
    void resize(int columns, int rows);
    // Ends the session if it is not over and ends the thread.
    void finish();

signals:
    void built(bool ok, const QString &messages, const QString &error);
    void output(const QByteArray &bytes);
    // {line, frames: [{function, variables: [{name, type, value}]}], columns, row}
    void at(const QJsonObject &step);
    // As a run's end: "exited", "crashed", "timeout", "output-limit",
    // "stopped", "not-started", "step-limit".
    void ended(const QString &how, int code, const QString &detail);

private:
    bool launch(const QString &executable, QString *error);
    void stopped(const quendorak::run::Stop &stop);
    void readOutput();
    void end(const QString &how, int code, const QString &detail);

    QString bubblewrap;
    StepLimits limits;
    const QTranslator *language;
    QString pseudo;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<quendorak::run::Pty> pty;
    std::unique_ptr<quendorak::run::Debugger> debugger;
    std::unique_ptr<quendorak::run::TraceTable> trace;
    std::unique_ptr<quendorak::run::Stop> last;
    QSocketNotifier *notifier = nullptr;
    QTimer clock{this}; // a child, so that it moves to the worker's thread
    qint64 printed = 0;
    QString sinceStop;
    bool over = false;
};

} // namespace quendorak::serve
