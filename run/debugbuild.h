// A pseudo-code program built from its #line-mapped copy: to run it, or, with
// debug information and no optimisation, to step through it (gdb then stops
// on every pseudo-code line and sees every variable). The one way from a
// pseudo-code text to a program: the command line's run and build, the
// checker, the web server, the studio, trace and the debug adapter.
#pragma once

#include "compiler.h"
#include "compilermessages.h"

namespace quendorak::run {

struct DebugBuild {
    bool ok = false;
    QString executable; // in `folder`
    CompilerReport report; // the compiler's messages, about the pseudo-code
    QString error;      // why there is no program, in one sentence
};

struct BuildOptions {
    // Debug information and no optimisation; a compiler for this machine only.
    bool debug = false;
    // The compiler stopped whole after this many seconds (0: no limit).
    int timeoutSeconds = 0;
    // When set (bwrap's path), the compiler runs inside bubblewrap: it sees
    // the system read-only and the build folder, no network, and is killed
    // from inside after `sandboxSeconds`, so that an #include cannot show
    // this machine's files. Not on Windows.
    QString bubblewrap;
    int sandboxSeconds = 60;
    // The program's name in the folder (".exe" added for Windows).
    QString programName = QStringLiteral("program");
};

// `pseudo` from the file named `sourceName` (the name the messages and gdb
// report), built into `folder` with `compiler`, its messages read back in
// the pupil's words.
DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const Compiler &compiler, const QString &folder,
                        const BuildOptions &options = {});
// The same with the compiler `asked` (else $CC, cc, gcc, clang).
DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder,
                        const BuildOptions &options = {});
// The same with debug information and no optimisation, for this machine.
DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder);

} // namespace quendorak::run
