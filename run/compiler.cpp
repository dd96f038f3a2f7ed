/*
 * Finds a C compiler and runs one build with it. findCompiler settles on a program, the words that
 * go before the options, and the target; compile takes that description, writes the runtime and
 * the C text to disk, and starts the compiler as a child process. The guessed compiler family
 * decides the message options, and a compiler that refuses JSON is run once more with text
 * messages. The end of the child, not its output, decides whether the build succeeded, while the
 * output is passed on in either case.
 */
#include "compiler.h"
#include "runtext.h"
#include "toolchain.h"

#include "child.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace quendorak::run {

namespace {

// A name or a path to an executable, resolved the way a shell would.
QString resolve(const QString &program)
{
    // With a separator in it the word is a path and PATH is not searched. The result is made
    // absolute because compile runs the child in the build folder, where a relative path could
    // lead elsewhere. An empty string means nothing executable was found.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Derives the option style and the target from the file name alone, without starting the program.
// The name is lowered and loses its last suffix, so "CL.EXE" becomes "cl" and selects cl's
// options. Away from Windows, a cross compiler such as "x86_64-w64-mingw32-gcc" is recognised by
// "mingw32" and gives a Windows target.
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

// The first word is the program and the rest become its leading arguments: "ccache gcc -m32" gives
// the program ccache with the arguments gcc and -m32. `origin` only tells the user, in the error
// texts, where the words came from.
CompilerChoice compilerNamedBy(const QStringList &words, const QString &origin)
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

// `arguments` with the language variables of `environment` set inside a
// program that clears the environment (see Compiler::environmentAt).
QStringList withLanguage(QStringList arguments, const Compiler &compiler, const QProcessEnvironment &environment)
{
    // -1 means the variables reach the compiler by themselves; an index past the end has no place
    // to insert at. Either way the arguments stay as they are.
    if (compiler.environmentAt < 0 || compiler.environmentAt > arguments.size())
        return arguments;
    // `at` moves on with each inserted word, which keeps the triples in order and ahead of
    // whatever stood there. With environmentAt 2 and only LC_ALL and LANGUAGE set, the six new
    // words take the indexes 2 to 7.
    qsizetype at = compiler.environmentAt;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        const QString variable = QString::fromLatin1(name);
        if (!environment.contains(variable))
            continue;
        arguments.insert(at++, QStringLiteral("--setenv"));
        arguments.insert(at++, variable);
        arguments.insert(at++, environment.value(variable));
    }
    return arguments;
}

} // namespace

CompilerChoice findCompiler(const QString &asked, const QProcessEnvironment &environment)
{
    // Null means the option was not given. An option given with an empty value is not null, so it
    // ends in the "names no compiler" error instead of falling through to $CC.
    if (!asked.isNull())
        return compilerNamedBy({asked}, QStringLiteral("--cc"));
    const QString cc = environment.value(QStringLiteral("CC"));
    // A blank CC counts as unset. One that names a missing program is reported as an error, and
    // the candidates below are not tried in its place.
    if (!cc.trimmed().isEmpty())
        return compilerNamedBy(QProcess::splitCommand(cc), QStringLiteral("$CC"));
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
    // mkpath creates missing parents too, so the build folder itself need not exist beforehand.
    if (!dir.mkpath(QStringLiteral("runtime"))) {
        result.error = RunText::tr("cannot create the build folder %1").arg(runtimeDir);
        return result;
    }
    result.error = writeRuntime(compiler.target, runtimeDir);
    if (!result.error.isEmpty())
        return result;
    const QString source = dir.filePath(QStringLiteral("program.c"));
    // Kept for the report, which looks for this path in the linker's lines and puts the
    // pseudo-code's name there.
    result.source = source;
    QFile file(source);
    const QByteArray bytes = c.toUtf8();
    // The size comparison catches a short write, and the flush brings out errors that buffering
    // would hide until the file is closed, such as a full disk. Without them the compiler could be
    // given a truncated program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        result.error = RunText::tr("cannot write %1: %2").arg(source, file.errorString());
        return result;
    }
    file.close();

    QProcessEnvironment user = QProcessEnvironment::systemEnvironment();
    if (const QTranslator *language = threadLanguage()) {
        // The compiler speaks the language the texts of this thread are in
        // (a server's pupil's), English when its translator holds none.
        const QString name = language->language();
        user.insert(QStringLiteral("LANGUAGE"), name.isEmpty() ? QStringLiteral("en") : name);
    }
    const QProcessEnvironment environment = compilerEnvironment(user);
    Family family = guessFamily(compiler);
    // Builds the whole command line for one family, so that a retry differs in its message options
    // alone. The compiler's own words come first: they may include the real compiler behind a
    // wrapper, and withLanguage counts its index from their start.
    const auto argumentsFor = [&](Family f) {
        QStringList arguments = compiler.arguments;
        if (compiler.msvc) {
            arguments << QStringLiteral("/nologo") << QStringLiteral("/W3") << QStringLiteral("/I") << runtimeDir
                      << QStringLiteral("/Fe:") + executable << source << runtimeSources(compiler.target, runtimeDir);
            return arguments;
        }
        arguments << QStringLiteral("-std=c99") << QStringLiteral("-Wall") << QStringLiteral("-g") << messageOptions(f)
                  << QStringLiteral("-I") << runtimeDir << QStringLiteral("-o") << executable << source;
        arguments << runtimeSources(compiler.target, runtimeDir);
        // The library stands after the sources because a linker may resolve libraries in order and
        // pass over one that nothing has needed yet.
        if (compiler.target == Target::Posix)
            arguments << QStringLiteral("-lm"); // sqrt and the rest of math.h
        return withLanguage(arguments, compiler, environment);
    };
    ChildRequest request;
    request.program = compiler.program;
    request.arguments = argumentsFor(family);
    request.workingDirectory = folder;
    request.nullInput = true;
    // With forwarded channels only standard output is captured, so result.messages then lacks what
    // the compiler wrote to standard error.
    request.output = mode == QProcess::ForwardedChannels ? ChildRequest::Output::CaptureStdout : ChildRequest::Output::CaptureMerged;
    request.timeoutSeconds = timeoutSeconds;
    request.environment = environment.toStringList();
    ChildEnd end = runChild(request);
    // At most one retry. It also changes `family`, so the English pass below is skipped for a
    // compiler that gave text messages.
    if (family == Family::GccJson && refusedJson(end)) {
        // An older gcc, or clang under another name (its words are never
        // translated): their text messages.
        family = end.output.contains("clang") || end.output.contains("invalid value 'json'") ? Family::Clang : Family::Gcc;
        request.arguments = argumentsFor(family);
        end = runChild(request);
    }
    result.messages = decodeMessages(end.output);
    // Worth a second run only if the compiler ended by itself, its output may hold a JSON array,
    // and its language is not English already.
    if (family == Family::GccJson && end.kind == ChildEnd::Exited && end.output.contains('[') && !writesEnglish(environment)) {
        // The same messages in English, for the explanations: the structure
        // is the same in any language.
        ChildRequest english = request;
        const QProcessEnvironment inEnglish = englishEnvironment(environment);
        // Built afresh from compiler.arguments, since request.arguments already holds the language
        // variables of the first run. With -fsyntax-only nothing is linked and the executable from
        // the first run stays untouched.
        english.arguments = withLanguage(QStringList(compiler.arguments) << QStringLiteral("-std=c99") << QStringLiteral("-Wall")
                                                                         << QStringLiteral("-fsyntax-only") << messageOptions(family)
                                                                         << QStringLiteral("-I") << runtimeDir << source,
                                         compiler, inEnglish);
        english.output = ChildRequest::Output::CaptureMerged;
        english.environment = inEnglish.toStringList();
        const ChildEnd again = runChild(english);
        // A failed English run leaves the field empty and does not change the result of the build.
        if (again.kind == ChildEnd::Exited)
            result.english = decodeMessages(again.output);
    }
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
        // Exit status 0 is not enough: the executable must also exist as a file. This is the one
        // place where `ok` becomes true.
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
