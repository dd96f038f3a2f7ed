// The table of the mistakes beginners meet most, and the helpers that put
// them in pseudo-code terms.
#pragma once

#include "rules.h"

#include <QString>

namespace quendorak::run {

struct MappedSource;

enum class Mistake {
    MissingSemicolon, // the ';' at the end of the line before
    Undeclared,       // a name never declared
    UndeclaredNear,   //   ... close to one that is
    UnknownKeyword,   // a function named like a keyword, one letter off
    MissingAddress,   // a reading call given a variable, not its address
    FormatMismatch,   // a format marker for another type than its value's
    UnknownNames,     // the link that fails because of the above, said once
    NoMainProgram,    // the link that fails for want of a main program
};

struct Case {
    Mistake mistake;
    const char *english; // pattern of the English message (gcc, clang, cl), or null
    const char *option;  // the warning option that marks it (gcc's JSON, clang), or null
    const char *msvc;    // cl's code, or null
    const char *sentence; // translated in context "CompilerMessages"
};

// The table, for the tests.
const Case *caseTable(qsizetype *size);

struct Declared {
    QString name; // empty: none close enough
    qsizetype line = 0;
};

// The declared name of the program closest to `name`, within the edits its
// length allows.
Declared closestDeclared(const QString &name, const MappedSource &source);

// The keyword that `name` (the keyword marker and a word) misspells, within
// one edit (two for words of seven letters or more).
const Rule *closestKeyword(const QString &name);

// The format marker for a value of C type `type` ("double" gives
// "[%double]"), or empty.
QString markerFor(const QString &type);

// Where a // comment starts in a line, outside string and character
// literals; -1 if none.
qsizetype commentStart(const QString &line);

} // namespace quendorak::run
