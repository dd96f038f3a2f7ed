#include "rewrite.h"

#include "overlaps.h"
#include "ruletexts.h"
#include "rules.h"
#include "search.h"
#include "simd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quendorak {
namespace {

// The rewrite primitive: one rule over a text held in a scratch buffer;
// false when it does not match.
// Every match, left to right without overlap, is replaced, and the search
// resumes after the matched pattern. The text is rewritten in place, and
// only what follows the first match moves: a rule whose replacement is no
// longer than its pattern compacts the text towards the front, which never
// overtakes the search; a longer one first notes every match, then moves
// the pieces from the back.
template<typename Char>
bool applyRule(FindExact find, std::basic_string<Char> &text, std::size_t rule,
                      std::vector<std::size_t> &hits)
{
    constexpr std::size_t none = std::basic_string_view<Char>::npos;
    const std::basic_string_view<Char> pattern = ruleTexts<Char>.patternOf(rule);
    const std::basic_string_view<Char> replacement = ruleTexts<Char>.replacementOf(rule);
    const std::size_t n = text.size(), m = pattern.size(), r = replacement.size();
    const std::basic_string_view<Char> view(text.data(), n);
    std::size_t at = find(view, pattern, 0);
    if (at == none)
        return false;
    Char *d = &text[0];
    if (r <= m) {
        std::size_t write = at, read = at;
        do {
            std::char_traits<Char>::move(d + write, d + read, at - read);
            write += at - read;
            std::char_traits<Char>::copy(d + write, replacement.data(), r);
            write += r;
            read = at + m;
            at = find(view, pattern, read);
        } while (at != none);
        std::char_traits<Char>::move(d + write, d + read, n - read);
        text.resize(write + n - read);
        return true;
    }
    hits.clear();
    do {
        hits.push_back(at);
        at = find(view, pattern, at + m);
    } while (at != none);
    text.resize(n + hits.size() * (r - m));
    d = &text[0];
    std::size_t readEnd = n, writeEnd = text.size();
    for (std::size_t k = hits.size(); k-- > 0;) {
        const std::size_t piece = readEnd - (hits[k] + m);
        writeEnd -= piece;
        std::char_traits<Char>::move(d + writeEnd, d + hits[k] + m, piece);
        writeEnd -= r;
        std::char_traits<Char>::copy(d + writeEnd, replacement.data(), r);
        readEnd = hits[k];
    }
    return true;
}

// The rules of `mask`, in step order, over one piece, and the later rules
// each match can newly make (no other rule can match: see overlaps.h).
// Returns the piece's final text: `in` itself when no rule matches, else the
// scratch buffer `work`, which takes a copy of the piece at the first rule
// that matches.
template<typename Char>
std::basic_string_view<Char> applyRules(FindExact find, std::basic_string_view<Char> in, overlaps::RuleMask mask,
                                        std::basic_string<Char> &work, std::vector<std::size_t> &hits)
{
    for (; mask != 0; mask &= mask - 1)
        if (find(in, ruleTexts<Char>.patternOf(std::size_t(lowestBit(mask))), 0) != in.npos)
            break;
    if (mask == 0)
        return in;
    work.assign(in);
    while (mask != 0) {
        const std::size_t rule = std::size_t(lowestBit(mask));
        mask &= mask - 1;
        if (applyRule(find, work, rule, hits))
            mask |= overlaps::table.made[rule];
    }
    return work;
}

} // namespace

std::u16string_view Rewriter::rewrite(std::u16string_view in, overlaps::RuleMask mask)
{
    return applyRules<char16_t>(m_find, in, mask, m_work, m_hits);
}

Rewriter::Rewriter() : m_find(exactSearch())
{
}

} // namespace quendorak
