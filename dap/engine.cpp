/*
 * Carries out a session's debugging by passing each call on to the run library's Debugger and its
 * stops back as the engine's own signal. The Debugger exists only between a successful start and
 * the next stop, so breakpoints, requests and pauses must come in that span; they use the pointer
 * unchecked. stop may be called at any time.
 */
#include "engine.h"
#include "session.h"

#include <QDir>

namespace dap {

namespace {

using quendorak::run::Debugger;

class GdbEngine final : public Engine {
public:
    QString unavailable() const override { return Debugger::unavailable(); }

    quendorak::run::DebugBuild build(const QString &pseudo, const QString &sourceName, const QString &compiler,
                                     const QString &folder) override
    {
        return quendorak::run::buildForDebugging(pseudo, sourceName, compiler, folder);
    }

    bool start(const QString &executable, const QStringList &arguments, const QString &pseudo, const QString &sourceName,
               const QString &folder, const QString &tty, QString *error) override
    {
        // gdb, and the program after it, work where the adapter does.
        if (!QDir::setCurrent(folder)) {
            *error = Text::tr("cannot work in the folder '%1'").arg(folder);
            return false;
        }
        m_debugger = std::make_unique<Debugger>();
        m_debugger->setPupilText(pseudo);
        // Connected before the start, so a stop reported while the program is being loaded is
        // passed on too.
        connect(m_debugger.get(), &Debugger::stopped, this, &Engine::stopped);
        if (!m_debugger->start(executable, arguments, sourceName, tty, error)) {
            // A failed start leaves no debugger behind, so a later stop() returns at once.
            m_debugger.reset();
            return false;
        }
        return true;
    }

    QList<int> setBreakpoints(const QList<int> &lines) override { return m_debugger->setBreakpoints(lines); }
    void request(Command command) override { m_debugger->request(command); }
    void pause() override { m_debugger->pause(); }

    void stop() override
    {
        if (!m_debugger)
            return;
        // Disconnected first, so that stops reported while the debugger shuts down no longer reach
        // the session.
        m_debugger->disconnect(this);
        m_debugger->stop();
        m_debugger.reset();
    }

private:
    std::unique_ptr<Debugger> m_debugger;
};

} // namespace

std::unique_ptr<Engine> gdbEngine()
{
    return std::make_unique<GdbEngine>();
}

} // namespace dap
