// Reads a pseudo-code text as C with libclang, on the #line-mapped copy, so
// that every statement knows its pseudo-code lines and its own words.
#pragma once

#include "steps.h"

#include <vector>

namespace quendorak::flowchart {

struct Reading {
    std::vector<Function> functions; // in text order
    QString failure;                 // why nothing could be read, if so
};

Reading readProgram(const QString &pseudo, const QString &fileName);

} // namespace quendorak::flowchart
