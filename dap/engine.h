// What a session debugs through: the pupil's program built with debug
// information and run under a debugger. The adapter's engine is gdb; the
// fuzzer gives one of its own that builds and starts nothing, so that every
// message can be handled in the same process, at once.
#pragma once

#include "debugbuild.h"
#include "debugger.h"

#include <QObject>

#include <memory>

namespace dap {

class Engine : public QObject {
    Q_OBJECT
public:
    using Command = quendorak::run::Debugger::Command;

    // Why no program can be debugged here (gdb missing), or empty.
    virtual QString unavailable() const = 0;
    // `pseudo`, from the file named `sourceName`, built into `folder`.
    virtual quendorak::run::DebugBuild build(const QString &pseudo, const QString &sourceName, const QString &compiler,
                                             const QString &folder) = 0;
    // The built program loaded, not yet running: it will work in `folder`
    // with `arguments`, on the terminal `tty`.
    virtual bool start(const QString &executable, const QStringList &arguments, const QString &pseudo,
                       const QString &sourceName, const QString &folder, const QString &tty, QString *error) = 0;
    // As quendorak::run::Debugger's: the line each landed on, 0 where none.
    virtual QList<int> setBreakpoints(const QList<int> &lines) = 0;
    // Each answered by `stopped`.
    virtual void request(Command command) = 0;
    virtual void pause() = 0;
    // The program and the debugger ended; start may be called again.
    virtual void stop() = 0;

Q_SIGNALS:
    void stopped(const quendorak::run::Stop &stop);
};

// gdb, on the program built with the run library.
std::unique_ptr<Engine> gdbEngine();

} // namespace dap
