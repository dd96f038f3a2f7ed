// The rule at a pattern start, decided with no branch on how the text
// differs from a pattern: a text full of near-misses, or of words that only
// begin like one, costs no mispredicted branch per start, only the one test
// of the result.
#pragma once

#include "overlaps.h"

#include <cstdint>
#include <cstring>

namespace quendorak {
namespace matching {

// The rule whose pattern begins at `s[0]`, or noRule, as overlaps::ruleAt
// finds it; `readable` units may be read from `s`. Where a whole pattern
// can be read, the key's slot and its first rule's tail are both compared
// before the one test of both: which way it goes depends on whether a rule
// matches, not on where a near-miss differs. Only a start whose four units
// begin a slot holding more than one rule, the first not matching, is
// looked up in full.
inline std::size_t ruleAt(const char16_t *s, std::size_t readable)
{
    using namespace overlaps;
    if (readable < prefixUnits + tailUnits)
        return overlaps::ruleAt(s, readable);
    std::uint64_t key;
    std::memcpy(&key, s, sizeof key);
    const std::size_t at = slotOf(key, starts.seed);
    const Starts::Slot &slot = starts.slot[at];
    const std::uint64_t keyDifference = slot.key ^ key;
    if ((keyDifference | overlaps::tailDifference(firstTails.tail[at], s)) == 0)
        return slot.rule[0];
    if ((keyDifference | std::uint64_t(slot.count <= 1)) == 0)
        return overlaps::ruleAt(s, readable);
    return noRule;
}

} // namespace matching
} // namespace quendorak
