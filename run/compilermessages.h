// The C compiler's messages about the pseudo-code, read back from its
// output (gcc's JSON, clang's and cl's text): at the pseudo-code's own line
// and column, with the C words the conversion wrote shown as the
// pseudo-code words they came from, and for the mistakes beginners meet
// most, one sentence in the pupil's language.
#pragma once

#include <QList>
#include <QString>

namespace quendorak::run {

struct BuildResult;
struct MappedSource;

struct CompilerMessage {
    qsizetype line = 0, column = 0; // 1-based; column 0 when not given
    QString severity;               // "error", "warning" or "note"
    QString text;                   // the compiler's own words, in its language
    QString explanation;            // one sentence for the pupil, or empty
};

struct CompilerReport {
    QList<CompilerMessage> messages; // about the pseudo-code, in order
    QString text;                    // all of it as printed: messages, their line and a caret, the rest
};

// Reads what the compiler said while building `source`.
CompilerReport readCompilerOutput(const BuildResult &build, const MappedSource &source);

// "error: TEXT", with the severity in the user's language and the
// explanation after it: one message as a list shows it.
QString describe(const CompilerMessage &message);

} // namespace quendorak::run
