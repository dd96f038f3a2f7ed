/*
 * Builds a program from pseudo-code by way of a C text that can be mapped back to it. The
 * overloads that take a compiler's name end in the first one, which adjusts a copy of the
 * compiler's command, compiles, and reads the messages back against the source. A refusal before
 * compiling leaves ok false with the reason in error; after compiling, the report is filled
 * whether or not the build succeeded.
 */
#include "debugbuild.h"

#include "containment.h"
#include "linemap.h"
#include "runtext.h"

#include <QDir>
#include <QFileInfo>

namespace quendorak::run {

DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const Compiler &chosen, const QString &folder,
                        const BuildOptions &options)
{
    DebugBuild result;
    if (options.debug && chosen.target != Target::Posix) {
        result.error = RunText::tr("%1 makes Windows programs, which do not run here").arg(chosen.program);
        return result;
    }
    Compiler compiler = chosen;
    // Debug information, and every line where it stands.
    if (options.debug)
        compiler.arguments << QStringLiteral("-g") << QStringLiteral("-O0");
#ifndef Q_OS_WIN
    if (!options.bubblewrap.isEmpty()) {
        // Inside the sandbox only the system is seen: the compiler by its real path.
        const QString real = QFileInfo(compiler.program).canonicalFilePath();
        // The compiler's command becomes bwrap's: the first word is the program, the rest its
        // arguments. If "--bind", "/b", "/b", "--" were left after takeFirst(), environmentAt
        // would be 3, the place of "--"; it has to be taken before the words below are appended,
        // while "--" is still last.
        QStringList words = sandboxPrefix(options.bubblewrap, folder);
        compiler.program = words.takeFirst();
        compiler.environmentAt = words.size() - 1; // before the "--" that ends bubblewrap's words
        words << QStringLiteral("/usr/bin/timeout") << QStringLiteral("-s") << QStringLiteral("KILL")
              << QString::number(options.sandboxSeconds) << real << compiler.arguments;
        compiler.arguments = words;
    }
#endif
    result.executable = QDir(folder).filePath(executableName(options.programName, chosen.target));
    const MappedSource source = mappedSource(pseudo, sourceName, true);
    const BuildResult built = compile(compiler, source.c, folder, result.executable, QProcess::MergedChannels, options.timeoutSeconds);
    result.ok = built.ok;
    result.report = readCompilerOutput(built, source);
    result.error = built.error;
    return result;
}

DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder,
                        const BuildOptions &options)
{
    // When no compiler is found, the choice's error becomes the build's and nothing is compiled.
    const CompilerChoice choice = findCompiler(asked, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty()) {
        DebugBuild result;
        result.error = choice.error;
        return result;
    }
    return buildProgram(pseudo, sourceName, choice.compiler, folder, options);
}

DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder)
{
    BuildOptions options;
    options.debug = true;
    return buildProgram(pseudo, sourceName, asked, folder, options);
}

} // namespace quendorak::run
