// A pseudo-code program built for stepping through: the #line-mapped copy
// compiled with debug information and no optimisation, so that gdb stops on
// every pseudo-code line and sees every variable.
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

// `pseudo` from the file named `sourceName` (the name gdb will report),
// built into `folder` with the compiler `asked` (else $CC, cc, gcc, clang).
DebugBuild buildForDebugging(const QString &pseudo, const QString &sourceName, const QString &asked, const QString &folder);

} // namespace quendorak::run
