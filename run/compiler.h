// Which C compiler builds a program, and one build with it.
#pragma once

#include "runtime.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quendorak::run {

struct Compiler {
    QString program;       // the executable, found on PATH if need be
    QStringList arguments; // the words that came with it, as in CC="ccache gcc"
    bool msvc = false;     // cl's options instead of gcc's and clang's
    Target target = Target::Posix;
    // For a program that starts the compiler with an empty environment (a
    // sandbox): where in `arguments` its words that set a variable go
    // ("--setenv NAME VALUE"), so that the compiler still speaks the
    // language asked for; -1 when the environment reaches the compiler.
    qsizetype environmentAt = -1;
};

struct CompilerChoice {
    Compiler compiler;
    QString error; // empty when one was found
};

// `asked` (the --cc option) if given, else $CC, else the first of cc, gcc
// and clang (on Windows gcc, then cl) found on PATH.
CompilerChoice findCompiler(const QString &asked, const QProcessEnvironment &environment);

// The executable's name for a target: "prog" or "prog.exe".
QString executableName(const QString &base, Target target);

struct BuildResult {
    bool ok = false;
    QString messages; // the compiler's output, unless it went to the terminal
    QString error;    // why it failed, in one sentence
    // gcc's messages again in English (C locale, syntax only) when the first
    // ones are in another language: what the explanations recognise.
    QString english;
    QString source;   // the C file that was compiled
    int interruptedBy = 0; // the signal this process received meanwhile (see Interruptions)
};

// Writes `c` and the runtime into `folder` and compiles them into
// `executable` with "-std=c99 -Wall", debug information and the runtime on
// the include path; gcc 10 or later gives its messages as JSON. With `mode`
// ForwardedChannels the compiler writes to this process's own standard
// error. The compiler runs in a process group of its own, stopped whole
// after `timeoutSeconds` (0: no limit).
BuildResult compile(const Compiler &compiler, const QString &c, const QString &folder, const QString &executable,
                    QProcess::ProcessChannelMode mode, int timeoutSeconds = 0);

} // namespace quendorak::run
