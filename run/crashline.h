// The pseudo-code line where a program stopped on a fault, from the call
// stack its crash guard wrote (runtime/posix/crash.c) and the program's own
// debug information, read with addr2line.
#pragma once

#include <QString>

namespace quendorak::run {

// The environment variable that tells the crash guard where to write.
inline QString crashReportVariable()
{
    return QStringLiteral("QUENDORAK_CRASH_REPORT");
}

// The line of `sourceName` in the innermost frame of `executable` that has
// one (a crash inside a C library call names the line that called it); 0
// when the report or addr2line gives none.
qsizetype crashLine(const QString &report, const QString &executable, const QString &sourceName);

} // namespace quendorak::run
