// A pseudo-code program built from its #line-mapped copy: to run it, or, with
// debug information and no optimisation, to step through it (gdb then stops
// on every pseudo-code line and sees every variable).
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

// `pseudo` from the file named `sourceName` (the name the messages and gdb
// report), built into `folder` with the compiler `asked` (else $CC, cc, gcc,
// clang), its messages read back in the pupil's words.
DebugBuild buildProgram(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder);
// The same with debug information and no optimisation, for this machine.
DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder);

} // namespace quendorak::run
