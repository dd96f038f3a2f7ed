// The C compiler's messages about the pseudo-code, read back from its
// output: thanks to the #line directives they name the pseudo-code's lines.
#pragma once

#include <QList>
#include <QString>

namespace quendorak::run {

struct CompilerMessage {
    qsizetype line = 0, column = 0; // 1-based; column 0 when not given
    QString severity;               // "error", "warning" or "note"
    QString text;
};

// The messages of gcc, clang and cl in `output` that are about `sourceName`,
// in order.
QList<CompilerMessage> compilerMessages(const QString &output, const QString &sourceName);

} // namespace quendorak::run
