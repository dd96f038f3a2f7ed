/*
 * Draws a pupil's program as SVG by running a helper process on a worker thread, then hands the
 * result back as a JSON message. ask() records the request and next() starts it once no drawing is
 * running. The watcher's finished signal emits the answer and calls next() again, so requests that
 * arrive during a drawing collapse into one. Drawing::error carries the reason for a failure, and
 * svg then stays empty.
 */
#include "flowchartanswer.h"
#include "sandboxwords.h"
#include "servetext.h"

#include "child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

namespace quendorak::serve {

namespace {

// Serves twice: as the processor time prlimit allows the helper, and as the timeout given to
// runChild(), which also ends a helper that waits without computing.
constexpr int drawSeconds = 10;
constexpr qint64 drawMemory = 1024LL * 1024 * 1024;
constexpr qint64 largestDrawing = 8 * 1024 * 1024;

// Drawings have threads of their own: a slow one never holds up a build.
QThreadPool &drawers()
{
    // Built on the first call; C++ makes that initialisation thread-safe.
    static QThreadPool pool;
    return pool;
}

QString helper()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendorak-flowchart"));
}

} // namespace

Drawing drawFlowchart(const QString &pseudo, const QString &language, const QString &bubblewrap)
{
    Drawing drawing;
    const QString program = helper();
    // Tested first so that an incomplete installation gets its own message instead of the general
    // failure further down.
    if (!QFileInfo(program).isExecutable()) {
        drawing.error = ServeText::tr("the flowchart program is not installed beside the server");
        return drawing;
    }
    // The folder is deleted when this function returns, so the drawing has to come back through
    // the helper's standard output.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("quendorak-chart-XXXXXX")));
    QSaveFile file(QDir(folder.path()).filePath(QStringLiteral("programme.qdk")));
    const QByteArray bytes = pseudo.toUtf8();
    // Each step runs only if the one before succeeded. QSaveFile puts the file under its final
    // name at commit(), so the helper could not find it without that call.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        drawing.error = ServeText::tr("cannot write the program for its flowchart");
        return drawing;
    }
    const QString locale = language == QLatin1String("fr") ? QStringLiteral("fr_FR.UTF-8") : QStringLiteral("en_GB.UTF-8");
    // Time and memory limits around libclang, inside the sandbox; the
    // helper and its libraries are all it sees beside the system.
    QStringList words;
    if (!bubblewrap.isEmpty()) {
        // Qt's start reads the fonts' configuration, though the SVG needs no font.
        QStringList more{QStringLiteral("--ro-bind"), program, program, QStringLiteral("--ro-bind-try"), QStringLiteral("/etc/fonts"),
                         QStringLiteral("/etc/fonts"), QStringLiteral("--setenv"), QStringLiteral("LANG"), locale,
                         QStringLiteral("--setenv"), QStringLiteral("XDG_RUNTIME_DIR"), folder.path()};
        for (const QString &libraries : ownLibraryFolders())
            more << QStringLiteral("--ro-bind") << libraries << libraries;
        words = sandboxWords(bubblewrap, folder.path(), more);
    }
    // Appended after any sandbox words, so prlimit starts within the sandbox and the helper
    // inherits its limits. The file name is relative and relies on the working directory set
    // below.
    words << QStringLiteral("/usr/bin/prlimit") << QStringLiteral("--as=%1").arg(drawMemory)
          << QStringLiteral("--cpu=%1").arg(drawSeconds) << QStringLiteral("--core=0") << QStringLiteral("--")
          << program << QStringLiteral("programme.qdk");
    run::ChildRequest request;
    // takeFirst() must come before the arguments are assigned, since it removes the program from
    // the list. Without a sandbox it yields /usr/bin/prlimit.
    request.program = words.takeFirst();
    request.arguments = words;
    request.workingDirectory = folder.path();
    request.nullInput = true;
    request.output = run::ChildRequest::Output::CaptureStdout;
    request.timeoutSeconds = drawSeconds;
    request.environment = QStringList{QStringLiteral("PATH=/usr/bin:/bin"), QStringLiteral("LANG=") + locale,
                                      QStringLiteral("XDG_RUNTIME_DIR=") + folder.path(), QStringLiteral("HOME=") + folder.path()};
    const run::ChildEnd end = run::runChild(request);
    // A timeout is tested before the general case, which would otherwise catch it, as its kind is
    // not Exited either.
    if (end.kind == run::ChildEnd::TimedOut) {
        drawing.error = ServeText::tr("the flowchart took longer than %1 s and was stopped").arg(drawSeconds);
    } else if (end.kind != run::ChildEnd::Exited || end.code != 0 || !end.output.startsWith("<?xml")) {
        drawing.error = ServeText::tr("the flowchart could not be drawn");
    } else if (end.output.size() > largestDrawing) {
        drawing.error = ServeText::tr("the flowchart is too large to show");
    } else {
        drawing.svg = end.output;
    }
    return drawing;
}

FlowchartAnswer::FlowchartAnswer(QString bubblewrap_, QObject *parent) : QObject(parent), bubblewrap(std::move(bubblewrap_))
{
    // With `this` as context, the slot runs on this object's thread and is disconnected when the
    // object is destroyed.
    connect(&watcher, &QFutureWatcher<Drawing>::finished, this, [this] {
        const Drawing d = watcher.result();
        QJsonObject message{{QStringLiteral("type"), QStringLiteral("flowchart")}};
        if (d.svg.isEmpty())
            message.insert(QStringLiteral("error"), d.error);
        else
            message.insert(QStringLiteral("svg"), QString::fromUtf8(d.svg));
        // A directly connected slot may call ask() here: the watcher has finished, so that drawing
        // starts at once and next() below finds nothing pending.
        emit answered(message);
        next();
    });
}

// A drawing still going works on copies only: it ends by itself.
FlowchartAnswer::~FlowchartAnswer() = default;

void FlowchartAnswer::ask(const QString &pseudo, const QString &language, const QTranslator *translator)
{
    // There is one slot for waiting requests: if B and then C are asked while A is being drawn, C
    // overwrites B and is drawn after A.
    pending = true;
    pendingText = pseudo;
    pendingLanguage = language;
    pendingTranslator = translator;
    if (!watcher.isRunning())
        next();
}

void FlowchartAnswer::next()
{
    if (!pending)
        return;
    pending = false;
    // The strings are captured by value, so a later ask() cannot change them under the worker. The
    // translator is captured as a pointer and must outlive the drawing.
    watcher.setFuture(QtConcurrent::run(&drawers(), [pseudo = pendingText, language = pendingLanguage, t = pendingTranslator,
                                                     sandbox = bubblewrap] {
        const LanguageScope scope(t);
        return drawFlowchart(pseudo, language, sandbox);
    }));
}

} // namespace quendorak::serve
