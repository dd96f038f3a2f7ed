// Where the rules can meet, worked out from the rule table at compile time:
// which pattern starts at a place, which rules stand alone wherever they
// occur, and which later rules a replacement can help make.
#pragma once

#include "ruletexts.h"
#include "rules.h"
#include "simd.h"
#include "wholepatterns.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quendorak {
namespace overlaps {

// A set of rules, a bit each by index.
using RuleMask = std::uint64_t;
static_assert(rules.size() <= 64, "a set of rules fits in 64 bits");

// Whether `a`, placed anywhere so that it shares at least one position with
// `b`, agrees with `b` on every shared position. `atStart` counts the
// placement where both begin together.
constexpr bool meet(std::u16string_view a, std::u16string_view b, bool atStart)
{
    const long na = long(a.size()), nb = long(b.size());
    for (long d = 1 - na; d < nb; ++d) {
        if (d == 0 && !atStart)
            continue;
        bool same = true;
        for (long t = d > 0 ? d : 0; same && t < nb && t < d + na; ++t)
            same = b[std::size_t(t)] == a[std::size_t(t - d)];
        if (same)
            return true;
    }
    return false;
}

constexpr bool prefixOf(std::u16string_view a, std::u16string_view b)
{
    return a.size() <= b.size() && b.substr(0, a.size()) == a;
}

// At most one pattern matches at any place.
constexpr bool prefixFree()
{
    for (std::size_t i = 0; i < rules.size(); ++i)
        for (std::size_t j = 0; j < rules.size(); ++j)
            if (i != j && prefixOf(patternText(i), patternText(j)))
                return false;
    return true;
}
static_assert(prefixFree(), "no pattern begins another");

// A rule stands alone when every occurrence of its pattern in the text as
// given becomes its replacement and nothing else ever touches it: no earlier
// pattern can share a character with it, it cannot overlap itself, and no
// later pattern can share a character with its replacement. The text on
// each side of such an occurrence then goes through the rules on its own.
struct Table {
    std::array<bool, rules.size()> alone {};
    // The later rules whose pattern can share characters with rule i's
    // replacement: the only ones its match can newly make.
    std::array<RuleMask, rules.size()> made {};

    constexpr Table()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            bool free = !meet(patternText(j), patternText(j), false);
            for (std::size_t i = 0; i < j; ++i)
                free = free && !meet(patternText(i), patternText(j), true);
            for (std::size_t k = j + 1; k < rules.size(); ++k) {
                if (meet(patternText(k), replacementText(j), true)) {
                    made[j] |= RuleMask(1) << k;
                    free = false;
                }
            }
            alone[j] = free;
        }
    }
};
inline constexpr Table table {};

// The patterns by their first four code units: a perfect hash whose slot
// holds those four units and the few rules that begin with them.
constexpr std::size_t prefixUnits = 4, candidatesPerSlot = 4;
constexpr unsigned slotBits = 8;

constexpr std::uint64_t prefixKey(std::u16string_view p)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < prefixUnits; ++i)
        key |= std::uint64_t(p[i]) << (16 * i);
    return key;
}

constexpr std::size_t slotOf(std::uint64_t key, std::uint64_t seed)
{
    return std::size_t((key * seed) >> (64 - slotBits));
}

struct Starts {
    struct Slot {
        std::uint64_t key = 0;
        std::uint8_t count = 0;
        std::uint8_t rule[candidatesPerSlot] {};
    };
    std::array<Slot, std::size_t(1) << slotBits> slot {};
    std::uint64_t seed = 0;

    constexpr Starts()
    {
        for (std::uint64_t attempt = 1; seed == 0; ++attempt) {
            if (attempt > 100000)
                throw "no multiplier separates the prefixes";
            const std::uint64_t candidate = 0xD6E8FEB86659FD93ull * (2 * attempt + 1);
            std::array<Slot, std::size_t(1) << slotBits> filled {};
            bool separate = true;
            for (std::size_t j = 0; separate && j < rules.size(); ++j) {
                const std::uint64_t key = prefixKey(patternText(j));
                Slot &at = filled[slotOf(key, candidate)];
                if (at.count == 0)
                    at.key = key;
                separate = at.key == key && at.count < candidatesPerSlot;
                if (separate)
                    at.rule[at.count++] = std::uint8_t(j);
            }
            if (separate) {
                slot = filled;
                seed = candidate;
            }
        }
    }
};
inline constexpr Starts starts {};

constexpr std::size_t noRule = std::size_t(-1);

// Each pattern past its first four units, the units a lookup by key has
// not compared, with the bits of a vector comparison they take: the rest of
// a match is one or two comparisons against this table, with no branch on
// the pattern's length.
constexpr std::size_t tailUnits = 24;
static_assert(whole::longestPattern <= prefixUnits + tailUnits, "the tails hold every pattern");
struct Tails {
    struct alignas(64) Tail {
        char16_t units[tailUnits] {};
        std::uint64_t wanted = 0; // two bits a unit, as _mm_movemask_epi8 gives them
        std::uint8_t size = 0;    // the whole pattern's
    };
    std::array<Tail, rules.size()> tail {};
    constexpr Tails()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            const std::u16string_view p = patternText(j);
            for (std::size_t t = prefixUnits; t < p.size(); ++t)
                tail[j].units[t - prefixUnits] = p[t];
            const std::size_t bits = 2 * (p.size() - prefixUnits);
            tail[j].wanted = bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
            tail[j].size = std::uint8_t(p.size());
        }
    }
};
inline constexpr Tails tails {};

// The tail of each slot's first rule, by slot: the lookup reads it at an
// address that does not wait for the slot's own load.
struct FirstTails {
    std::array<Tails::Tail, std::size_t(1) << slotBits> tail {};
    constexpr FirstTails()
    {
        for (std::size_t i = 0; i < tail.size(); ++i)
            if (starts.slot[i].count != 0)
                tail[i] = tails.tail[starts.slot[i].rule[0]];
    }
};
inline constexpr FirstTails firstTails {};

// Where the text at `s`, from which prefixUnits + tailUnits units may be
// read, differs from `tail` after its first four units: 0 when it goes on
// as `tail` does. The one branch is on the pattern being longer than twenty
// units, which one is.
inline std::uint64_t tailDifference(const Tails::Tail &tail, const char16_t *s)
{
#ifdef QUENDORAK_SSE2
    const auto equal = [&](std::size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tail.units + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + prefixUnits + at));
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y))));
    };
    std::uint64_t same = equal(0) | equal(8) << 16;
    if ((tail.wanted >> 32) != 0) // longer than twenty units: one pattern
        same |= equal(16) << 32;
    return (same & tail.wanted) ^ tail.wanted;
#else
    for (std::size_t t = prefixUnits; t < tail.size; ++t)
        if (s[t] != tail.units[t - prefixUnits])
            return 1;
    return 0;
#endif
}

inline bool tailAt(const Tails::Tail &tail, const char16_t *s)
{
    return tailDifference(tail, s) == 0;
}

// The rule whose pattern begins at `s[0]`, or noRule; `readable` units may
// be read from `s`. Island characters are ASCII, so four of them make the
// key exactly, and the lookup compares them.
inline std::size_t ruleAt(const char16_t *s, std::size_t readable)
{
    if (readable < prefixUnits)
        return noRule;
    std::uint64_t key;
    std::memcpy(&key, s, sizeof key);
    const std::size_t at = slotOf(key, starts.seed);
    const Starts::Slot &slot = starts.slot[at];
    if (slot.key != key)
        return noRule;
    const bool wide = readable >= prefixUnits + tailUnits;
    if (wide && tailAt(firstTails.tail[at], s))
        return slot.rule[0];
    for (std::size_t c = wide ? 1 : 0; c < slot.count; ++c) {
        const std::size_t rule = slot.rule[c];
        const Tails::Tail &tail = tails.tail[rule];
        if (wide ? tailAt(tail, s) : tail.size <= readable && whole::sameUnits(patternText(rule).data(), s, tail.size))
            return rule;
    }
    return noRule;
}

constexpr std::size_t longest = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < rules.size(); ++i)
        n = patternText(i).size() > n ? patternText(i).size() : n;
    return n;
}();
// How far from a replacement a pattern it helps make can reach.
constexpr std::size_t reach = longest - 1;

// The places where a later pattern can share characters with a rule's
// replacement: the later rule, and where its pattern would begin, counted
// from the replacement's start (negative: before it).
struct Meeting {
    std::uint8_t rule = 0;
    std::int8_t offset = 0;
};
constexpr std::size_t meetingsPerRule = 16;
struct Meetings {
    std::array<std::array<Meeting, meetingsPerRule>, rules.size()> at {};
    std::array<std::uint8_t, rules.size()> count {};
    constexpr Meetings()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            const std::u16string_view r = replacementText(j);
            for (std::size_t k = j + 1; k < rules.size(); ++k) {
                const std::u16string_view p = patternText(k);
                for (long d = 1 - long(p.size()); d < long(r.size()); ++d) {
                    bool same = true;
                    for (long t = d > 0 ? d : 0; same && t < long(r.size()) && t < d + long(p.size()); ++t)
                        same = r[std::size_t(t)] == p[std::size_t(t - d)];
                    if (!same)
                        continue;
                    if (count[j] == meetingsPerRule)
                        throw "too many places where patterns meet a replacement";
                    at[j][count[j]++] = {std::uint8_t(k), std::int8_t(d)};
                }
            }
        }
    }
};
inline constexpr Meetings meetings {};

// The most characters before an occurrence that a pattern its replacement
// helps make can reach.
constexpr std::size_t before = [] {
    long most = 0;
    for (std::size_t j = 0; j < rules.size(); ++j)
        for (std::size_t i = 0; i < meetings.count[j]; ++i)
            most = -long(meetings.at[j][i].offset) > most ? -long(meetings.at[j][i].offset) : most;
    return std::size_t(most);
}();

// No pattern of a rule that can meet its surroundings holds a character
// that starts a pattern past its first: no occurrence starts inside one.
constexpr bool noStartInside()
{
    for (std::size_t j = 0; j < rules.size(); ++j) {
        if (table.alone[j])
            continue;
        const std::u16string_view p = patternText(j);
        for (std::size_t t = 1; t < p.size(); ++t)
            if (p[t] == u'G' || p[t] == u'[')
                return false;
    }
    return true;
}
static_assert(noStartInside(), "no pattern start inside the pattern of a rule that can meet its surroundings");

} // namespace overlaps
} // namespace quendorak
