// Where the rules can meet, worked out from the rule table at compile time:
// which pattern starts at a place, which rules stand alone wherever they
// occur, and which later rules a replacement can help make.
#pragma once

#include "ruletexts.h"
#include "rules.h"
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

// Whether some pattern begins with the four units at `s`, of which
// `readable` may be read: most places where a pattern could start fail here.
inline bool mayStart(const char16_t *s, std::size_t readable)
{
    if (readable < prefixUnits)
        return false;
    std::uint64_t key;
    std::memcpy(&key, s, sizeof key);
    return starts.slot[slotOf(key, starts.seed)].key == key;
}

// The rule whose pattern begins at `s[0]` and ends by `s[room]`, or noRule;
// `readable` (>= room) units may be read from `s`. Island characters are
// ASCII, so four of them make the key exactly.
inline std::size_t ruleAt(const char16_t *s, std::size_t room, std::size_t readable)
{
    if (room < prefixUnits)
        return noRule;
    std::uint64_t key;
    std::memcpy(&key, s, sizeof key);
    const Starts::Slot &slot = starts.slot[slotOf(key, starts.seed)];
    if (slot.key != key)
        return noRule;
    for (std::size_t c = 0; c < slot.count; ++c) {
        const std::size_t rule = slot.rule[c];
        const std::u16string_view p = patternText(rule);
        if (p.size() > room)
            continue;
#ifdef QUENDORAK_SSE2
        if (readable >= whole::wideUnits ? whole::sameUnitsWide(p.data(), s, p.size()) : whole::sameUnits(p.data(), s, p.size()))
            return rule;
#else
        (void)readable;
        if (whole::sameUnits(p.data(), s, p.size()))
            return rule;
#endif
    }
    return noRule;
}

// The rules whose pattern occurs in `s[0..n)` as it stands.
inline RuleMask rulesIn(const char16_t *s, std::size_t n)
{
    RuleMask found = 0;
    for (std::size_t at = 0; at < n; ++at) {
        if (s[at] != u'G' && s[at] != u'[')
            continue;
        const std::size_t rule = ruleAt(s + at, n - at, n - at);
        if (rule != noRule)
            found |= RuleMask(1) << rule;
    }
    return found;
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

// Whether replacing the occurrence of `rule` at s[x], in the piece
// s[from..to) where no other pattern occurs within `reach` of it, makes no
// later pattern: at each place where a later pattern could share characters
// with the replacement, its characters outside the replacement are compared
// with the text around the occurrence.
inline bool makesNothing(const char16_t *s, std::size_t from, std::size_t to, std::size_t x, std::size_t rule)
{
    const long r = long(replacementText(rule).size());
    const std::size_t end = x + patternText(rule).size(); // where the text after the replacement resumes
    for (std::size_t i = 0; i < meetings.count[rule]; ++i) {
        const Meeting &meeting = meetings.at[rule][i];
        const std::u16string_view p = patternText(meeting.rule);
        const long d = meeting.offset, last = d + long(p.size());
        if ((d < 0 && long(x - from) < -d) || (last > r && long(to - end) < last - r))
            continue; // the piece ends before the pattern would
        bool same = true;
        for (long t = d; same && t < 0; ++t)
            same = s[long(x) + t] == p[std::size_t(t - d)];
        for (long t = r > d ? r : d; same && t < last; ++t)
            same = s[long(end) + t - r] == p[std::size_t(t - d)];
        if (same)
            return false;
    }
    return true;
}

} // namespace overlaps
} // namespace quendorak
