// What the engine knows of the rule table at compile time: which characters
// can be inside a match, and the islands whose result is one replacement.
#pragma once

#include "ruletexts.h"
#include "rules.h"
#include "simd.h"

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
// patterns a slot of its own, so a lookup reads one slot, which holds all
// the sweep needs (a rule of zero length marks an empty slot).
struct Slot {
    std::uint16_t patternAt = 0;       // in ruleTexts<char16_t>.chars
    std::uint16_t replacementSize = 0;
    std::uint8_t rule = 0;
    std::uint8_t patternSize = 0;
};

struct Table {
    std::array<Slot, slots> slot {};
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
            std::array<Slot, slots> filled {};
            bool separate = true;
            for (std::size_t j = 0; separate && j < rules.size(); ++j) {
                if (!isKnown[j])
                    continue;
                Slot &at = filled[slotOf(keyOfRule(j), candidate)];
                separate = at.patternSize == 0;
                at = {std::uint16_t(ruleTexts<char16_t>.pattern[j].at), std::uint16_t(replacementText(j).size()),
                      std::uint8_t(j), std::uint8_t(patternText(j).size())};
            }
            if (separate) {
                slot = filled;
                seed = candidate;
            }
        }
    }
};
static_assert(rules.size() <= 256 && longestPattern < 256 && sizeof(ruleTexts<char16_t>.chars) / 2 < 65536,
              "a slot's fields hold every rule");
inline constexpr Table table {};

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

#ifdef QUENDORAK_SSE2
// The same, 24 code units read from each side (the table has the room; the
// caller checks the text has), the first `m` compared: no branch at all.
constexpr std::size_t wideUnits = 24;
static_assert(longestPattern <= wideUnits && RuleTexts<char16_t>::slack >= wideUnits, "24 units cover every pattern");
inline bool sameUnitsWide(const char16_t *a, const char16_t *b, std::size_t m)
{
    const auto equal = [&](std::size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + at));
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y))));
    };
    const std::uint64_t same = equal(0) | equal(8) << 16 | equal(16) << 32;
    const std::uint64_t wanted = (std::uint64_t(1) << (2 * m)) - 1;
    return (same & wanted) == wanted;
}
#endif

} // namespace whole

// The slot of the rule whose whole pattern the island `s[0..m)` is, when its
// result is known; else null. `readable` units may be read from `s`.
inline const whole::Slot *wholePattern(const char16_t *s, std::size_t m, std::size_t readable)
{
    if (m < whole::shortestPattern || m > whole::longestPattern)
        return nullptr;
    const std::uint64_t key = whole::keyOf(m, s[1], s[2], s[m - 2], s[m - 1]);
    const whole::Slot &slot = whole::table.slot[whole::slotOf(key, whole::table.seed)];
    if (slot.patternSize != m)
        return nullptr;
    const char16_t *pattern = ruleTexts<char16_t>.chars + slot.patternAt;
#ifdef QUENDORAK_SSE2
    if (readable >= whole::wideUnits)
        return whole::sameUnitsWide(pattern, s, m) ? &slot : nullptr;
#else
    (void)readable;
#endif
    return whole::sameUnits(pattern, s, m) ? &slot : nullptr;
}

} // namespace quendorak
