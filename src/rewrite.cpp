#include "rewrite.h"

#include "ruletexts.h"
#include "rules.h"
#include "search.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quendorak {
namespace {

// Which ASCII characters a text holds, as 128 bits. A rule whose pattern
// needs a character the text lacks cannot match, and costs no search.
struct CharSet {
    std::uint64_t low = 0, high = 0;
    constexpr void add(unsigned c)
    {
        if (c < 64)
            low |= std::uint64_t(1) << c;
        else if (c < 128)
            high |= std::uint64_t(1) << (c - 64);
    }
    constexpr bool holds(const CharSet &o) const { return (low & o.low) == o.low && (high & o.high) == o.high; }
};

template<typename Char>
CharSet charsOf(std::basic_string_view<Char> text)
{
    CharSet set;
    for (Char c : text)
        set.add(unsigned(c));
    return set;
}

constexpr std::array<CharSet, rules.size()> patternChars = [] {
    std::array<CharSet, rules.size()> sets {};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].kind == RuleKind::Keyword)
            sets[i].add(unsigned(keywordMarker));
        for (char c : rules[i].word)
            sets[i].add(unsigned(c));
    }
    return sets;
}();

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

// All rules, in step order, over one piece. Returns the piece's final text:
// `in` itself when no rule matches, else the scratch buffer `work`, which
// takes a copy of the piece at the first rule that matches.
template<typename Char>
std::basic_string_view<Char> applyAllRules(FindExact find, std::basic_string_view<Char> in,
                                           std::basic_string<Char> &work, std::vector<std::size_t> &hits)
{
    CharSet present = charsOf(in);
    std::size_t rule = 0;
    while (rule < rules.size() && (!present.holds(patternChars[rule]) || find(in, ruleTexts<Char>.patternOf(rule), 0) == in.npos))
        ++rule;
    if (rule == rules.size())
        return in;
    work.assign(in);
    for (; rule < rules.size(); ++rule) {
        if (!present.holds(patternChars[rule]))
            continue;
        // A replacement may bring characters that later patterns need.
        if (applyRule(find, work, rule, hits))
            present = charsOf<Char>(work);
    }
    return work;
}

} // namespace

std::u16string_view Rewriter::rewrite(std::u16string_view in)
{
    return applyAllRules<char16_t>(m_find, in, m_work, m_hits);
}

Rewriter::Rewriter() : m_find(exactSearch())
{
}

} // namespace quendorak
