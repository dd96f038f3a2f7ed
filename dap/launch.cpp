// launch: the pseudo-code file built with debug information, gdb started on
// it, and the program's terminal: the client's own (runInTerminal, where it
// can start one) or a pseudo-terminal whose output goes out as output events.
#include "session.h"

#include "codec.h"
#include "debugbuild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dap {

namespace {

constexpr qint64 largestProgram = 16 * 1024 * 1024;

QString stringArgument(const QJsonObject &arguments, const char *name, const QString &otherwise = QString())
{
    const QJsonValue v = arguments.value(QLatin1String(name));
    if (v.isUndefined() || v.isNull())
        return otherwise;
    if (!v.isString())
        throw Refused {Text::tr("'%1' must be a string").arg(QLatin1String(name))};
    return v.toString();
}

// The length of `bytes` without a UTF-8 sequence cut at its end.
qsizetype wholeCharacters(const QByteArray &bytes)
{
    qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && n - back >= 0; ++back) {
        const uchar c = uchar(bytes.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

} // namespace

std::optional<QJsonObject> Session::launch(const QJsonObject &arguments)
{
    if (m_debugger || m_pendingLaunch)
        throw Refused {Text::tr("a program is already launched in this session")};
    const QString program = stringArgument(arguments, "program");
    if (program.isEmpty())
        throw Refused {Text::tr("launch needs \"program\": the pseudo-code file")};
    QStringList programArguments;
    const QJsonValue args = arguments.value(QLatin1String("args"));
    if (!args.isUndefined() && !args.isNull()) {
        if (!args.isArray())
            throw Refused {Text::tr("'args' must be a list of strings")};
        for (const QJsonValue &a : args.toArray()) {
            if (!a.isString())
                throw Refused {Text::tr("'args' must be a list of strings")};
            programArguments << a.toString();
        }
    }
    const QString noDebugger = m_engine->unavailable();
    if (!noDebugger.isEmpty())
        throw Refused {noDebugger};

    // A device or a pipe would be read without end, or wait for a writer.
    QFile file(program);
    if (QFileInfo(program).exists() && !QFileInfo(program).isFile())
        throw Refused {Text::tr("%1: not a file").arg(program)};
    if (!file.open(QIODevice::ReadOnly))
        throw Refused {Text::tr("%1: %2").arg(program, file.errorString())};
    const QByteArray bytes = file.read(largestProgram + 1);
    if (bytes.size() > largestProgram)
        throw Refused {Text::tr("%1: larger than 16 MiB, too large to debug").arg(program)};
    const std::unique_ptr<Codec> codec = Codec::forName(stringArgument(arguments, "encoding", QStringLiteral("utf-8")));
    if (!codec)
        throw Refused {Text::tr("unknown encoding '%1'").arg(stringArgument(arguments, "encoding"))};
    const Codec::Decoded decoded = codec->decode(bytes);
    if (!decoded.error.isEmpty())
        throw Refused {Text::tr("%1: %2").arg(program, decoded.error)};

    m_program = QFileInfo(program).absoluteFilePath();
    m_sourceName = QFileInfo(program).fileName();
    m_pseudo = decoded.text;
    m_arguments = programArguments;
    m_stopOnEntry = arguments.value(QLatin1String("stopOnEntry")).toBool(false);
    m_folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quendorak-dap-XXXXXX")));
    if (!m_folder->isValid())
        throw Refused {Text::tr("cannot create a build folder: %1").arg(m_folder->errorString())};
    const quendorak::run::DebugBuild build = m_engine->build(m_pseudo, m_sourceName, stringArgument(arguments, "cc"), m_folder->path());
    // Its last line ended, so that what the program prints starts a line of its own.
    const QString &messages = build.report.text;
    output(messages.isEmpty() || messages.endsWith(QLatin1Char('\n')) ? messages : messages + QLatin1Char('\n'), QStringLiteral("stderr"));
    if (!build.ok)
        throw Refused {build.executable.isEmpty() ? build.error : Text::tr("%1: %2").arg(m_sourceName, build.error)};
    m_executable = build.executable;
    // The program works in its own folder unless told otherwise, as it
    // would when run from there: the files it opens are found beside it.
    const QString folder = stringArgument(arguments, "cwd", QFileInfo(m_program).absolutePath());
    if (!QFileInfo(folder).isDir())
        throw Refused {Text::tr("cannot work in the folder '%1'").arg(folder)};
    m_folderToWorkIn = QFileInfo(folder).absoluteFilePath();

    const QString console = stringArgument(arguments, "console", QStringLiteral("integratedTerminal"));
    if (m_clientTerminal && console != QLatin1String("internalConsole")) {
        m_pendingLaunch = m_lastRequest;
        askForTerminal();
        return std::nullopt; // answered once the terminal is there
    }
    QString error;
    if (!startDebugger(QString(), &error))
        throw Refused {error};
    sendEvent(QStringLiteral("initialized"));
    return QJsonObject();
}

// The client starts this adapter as a holder in a terminal of its own; the
// holder reports the terminal's name through one pipe and stays until the
// other closes.
void Session::askForTerminal()
{
    const QByteArray named = QFile::encodeName(m_folder->filePath(QStringLiteral("tty")));
    const QByteArray hold = QFile::encodeName(m_folder->filePath(QStringLiteral("hold")));
    if (::mkfifo(named.constData(), 0600) != 0 || ::mkfifo(hold.constData(), 0600) != 0
        || (m_terminalFifo = ::open(named.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0
        || (m_holdFifo = ::open(hold.constData(), O_RDWR | O_CLOEXEC)) < 0) {
        finishLaunch(QString()); // no pipes: the pseudo-terminal instead
        return;
    }
    m_terminalNotifier = std::make_unique<QSocketNotifier>(m_terminalFifo, QSocketNotifier::Read);
    connect(m_terminalNotifier.get(), &QSocketNotifier::activated, this, &Session::terminalReported);
    m_terminalRequest = m_seq;
    write({{QStringLiteral("type"), QStringLiteral("request")}, {QStringLiteral("command"), QStringLiteral("runInTerminal")},
           {QStringLiteral("arguments"),
            QJsonObject {{QStringLiteral("kind"), QStringLiteral("integrated")},
                         {QStringLiteral("title"), Text::tr("Quendorak: %1").arg(m_sourceName)},
                         {QStringLiteral("cwd"), m_folderToWorkIn},
                         {QStringLiteral("args"), QJsonArray {m_self, QStringLiteral("--terminal"), m_folder->path()}}}}});
    // A client that says yes but starts nothing: the pseudo-terminal after a while.
    QTimer::singleShot(15000, this, [this] {
        if (m_pendingLaunch && !m_debugger)
            finishLaunch(QString());
    });
}

void Session::terminalAnswered(const QJsonObject &response)
{
    m_terminalRequest = 0;
    if (!response.value(QLatin1String("success")).toBool() && m_pendingLaunch && !m_debugger)
        finishLaunch(QString());
}

void Session::terminalReported()
{
    char buffer[512];
    const ssize_t n = ::read(m_terminalFifo, buffer, sizeof buffer - 1);
    if (n <= 0 || !m_pendingLaunch || m_debugger)
        return;
    const QString tty = QString::fromLocal8Bit(buffer, int(n)).trimmed();
    m_terminalNotifier.reset();
    QString error;
    if (tty.isEmpty() || !startDebugger(tty, &error)) {
        finishLaunch(error);
        return;
    }
    const int seq = std::exchange(m_pendingLaunch, std::nullopt).value_or(0);
    respond(seq, QStringLiteral("launch"), QJsonObject());
    sendEvent(QStringLiteral("initialized"));
}

// The launch answered without the client's terminal: on a pseudo-terminal,
// or failed with `error`.
void Session::finishLaunch(const QString &error)
{
    const int seq = std::exchange(m_pendingLaunch, std::nullopt).value_or(0);
    QString why = error;
    if (why.isEmpty() && !m_debugger)
        startDebugger(QString(), &why);
    if (!why.isEmpty() || !m_debugger) {
        endProgram();
        refuse(seq, QStringLiteral("launch"), why);
        return;
    }
    respond(seq, QStringLiteral("launch"), QJsonObject());
    sendEvent(QStringLiteral("initialized"));
}

// On `tty`, or when it is empty on a pseudo-terminal of ours.
bool Session::startDebugger(const QString &tty, QString *error)
{
    QString terminal = tty;
    if (terminal.isEmpty()) {
        m_pty = std::make_unique<quendorak::run::Pty>();
        if (!m_pty->open(true, error))
            return false;
        terminal = m_pty->slaveName();
        m_outputNotifier = std::make_unique<QSocketNotifier>(m_pty->master(), QSocketNotifier::Read);
        connect(m_outputNotifier.get(), &QSocketNotifier::activated, this, &Session::readProgramOutput);
    }
    connect(m_engine.get(), &Engine::stopped, this, &Session::stopped);
    if (!m_engine->start(m_executable, m_arguments, m_pseudo, m_sourceName, m_folderToWorkIn, terminal, error)) {
        m_engine->disconnect(this);
        return false;
    }
    m_debugger = m_engine.get();
    if (!m_breakpointLines.isEmpty())
        m_debugger->setBreakpoints(m_breakpointLines);
    return true;
}

void Session::readProgramOutput()
{
    if (!m_pty)
        return;
    m_printed += m_pty->readAvailable();
    const qsizetype whole = wholeCharacters(m_printed);
    output(QString::fromUtf8(m_printed.left(whole)), QStringLiteral("stdout"));
    m_printed.remove(0, whole);
}

} // namespace dap
