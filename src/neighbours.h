// The checks of an occurrence's surroundings: whether the characters next
// to it, or the text around it, can complete a later pattern with its
// replacement, read from the places the rule table says they could meet.
#pragma once

#include "overlaps.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quendorak {
namespace overlaps {

// What can stand just before and just after an occurrence of each rule
// for its replacement to help make a later pattern there: the character of
// that pattern next to the replacement, on either side, as two sets of
// ASCII characters. `within` marks a rule whose replacement could hold a
// later pattern whole (none does; the check below then always looks closer).
struct Neighbours {
    using Set = std::array<std::uint64_t, 2>;
    std::array<Set, rules.size()> before {}, after {};
    std::array<bool, rules.size()> within {};

    constexpr Neighbours()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            const long r = long(replacementText(j).size());
            for (std::size_t i = 0; i < meetings.count[j]; ++i) {
                const Meeting &m = meetings.at[j][i];
                const std::u16string_view p = patternText(m.rule);
                const long d = m.offset, last = d + long(p.size());
                if (d < 0)
                    add(before[j], p[std::size_t(-d - 1)]);
                if (last > r)
                    add(after[j], p[std::size_t(r - d)]);
                if (d >= 0 && last <= r)
                    within[j] = true;
            }
        }
    }
    static constexpr void add(Set &set, char16_t c)
    {
        if (c >= 127)
            throw "pattern characters are ASCII and printable";
        set[c >> 6] |= std::uint64_t(1) << (c & 63);
    }
};
inline constexpr Neighbours neighbours {};

// The same sets turned around: for each ASCII character, the rules whose
// occurrences it may stand just before or just after, as two masks (a rule
// whose replacement could hold a later pattern whole is in every `before`
// mask). Entry 127 stands for every unit past 126, entry 128 for no
// neighbour at all (the piece's end). An `after` mask also has `barrierBit`
// when its character is in no pattern, so that the one load says as well
// whether the occurrence's island ends right after it.
constexpr unsigned barrierBit = 63;
static_assert(rules.size() <= barrierBit, "a rule mask holds every rule and the barrier bit");
struct NeighbourRules {
    std::array<RuleMask, 129> before {}, after {};
    constexpr NeighbourRules()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            if (neighbours.within[j])
                before[128] |= RuleMask(1) << j;
            for (std::size_t c = 0; c < 128; ++c) {
                if (neighbours.within[j] || (neighbours.before[j][c >> 6] >> (c & 63) & 1) != 0)
                    before[c] |= RuleMask(1) << j;
                if ((neighbours.after[j][c >> 6] >> (c & 63) & 1) != 0)
                    after[c] |= RuleMask(1) << j;
            }
        }
        for (std::size_t c = 0; c < 128; ++c)
            if (!alphabet.inPattern[c])
                after[c] |= RuleMask(1) << barrierBit;
    }
};
inline constexpr NeighbourRules neighbourRules {};

// The rules whose occurrence s[x..end), in the piece s[from..to), has a
// neighbour that can be part of a pattern its replacement helps make, and
// barrierBit when s[end] is in no pattern: two loads, no branch on the text.
inline RuleMask neighbourMask(const char16_t *s, std::size_t from, std::size_t to, std::size_t x, std::size_t end)
{
    const auto index = [](char16_t c) { return c < 127 ? unsigned(c) : 127u; };
    const unsigned left = x > from ? index(s[x - 1]) : 128u, right = end < to ? index(s[end]) : 128u;
    return neighbourRules.before[left] | neighbourRules.after[right];
}

// A first look for makesNothing below: true when neither neighbour of the
// occurrence s[x..end), in the piece s[from..to), can be part of a pattern
// its replacement helps make. Most occurrences stand between a space and a
// parenthesis.
inline bool nothingNextTo(const char16_t *s, std::size_t from, std::size_t to, std::size_t x, std::size_t end, std::size_t rule)
{
    return (neighbourMask(s, from, to, x, end) >> rule & 1) == 0;
}

// Whether replacing the occurrence of `rule` at s[x], in the piece
// s[from..to) where no other pattern occurs within `reach` of it, makes no
// later pattern: at each place where a later pattern could share characters
// with the replacement, its characters outside the replacement are compared
// with the text around the occurrence. A piece that goes back at least
// `before` characters is as good as the whole.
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
