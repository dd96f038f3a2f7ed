// Positions of the protocol: a zero-based line and a UTF-16 character on
// it, lines ended as the project's line index ends them (lineindex.h).
#pragma once

#include <QtGlobal>

namespace lsp {

struct Position {
    qsizetype line = 0, character = 0;
};

} // namespace lsp
