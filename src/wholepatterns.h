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

// What the table looks a word up by: its length and four of its characters,
// the same cost for any length. Island characters are ASCII.
constexpr std::uint64_t keyOf(std::size_t m, char16_t second, char16_t third, char16_t beforeLast, char16_t last)
{
    return std::uint64_t(m) | std::uint64_t(second) << 8 | std::uint64_t(third) << 16 | std::uint64_t(beforeLast) << 24
        | std::uint64_t(last) << 32;
}

constexpr unsigned slotBits = 9;
constexpr std::size_t slots = std::size_t(1) << slotBits;
constexpr std::size_t slotOf(std::uint64_t key, std::uint64_t seed)
{
    return std::size_t((key * seed) >> (64 - slotBits));
}

// The rules whose pattern alone is an island with a known result: no earlier
// pattern occurs inside the pattern, and no later one inside its
// replacement. Such an island becomes its rule's replacement, with no search.
// A perfect hash: the multiplier is the first that gives each of these
// patterns a slot of its own, so a lookup reads one slot. A slot holds its
// rule plus one, or zero.
struct Table {
    std::array<std::uint8_t, slots> rulePlusOne {};
    std::uint64_t seed = 0;

    static constexpr bool known(std::size_t j)
    {
        char buffer[64] {};
        const std::string_view pattern = patternOf(j, buffer);
        for (std::size_t i = 0; i < j; ++i)
            if (occursIn(i, pattern))
                return false;
        for (std::size_t k = j + 1; k < rules.size(); ++k)
            if (occursIn(k, rules[j].replacement))
                return false;
        return true;
    }

    static constexpr std::uint64_t keyOfRule(std::size_t j)
    {
        const std::u16string_view p = patternText(j);
        return keyOf(p.size(), p[1], p[2], p[p.size() - 2], p.back());
    }

    constexpr Table()
    {
        std::array<bool, rules.size()> isKnown {};
        for (std::size_t j = 0; j < rules.size(); ++j)
            isKnown[j] = known(j);
        for (std::uint64_t attempt = 1; seed == 0; ++attempt) {
            if (attempt > 100000)
                throw "no multiplier separates the patterns";
            const std::uint64_t candidate = 0x9E3779B97F4A7C15ull * (2 * attempt + 1);
            std::array<std::uint8_t, slots> filled {};
            bool separate = true;
            for (std::size_t j = 0; separate && j < rules.size(); ++j) {
                if (!isKnown[j])
                    continue;
                std::uint8_t &slot = filled[slotOf(keyOfRule(j), candidate)];
                separate = slot == 0;
                slot = std::uint8_t(j + 1);
            }
            if (separate) {
                rulePlusOne = filled;
                seed = candidate;
            }
        }
    }
};
static_assert(rules.size() < 255, "a slot holds a rule's index plus one in a byte");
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
    const std::uint64_t key = whole::keyOf(m, s[1], s[2], s[m - 2], s[m - 1]);
    const std::size_t rule = whole::table.rulePlusOne[whole::slotOf(key, whole::table.seed)];
    if (rule == 0)
        return -1;
    const std::u16string_view pattern = patternText(rule - 1);
    return pattern.size() == m && whole::sameUnits(pattern.data(), s, m) ? int(rule - 1) : -1;
}

} // namespace quendorak
