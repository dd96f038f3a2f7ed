// What the engine knows of the rule table's characters at compile time:
// which can be inside a match, which start one, and how long patterns are.
#pragma once

#include "rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quendorak {

// The ASCII characters that appear in some pattern, and those that start one.
struct Alphabet {
    std::array<bool, 128> inPattern {};
    std::array<bool, 128> startsPattern {};
    constexpr Alphabet()
    {
        for (const Rule &r : rules) {
            const char first = r.kind == RuleKind::Keyword ? keywordMarker : r.word[0];
            startsPattern[std::size_t(first)] = true;
            inPattern[std::size_t(first)] = true;
            for (char c : r.word)
                inPattern[std::size_t(c)] = true;
        }
    }
};
inline constexpr Alphabet alphabet {};

inline bool inPattern(char16_t c)
{
    return c < 128 && alphabet.inPattern[c];
}

namespace whole {

constexpr std::size_t shortestPattern = [] {
    std::size_t shortest = 1000;
    for (const Rule &r : rules)
        shortest = std::min(shortest, patternLength(r));
    return shortest;
}();
constexpr std::size_t longestPattern = [] {
    std::size_t longest = 0;
    for (const Rule &r : rules)
        longest = std::max(longest, patternLength(r));
    return longest;
}();
// The comparison below reads four code units at a time.
static_assert(shortestPattern >= 4, "every pattern has at least four characters");

// Equal code units, 4 <= `m` <= longestPattern: compared four at a time at
// offsets fixed at compile time, the later ones pulled back to end at `m`,
// with no branch on the length.
inline bool sameUnits(const char16_t *a, const char16_t *b, std::size_t m)
{
    constexpr std::size_t rounds = (longestPattern + 3) / 4;
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < rounds; ++k) {
        const std::size_t at = std::min(4 * k, m - 4);
        std::uint64_t x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        differ |= x ^ y;
    }
    return differ == 0;
}

} // namespace whole

} // namespace quendorak
