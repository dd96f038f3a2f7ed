#include "compiler.h"
#include "runtext.h"
#include "toolchain.h"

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

// Compilers write UTF-8 on the systems where they run with a UTF-8 locale
// (gcc's JSON always); anything else is read in the local encoding.
QString decodeMessages(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    return QString::fromUtf8(bytes);
#endif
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
                    QProcess::ProcessChannelMode mode)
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
    result.source = source;
    QFile file(source);
    const QByteArray bytes = c.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        result.error = RunText::tr("cannot write %1: %2").arg(source, file.errorString());
        return result;
    }
    file.close();

    const Family family = probeFamily(compiler);
    QStringList arguments = compiler.arguments;
    if (compiler.msvc) {
        arguments << QStringLiteral("/nologo") << QStringLiteral("/W3") << QStringLiteral("/I") << runtimeDir
                  << QStringLiteral("/Fe:") + executable << source;
    } else {
        arguments << QStringLiteral("-std=c99") << QStringLiteral("-Wall") << QStringLiteral("-g") << messageOptions(family)
                  << QStringLiteral("-I") << runtimeDir << QStringLiteral("-o") << executable << source;
        arguments << runtimeSources(compiler.target, runtimeDir);
        if (compiler.target == Target::Posix)
            arguments << QStringLiteral("-lm"); // sqrt and the rest of math.h
    }
    const QProcessEnvironment environment = compilerEnvironment(QProcessEnvironment::systemEnvironment());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(mode == QProcess::ForwardedChannels ? QProcess::ForwardedErrorChannel : mode);
    process.setWorkingDirectory(folder);
    process.start(compiler.program, arguments);
    if (!process.waitForStarted(-1)) {
        result.error = RunText::tr("cannot start the C compiler %1: %2").arg(compiler.program, process.errorString());
        return result;
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    QByteArray output = process.readAllStandardOutput();
    if (process.processChannelMode() != QProcess::MergedChannels)
        output += process.readAllStandardError();
    result.messages = decodeMessages(output);
    if (family == Family::GccJson && output.contains('[') && !writesEnglish(environment)) {
        // The same messages in English, for the explanations: the structure
        // is the same in any language.
        QProcess english;
        english.setProcessEnvironment(englishEnvironment(environment));
        english.setProcessChannelMode(QProcess::MergedChannels);
        english.setWorkingDirectory(folder);
        english.start(compiler.program, QStringList(compiler.arguments) << QStringLiteral("-std=c99") << QStringLiteral("-Wall")
                                                              << QStringLiteral("-fsyntax-only") << messageOptions(family)
                                                              << QStringLiteral("-I") << runtimeDir << source);
        if (english.waitForStarted(-1)) {
            english.closeWriteChannel();
            english.waitForFinished(-1);
            result.english = decodeMessages(english.readAll());
        }
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        result.error = RunText::tr("the C compiler %1 crashed").arg(compiler.program);
    } else if (process.exitCode() != 0) {
        result.error = RunText::tr("the C compiler failed (exit status %1)").arg(process.exitCode());
    } else if (!QFileInfo(executable).isFile()) {
        result.error = RunText::tr("the C compiler made no program");
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace quendorak::run
