// The C copy that is compiled to run a program: the conversion, with #line
// directives so that the compiler's messages name the pseudo-code's lines.
#pragma once

#include "columnmap.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quendorak::run {

struct MappedSource {
    QString c;            // the text to compile
    bool mapped = false;  // false when the lines could not be matched
    QString sourceName;   // the name the #line directives give
    // Per pseudo-code line, when mapped: its text and the columns of its C.
    QStringList pseudoLines;
    std::vector<ColumnMap> columns;
};

// The conversion of `pseudo`, its lines numbered as in the pseudo-code file
// named `sourceName`. With `withRuntime`, the console header is put on top
// when the conversion did not bring it, so that every console call builds.
MappedSource mappedSource(const QString &pseudo, const QString &sourceName, bool withRuntime);

} // namespace quendorak::run
