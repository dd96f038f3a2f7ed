// The compiler's messages as read from its output, before they are mapped
// to the pseudo-code and explained: shared by the steps of the reading.
#pragma once

#include "columnmap.h"
#include "compilermessages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quendorak::run {

struct MappedSource;

struct CPlace {
    QString file;
    qsizetype line = 0, column = 0; // the compiler's: bytes of the C line, 1-based
};

struct RawMessage {
    CPlace at, end;          // where; `end` is the last character when known
    CPlace argument, argumentEnd; // gcc's labelled second place (a call's argument)
    QString severity;       // "error", "warning", "note"
    QString text;           // as the compiler wrote it
    QString key;            // English text (gcc, clang) or error code (cl)
    QString option;         // the warning option, "-Wformat=", when given
    bool child = false;     // a note that belongs to the message before it
};

struct RawOutput {
    QList<RawMessage> messages;
    QStringList otherLines; // the linker's and anything else, in order
};

// gcc's JSON (with the linker's lines around it), or the text forms;
// `english`, when not empty, is the same build's messages in English.
RawOutput parseCompilerOutput(const QString &output, const QString &english, const QString &sourceName);

// The spans between quotes of a message, in any of the compilers' quote
// styles ('x', ‘x’, « x »): start and length of each span's text.
QList<QPair<qsizetype, qsizetype>> quotedSpans(const QString &text);

// A place in the pseudo-code: 1-based line and column (code units).
struct PseudoPlace {
    qsizetype line = 0, column = 0;
    bool valid() const { return line > 0; }
};

// The compiler's place mapped back to the pseudo-code, when it names it.
PseudoPlace toPseudo(const CPlace &place, const MappedSource &source);

// The compiler's message with the conversion's C words shown as the
// pseudo-code words they came from.
QString inPupilWords(const QString &text, const MappedSource &source);

// The pseudo-code word for a C name, type or format ("printf" gives
// "GAffiche", "int *" gives "GEntier *"), or the C itself.
QString pupilWord(const QString &cName);

struct Explained {
    QString text;               // empty: nothing to add
    PseudoPlace moved;          // where the message belongs instead, if valid
    QString unknownName;        // an unknown function named like a keyword
};

// The explanation of one message, from the table of common mistakes.
Explained explain(const RawMessage &message, const PseudoPlace &at, const MappedSource &source);

// The link failure caused by unknown names, said once.
QString unknownNamesSentence(const QStringList &names);

// The link error of a text with no main program (an empty file, a
// forgotten frame), in pseudo-code terms.
QString noMainProgramSentence();

} // namespace quendorak::run
