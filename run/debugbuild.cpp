#include "debugbuild.h"

#include "linemap.h"
#include "runtext.h"

#include <QDir>

namespace quendorak::run {

namespace {

DebugBuild build(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder, bool debug)
{
    DebugBuild result;
    CompilerChoice choice = findCompiler(asked, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty()) {
        result.error = choice.error;
        return result;
    }
    if (debug && choice.compiler.target != Target::Posix) {
        result.error = RunText::tr("%1 makes Windows programs, which do not run here").arg(choice.compiler.program);
        return result;
    }
    // Debug information, and every line where it stands.
    if (debug)
        choice.compiler.arguments << QStringLiteral("-g") << QStringLiteral("-O0");
    result.executable = QDir(folder).filePath(executableName(QStringLiteral("program"), choice.compiler.target));
    const MappedSource source = mappedSource(pseudo, sourceName, true);
    const BuildResult built = compile(choice.compiler, source.c, folder, result.executable, QProcess::MergedChannels);
    result.ok = built.ok;
    result.report = readCompilerOutput(built, source);
    result.error = built.error;
    return result;
}

} // namespace

DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder)
{
    return build(pseudo, sourceName, asked, folder, false);
}

DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder)
{
    return build(pseudo, sourceName, asked, folder, true);
}

} // namespace quendorak::run
