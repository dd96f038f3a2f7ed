// One run of a pupil's program: converted and compiled off the event loop
// (inside the sandbox when there is one, so that an #include cannot show
// the server's files), then started on a pseudo-terminal, contained.
#pragma once

#include "ptyprocess.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace quendorak::serve {

struct BuildOutcome {
    bool ok = false;
    QString messages; // the compiler's, in the pupil's lines
    QString error;
};

// `pseudo` converted and compiled into `folder`/programme, with debug
// information and no optimisation, the compiler inside the sandbox when
// `bubblewrap` is set; what Run and the step-by-step session build.
BuildOutcome buildInSandbox(const QString &pseudo, const QString &folder, const QString &bubblewrap);

class ProgramRun : public QObject
{
    Q_OBJECT
public:
    ProgramRun(QString bubblewrap, QObject *parent = nullptr);
    ~ProgramRun() override;

    void start(const QString &pseudo, int columns, int rows);
    void write(const QByteArray &keys) { process.write(keys); }
    void resize(int columns, int rows) { process.resize(columns, rows); }
    void stop();

signals:
    void built(const quendorak::serve::BuildOutcome &outcome);
    void output(const QByteArray &bytes);
    // "exited", "crashed", "timeout", "output-limit", "stopped", "not-started".
    void ended(const QString &how, int code, const QString &detail);

private:
    void launch(const BuildOutcome &outcome);

    QString bubblewrap;
    std::unique_ptr<QTemporaryDir> folder;
    QFutureWatcher<BuildOutcome> watcher;
    run::PtyProcess process;
    int columns = 80, rows = 24;
    bool stopping = false;
};

} // namespace quendorak::serve
