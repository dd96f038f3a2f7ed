// The one pass over a text that finds what every check looks for.
#pragma once

#include "findings.h"

#include <QStringView>

#include <array>
#include <vector>

namespace quendorak {

using Enabled = std::array<bool, checkCodes.size()>;

struct ScanResult {
    std::vector<Finding> findings; // at least the first `keep` enabled ones, unordered
    qsizetype total = 0;           // every enabled finding
};

// Findings past the first `keep` are counted, not kept. Skipping passes over
// the code no check needs; without it every token is looked at, with the
// same findings (the tests compare the two).
ScanResult scan(QStringView text, const Enabled &enabled, qsizetype keep, bool skipping = true);

// The bracketed word at `open` (a "[") as the spelling checks see it: its
// closing bracket, or -1 when it is no word-like bracketed text.
qsizetype bracketedWordEnd(QStringView text, qsizetype open);
// Lower-cased, spaces left out: how a typed word is compared.
std::string typedForm(QStringView word);

} // namespace quendorak
