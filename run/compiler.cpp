#include "compiler.h"
#include "runtext.h"

#include "child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quendorak::run {

namespace {

// A name or a path to an executable, resolved the way a shell would.
QString resolve(const QString &program)
{
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

Compiler describe(const QString &program, const QStringList &arguments)
{
    Compiler c;
    c.program = program;
    c.arguments = arguments;
    const QString base = QFileInfo(program).completeBaseName().toLower();
    c.msvc = base == QLatin1String("cl");
#ifdef Q_OS_WIN
    c.target = Target::Windows;
#else
    c.target = c.msvc || base.contains(QLatin1String("mingw32")) ? Target::Windows : Target::Posix;
#endif
    return c;
}

CompilerChoice named(const QStringList &words, const QString &origin)
{
    CompilerChoice choice;
    if (words.isEmpty() || words.first().isEmpty()) {
        choice.error = RunText::tr("%1 names no compiler").arg(origin);
        return choice;
    }
    const QString program = resolve(words.first());
    if (program.isEmpty()) {
        choice.error = RunText::tr("C compiler '%1' (from %2) not found or not executable").arg(words.first(), origin);
        return choice;
    }
    choice.compiler = describe(program, words.mid(1));
    return choice;
}

} // namespace

CompilerChoice findCompiler(const QString &asked, const QProcessEnvironment &environment)
{
    if (!asked.isNull())
        return named({asked}, QStringLiteral("--cc"));
    const QString cc = environment.value(QStringLiteral("CC"));
    if (!cc.trimmed().isEmpty())
        return named(QProcess::splitCommand(cc), QStringLiteral("$CC"));
#ifdef Q_OS_WIN
    const QStringList candidates = {QStringLiteral("gcc"), QStringLiteral("cl")};
#else
    const QStringList candidates = {QStringLiteral("cc"), QStringLiteral("gcc"), QStringLiteral("clang")};
#endif
    for (const QString &candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate);
        if (!program.isEmpty())
            return {describe(program, {}), QString()};
    }
    CompilerChoice none;
#ifdef Q_OS_WIN
    none.error = RunText::tr("no C compiler found: install mingw-w64 (gcc) or Visual Studio's C tools (cl), "
                    "or name one with --cc");
#else
    none.error = RunText::tr("no C compiler found: install gcc or clang (on Debian or Ubuntu: sudo apt-get install gcc), "
                    "or name one with --cc");
#endif
    return none;
}

QString executableName(const QString &base, Target target)
{
    return target == Target::Windows ? base + QLatin1String(".exe") : base;
}

BuildResult compile(const Compiler &compiler, const QString &c, const QString &folder, const QString &executable,
                    QProcess::ProcessChannelMode mode, int timeoutSeconds)
{
    BuildResult result;
    const QDir dir(folder);
    const QString runtimeDir = dir.filePath(QStringLiteral("runtime"));
    if (!dir.mkpath(QStringLiteral("runtime"))) {
        result.error = RunText::tr("cannot create the build folder %1").arg(runtimeDir);
        return result;
    }
    result.error = writeRuntime(compiler.target, runtimeDir);
    if (!result.error.isEmpty())
        return result;
    const QString source = dir.filePath(QStringLiteral("program.c"));
    QFile file(source);
    const QByteArray bytes = c.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        result.error = RunText::tr("cannot write %1: %2").arg(source, file.errorString());
        return result;
    }
    file.close();

    QStringList arguments = compiler.arguments;
    if (compiler.msvc) {
        arguments << QStringLiteral("/nologo") << QStringLiteral("/W3") << QStringLiteral("/I") << runtimeDir
                  << QStringLiteral("/Fe:") + executable << source;
    } else {
        arguments << QStringLiteral("-std=c99") << QStringLiteral("-Wall") << QStringLiteral("-I") << runtimeDir
                  << QStringLiteral("-o") << executable << source;
        if (compiler.target == Target::Posix)
            arguments << QStringLiteral("-lm"); // sqrt and the rest of math.h
    }
    ChildRequest request;
    request.program = compiler.program;
    request.arguments = arguments;
    request.workingDirectory = folder;
    request.nullInput = true;
    request.output = mode == QProcess::ForwardedChannels ? ChildRequest::Output::CaptureStdout : ChildRequest::Output::CaptureMerged;
    request.timeoutSeconds = timeoutSeconds;
    const ChildEnd end = runChild(request);
    result.messages = QString::fromLocal8Bit(end.output);
    switch (end.kind) {
    case ChildEnd::NotStarted:
        result.error = RunText::tr("cannot start the C compiler %1: %2").arg(compiler.program, end.startMessage);
        break;
    case ChildEnd::Interrupted:
        result.interruptedBy = end.code;
        result.error = RunText::tr("the build was interrupted");
        break;
    case ChildEnd::TimedOut:
        result.error = RunText::tr("the C compiler ran longer than %1 s (--timeout) and was stopped").arg(timeoutSeconds);
        break;
    case ChildEnd::Signalled:
        result.error = RunText::tr("the C compiler %1 crashed").arg(compiler.program);
        break;
    case ChildEnd::Exited:
        if (end.code != 0)
            result.error = RunText::tr("the C compiler failed (exit status %1)").arg(end.code);
        else if (!QFileInfo(executable).isFile())
            result.error = RunText::tr("the C compiler made no program");
        else
            result.ok = true;
        break;
    }
    return result;
}

} // namespace quendorak::run
