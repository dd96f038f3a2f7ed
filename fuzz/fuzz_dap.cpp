// libFuzzer: arbitrary bytes as the debug adapter's input stream, cut into
// reads of the sizes the first byte gives, through the frame reader and the
// adapter's loop into a session. The session debugs through an engine of
// this file's that builds and starts nothing: it answers each step, pause
// and run with the next stop of a script the second byte chooses (steps,
// breakpoints, crashes with and without frames, the end, a lost gdb), so
// that the requests about frames and variables reach their handlers.
//
// Every message the session writes is checked: a response answers the
// request just read (its seq and command), once, before the events the
// request caused; a failure says why; seqs follow each other; nothing comes
// after disconnect. A "launch" may be answered later (the client's terminal
// is awaited): when the client answers runInTerminal, or the session ends.
//
// Programs to launch: /tmp/quendorak-fuzz-dap/programme.qdk and vide.qdk,
// written at start (the corpus names them).
#include "serve.h"
#include "session.h"
#include "transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using quendorak::run::Frame;
using quendorak::run::Stop;
using quendorak::run::Variable;

const char folder[] = "/tmp/quendorak-fuzz-dap";

QVector<Frame> frames()
{
    using quendorak::run::pupilVariable;
    Frame main {QStringLiteral("main"), 4, {}};
    main.variables << pupilVariable(QStringLiteral("n"), QStringLiteral("int"), QStringLiteral("5"))
                   << pupilVariable(QStringLiteral("t"), QStringLiteral("int [3]"), QStringLiteral("{1, 2, 3}"))
                   << pupilVariable(QStringLiteral("nom"), QStringLiteral("char [8]"), QStringLiteral("\"Zo\\303\\251\\000\\000\\000\""))
                   << pupilVariable(QStringLiteral("c"), QStringLiteral("char"), QStringLiteral("65 'A'"));
    Variable grid {QStringLiteral("m"), QStringLiteral("int [2][2]"), QStringLiteral("{{1, 2}, {3, 4}}"), {}};
    grid.elements << Variable {QStringLiteral("[0]"), QString(), QStringLiteral("{1, 2}"),
                               {Variable {QStringLiteral("[0]"), QString(), QStringLiteral("1"), {}}}};
    main.variables << grid;
    Frame inner {QStringLiteral("carre"), 9, {}};
    inner.variables << pupilVariable(QStringLiteral("x"), QStringLiteral("double"), QStringLiteral("2.5"));
    return {inner, main};
}

// The debugger's side, scripted.
class ScriptedEngine final : public dap::Engine {
public:
    explicit ScriptedEngine(uint8_t script) : m_script(script) {}

    QString unavailable() const override { return m_script & 0x10 ? QStringLiteral("gdb is not installed") : QString(); }

    quendorak::run::DebugBuild build(const QString &pseudo, const QString &sourceName, const QString &,
                                     const QString &buildFolder) override
    {
        quendorak::run::DebugBuild b;
        b.report.text = sourceName + QStringLiteral(":1: warning: a warning\n");
        if (pseudo.isEmpty() || (m_script & 0x20)) {
            b.error = QStringLiteral("it does not compile");
            return b;
        }
        b.ok = true;
        b.executable = buildFolder + QStringLiteral("/programme");
        return b;
    }

    bool start(const QString &executable, const QStringList &, const QString &, const QString &, const QString &workFolder,
               const QString &tty, QString *error) override
    {
        if (executable.isEmpty() || workFolder.isEmpty() || tty.isEmpty())
            std::abort(); // the session starts only what it built, somewhere
        if (m_script & 0x08) {
            *error = QStringLiteral("cannot start gdb");
            return false;
        }
        m_running = true;
        return true;
    }

    QList<int> setBreakpoints(const QList<int> &lines) override
    {
        if (!m_running)
            std::abort();
        QList<int> landed;
        for (int l : lines)
            landed << (l <= 0 || l > 40 ? 0 : l + l % 2); // the next line with code
        return landed;
    }

    void request(Command) override { next(); }
    void pause() override { m_pending.push_back(stop(Stop::Paused)); }
    void stop() override
    {
        m_running = false;
        m_pending.clear();
    }

    // What gdb would have said since the last request, told now.
    void tell()
    {
        while (!m_pending.empty() && m_running) {
            const Stop s = m_pending.front();
            m_pending.erase(m_pending.begin());
            Q_EMIT stopped(s);
        }
    }

private:
    static Stop stop(Stop::Reason reason, bool withFrames = true)
    {
        Stop s;
        s.reason = reason;
        if (withFrames) {
            s.frames = frames();
            s.line = s.frames.first().line;
        }
        s.exitCode = reason == Stop::Crashed ? 11 : 3;
        s.detail = QStringLiteral("gdb is gone");
        return s;
    }
    void next()
    {
        if (!m_running)
            std::abort();
        static const Stop script[] = {stop(Stop::Step), stop(Stop::Breakpoint), stop(Stop::Step), stop(Stop::Crashed),
                                      stop(Stop::Step, false), stop(Stop::Crashed, false), stop(Stop::Exited, false),
                                      stop(Stop::Lost, false)};
        m_pending.push_back(script[(m_script + m_steps++) % 8]);
    }

    uint8_t m_script;
    int m_steps = 0;
    bool m_running = false;
    std::vector<Stop> m_pending;
};

// What the session wrote while it handled one message.
struct Written {
    std::vector<QJsonObject> messages;
    int nextSeq = 1;
    bool ended = false;
};

void check(Written &w, const QJsonObject &m)
{
    if (w.ended || m.value(QLatin1String("seq")).toInt() != w.nextSeq++)
        std::abort();
    const QString type = m.value(QLatin1String("type")).toString();
    if (type == QLatin1String("response")) {
        if (!m.value(QLatin1String("success")).isBool() || !m.value(QLatin1String("command")).isString()
            || !m.value(QLatin1String("request_seq")).isDouble())
            std::abort();
        if (!m.value(QLatin1String("success")).toBool() && m.value(QLatin1String("message")).toString().isEmpty())
            std::abort(); // a failure says why
    } else if (type == QLatin1String("event")) {
        if (m.value(QLatin1String("event")).toString().isEmpty())
            std::abort();
    } else if (type != QLatin1String("request")) {
        std::abort();
    }
    // As the adapter writes it; shown with FUZZ_DAP_PRINT=1, to follow an input.
    const QByteArray text = QJsonDocument(m).toJson(QJsonDocument::Compact);
    static const bool print = qEnvironmentVariableIsSet("FUZZ_DAP_PRINT");
    if (print)
        std::fprintf(stderr, "%s\n", text.constData());
    w.messages.push_back(m);
}

// The messages written while `body` was handled answer it: its own
// response last (none for the client's responses), and before it, at most
// the response to the launch that was waiting for the client's terminal.
void checkAnswer(const QByteArray &body, const std::vector<QJsonObject> &out, std::optional<int> *launchAwaited)
{
    const QJsonObject in = QJsonDocument::fromJson(body).object();
    const QString type = in.value(QLatin1String("type")).toString();
    const QString command = in.value(QLatin1String("command")).toString();
    std::vector<QJsonObject> responses;
    bool evented = false;
    for (const QJsonObject &m : out) {
        const QString kind = m.value(QLatin1String("type")).toString();
        if (kind == QLatin1String("event") && m.value(QLatin1String("event")).toString() != QLatin1String("output"))
            evented = true;
        if (kind != QLatin1String("response"))
            continue;
        if (evented)
            std::abort(); // an event that the message caused came before its response
        responses.push_back(m);
    }
    const bool answered = type != QLatin1String("response");
    if (answered && responses.empty()) {
        // Only a launch waits, for the client's terminal.
        if (type != QLatin1String("request") || command != QLatin1String("launch") || *launchAwaited)
            std::abort();
        *launchAwaited = in.value(QLatin1String("seq")).toInt();
        return;
    }
    const size_t own = answered ? 1 : 0;
    if (responses.size() > own + 1)
        std::abort();
    if (responses.size() == own + 1) {
        const QJsonObject &late = responses.front();
        if (!*launchAwaited || late.value(QLatin1String("command")).toString() != QLatin1String("launch")
            || late.value(QLatin1String("request_seq")).toInt() != **launchAwaited)
            std::abort();
        *launchAwaited = std::nullopt;
    }
    if (answered && type == QLatin1String("request") && !command.isEmpty()
        && (responses.back().value(QLatin1String("command")).toString() != command
            || responses.back().value(QLatin1String("request_seq")).toInt() != in.value(QLatin1String("seq")).toInt()))
        std::abort();
}

void writeProgram(const QString &name, const QByteArray &text)
{
    QFile file(QDir(QLatin1String(folder)).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QDir().mkpath(QLatin1String(folder));
    writeProgram(QStringLiteral("programme.qdk"), "GDebut\nGEntier n = 5 ;\nGAffiche(\"%d\", n) ;\nGFin\n");
    writeProgram(QStringLiteral("vide.qdk"), QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype chunk = 1 + data[0] % 64 * 97;
    auto engine = std::make_unique<ScriptedEngine>(data[1]);
    ScriptedEngine *scripted = engine.get();
    Written written;
    std::optional<int> launchAwaited; // the seq of a launch answered later
    {
        dap::Session session([&](const QJsonObject &m) { check(written, m); }, QStringLiteral("/usr/bin/quendorak-dap"),
                             std::move(engine));
        const auto receive = [&](const QByteArray &body) {
            if (session.ended())
                return false;
            written.messages.clear();
            session.receive(body);
            checkAnswer(body, written.messages, &launchAwaited);
            written.ended = session.ended();
            // Then the stops that the request caused, as gdb tells them.
            written.messages.clear();
            scripted->tell();
            for (const QJsonObject &m : written.messages)
                if (m.value(QLatin1String("type")).toString() == QLatin1String("response"))
                    std::abort();
            return true;
        };
        lsp::FrameReader reader;
        for (size_t at = 2; at < size && !session.ended(); at += std::size_t(chunk)) {
            reader.append(reinterpret_cast<const char *>(data) + at, std::min<qsizetype>(chunk, qsizetype(size - at)));
            dap::deliverMessages(reader, receive, [](const QString &problem) {
                if (problem.isEmpty())
                    std::abort();
            });
        }
        written.ended = true; // the session's end writes nothing
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
