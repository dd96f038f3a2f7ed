// Starting gdb on a program: where it is, its options, the program's
// terminal and limits. The rest of the session is in debugger.cpp.
#include "debugger.h"

#include "mi.h"
#include "runtext.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace quendorak::run {

QString Debugger::unavailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return RunText::tr("gdb is not installed: sudo apt-get install gdb");
    return QString();
}

bool Debugger::start(const QString &executable, const QStringList &arguments, const QString &sourceName,
                     const QString &tty, QString *error)
{
    *error = unavailable();
    if (!error->isEmpty())
        return false;
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    m_source = sourceName;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's output reaches its terminal as it is printed.
    environment.insert(QStringLiteral("QUENDORAK_UNBUFFERED"), QStringLiteral("1"));
    m_gdb.setProcessEnvironment(environment);
    m_gdb.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList words = m_launcher;
    words << gdb << QStringLiteral("--interpreter=mi3") << QStringLiteral("--nx") << QStringLiteral("--quiet");
    // Contained, gdb's worker threads (one a core) would count against the
    // process limit: the pupil's small programs need none.
    if (!m_launcher.isEmpty() || m_childSetup)
        words << QStringLiteral("-iex") << QStringLiteral("maint set worker-threads 0");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (m_childSetup)
        m_gdb.setChildProcessModifier(m_childSetup);
#endif
    const QString program = words.takeFirst();
    m_gdb.start(program, words);
    if (!m_gdb.waitForStarted(10000)) {
        *error = RunText::tr("cannot start gdb: %1").arg(m_gdb.errorString());
        return false;
    }
    QStringList quotedArguments;
    for (const QString &a : arguments)
        quotedArguments << mi::quoted(a);
    const QStringList setup = {
        QStringLiteral("-gdb-set mi-async on"),
        QStringLiteral("-gdb-set startup-with-shell off"),
        QStringLiteral("-gdb-set confirm off"),
        QStringLiteral("-gdb-set print null-stop on"),
        QStringLiteral("-gdb-set print elements 100"),
        QStringLiteral("-gdb-set print repeats unlimited"),
        QStringLiteral("-gdb-set step-mode off"),
        QStringLiteral("-file-exec-and-symbols ") + mi::quoted(executable),
        QStringLiteral("-inferior-tty-set ") + tty,
        QStringLiteral("-exec-arguments ") + quotedArguments.join(QLatin1Char(' ')),
        // The console runtime is compiled with the program: never step into it.
        QStringLiteral("-interpreter-exec console ") + mi::quoted(QStringLiteral("skip -gfile */conio.c")),
        QStringLiteral("-interpreter-exec console ") + mi::quoted(QStringLiteral("skip -gfile */windows.h")),
        // Where each variable of a frame is declared, so that one is shown
        // only once the program has reached its declaration.
        QStringLiteral("-interpreter-exec console ") + mi::quoted(QStringLiteral(
            "python exec(\"def quendorak_declared(level):\\n f = gdb.newest_frame()\\n"
            " for i in range(level): f = f.older()\\n b = f.block()\\n r = []\\n"
            " while b is not None and not b.is_static and not b.is_global:\\n"
            "  r += ['%s:%d' % (s.name, s.line) for s in b if s.is_variable or s.is_argument]\\n"
            "  b = b.superblock\\n print('declared=' + ';'.join(r))\")")),
    };
    for (const QString &c : setup) {
        bool ok = false;
        const QVariantMap r = command(c, &ok);
        if (!ok && !c.startsWith(QLatin1String("-exec-arguments"))) {
            *error = RunText::tr("gdb refused '%1': %2").arg(c, r.value(QStringLiteral("msg")).toString());
            return false;
        }
    }
    return true;
}

bool Debugger::limitProgram(int cpuSeconds, qint64 memory)
{
    bool ok = false;
    command(QStringLiteral("-interpreter-exec console ")
                + mi::quoted(QStringLiteral("python import resource; p = gdb.selected_inferior().pid; "
                                            "resource.prlimit(p, resource.RLIMIT_CPU, (%1, %2)); "
                                            "resource.prlimit(p, resource.RLIMIT_AS, (%3, %3))")
                                 .arg(cpuSeconds).arg(cpuSeconds + 1).arg(memory)),
            &ok);
    return ok;
}

} // namespace quendorak::run
