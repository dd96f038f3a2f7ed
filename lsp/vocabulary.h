// The rule table as the editor features see it: where keywords and markers
// stand in a text, and what to say about each.
#pragma once

#include "rules.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace lsp {

struct Occurrence {
    const quendorak::Rule *rule = nullptr;
    qsizetype at = 0, length = 0;
};

// The keyword or marker whose pattern covers `offset`, the longest if
// several do.
std::optional<Occurrence> occurrenceAt(QStringView text, qsizetype offset);
// Every pattern in the text, from left to right, none overlapping.
std::vector<Occurrence> occurrences(QStringView text);

// As written in pseudo-code: "GAffiche", "[si]".
QString patternText(const quendorak::Rule &rule);
// The C it becomes, in one line: "printf", or a description of the frame.
QString replacementText(const quendorak::Rule &rule);
// One line on its use, in the user's language.
QString useText(const quendorak::Rule &rule);

} // namespace lsp
