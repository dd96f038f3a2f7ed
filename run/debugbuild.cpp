#include "debugbuild.h"

#include "linemap.h"
#include "runtext.h"

#include <QDir>

namespace quendorak::run {

DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder)
{
    DebugBuild result;
    CompilerChoice choice = findCompiler(asked, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty()) {
        result.error = choice.error;
        return result;
    }
    if (choice.compiler.target != Target::Posix) {
        result.error = RunText::tr("%1 makes Windows programs, which do not run here").arg(choice.compiler.program);
        return result;
    }
    // Debug information, and every line where it stands.
    choice.compiler.arguments << QStringLiteral("-g") << QStringLiteral("-O0");
    result.executable = QDir(folder).filePath(QStringLiteral("program"));
    const MappedSource source = mappedSource(pseudo, sourceName, true);
    const BuildResult build = compile(choice.compiler, source.c, folder, result.executable, QProcess::MergedChannels);
    result.ok = build.ok;
    result.report = readCompilerOutput(build, source);
    result.error = build.error;
    return result;
}

} // namespace quendorak::run
