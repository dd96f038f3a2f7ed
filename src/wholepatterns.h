// What the engine knows of the rule table at compile time: which characters
// can be inside a match, and the islands whose result is one replacement.
#pragma once

#include "ruletexts.h"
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

// Whether rule `i`'s pattern occurs in `text`.
constexpr bool occursIn(std::size_t i, std::string_view text)
{
    const Rule &r = rules[i];
    const std::size_t m = patternLength(r);
    for (std::size_t at = 0; at + m <= text.size(); ++at) {
        std::size_t k = at;
        if (r.kind == RuleKind::Keyword && text[k++] != keywordMarker)
            continue;
        bool same = true;
        for (std::size_t j = 0; same && j < r.word.size(); ++j)
            same = text[k + j] == r.word[j];
        if (same)
            return true;
    }
    return false;
}

constexpr std::string_view patternOf(std::size_t i, char *buffer)
{
    std::size_t n = 0;
    if (rules[i].kind == RuleKind::Keyword)
        buffer[n++] = keywordMarker;
    for (char c : rules[i].word)
        buffer[n++] = c;
    return {buffer, n};
}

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

// A word's slot in the table, from its length and two of its characters:
// enough to tell the patterns apart, and the same cost for any length.
constexpr std::size_t slots = 256;
constexpr std::size_t slotOf(std::size_t m, char16_t second, char16_t last)
{
    return ((m * 0x9E37u) ^ (std::size_t(second) * 0x85EBu) ^ (std::size_t(last) * 0xC2B3u)) % slots;
}

// The rules whose pattern alone is an island with a known result: no earlier
// pattern occurs inside the pattern, and no later one inside its
// replacement. Such an island becomes its rule's replacement, with no search.
// Open addressing; a slot holds its rule plus one, or zero.
struct Table {
    std::array<std::uint8_t, slots> rulePlusOne {};
    constexpr Table()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            char buffer[64] {};
            const std::string_view pattern = patternOf(j, buffer);
            bool known = true;
            for (std::size_t i = 0; known && i < j; ++i)
                known = !occursIn(i, pattern);
            for (std::size_t k = j + 1; known && k < rules.size(); ++k)
                known = !occursIn(k, rules[j].replacement);
            if (!known)
                continue;
            std::size_t slot = slotOf(pattern.size(), char16_t(pattern[1]), char16_t(pattern.back()));
            while (rulePlusOne[slot] != 0)
                slot = (slot + 1) % slots;
            rulePlusOne[slot] = std::uint8_t(j + 1);
        }
    }
};
static_assert(rules.size() < 255 && rules.size() * 2 < slots, "the table keeps half its slots free");
inline constexpr Table table {};

// Equal code units, `m` >= 4, compared four at a time; the last four overlap.
inline bool sameUnits(const char16_t *a, const char16_t *b, std::size_t m)
{
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 4 < m; i += 4) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    std::memcpy(&x, a + m - 4, 8);
    std::memcpy(&y, b + m - 4, 8);
    return x == y;
}

} // namespace whole

// The rule whose whole pattern the island `s[0..m)` is, when its result is
// known; else -1.
inline int wholePattern(const char16_t *s, std::size_t m)
{
    if (m < whole::shortestPattern || m > whole::longestPattern)
        return -1;
    for (std::size_t slot = whole::slotOf(m, s[1], s[m - 1]);; slot = (slot + 1) % whole::slots) {
        const std::size_t rule = whole::table.rulePlusOne[slot];
        if (rule == 0)
            return -1;
        const std::u16string_view pattern = patternText(rule - 1);
        if (pattern.size() == m && whole::sameUnits(pattern.data(), s, m))
            return int(rule - 1);
    }
}

} // namespace quendorak
