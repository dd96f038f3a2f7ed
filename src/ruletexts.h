// The rules' patterns and replacements as code units, laid out at compile
// time in one array, for the engine's searches and copies.
#pragma once

#include "rules.h"

#include <string_view>

namespace quendorak {

// The rules' patterns and replacements in code units of type Char, laid out
// at compile time in one array.
constexpr std::size_t ruleChars()
{
    std::size_t n = 0;
    for (const Rule &r : rules)
        n += patternLength(r) + r.replacement.size();
    return n;
}

template<typename Char>
struct RuleTexts {
    struct Span {
        std::size_t at, size;
    };
    // Past the last text, room for a copy that reads a fixed 32 code units.
    static constexpr std::size_t slack = 32;
    Char chars[ruleChars() + slack] {};
    Span pattern[rules.size()] {};
    Span replacement[rules.size()] {};

    constexpr RuleTexts()
    {
        std::size_t at = 0;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const Rule &r = rules[i];
            pattern[i].at = at;
            if (r.kind == RuleKind::Keyword)
                chars[at++] = Char(keywordMarker);
            for (char c : r.word)
                chars[at++] = Char(c);
            pattern[i].size = at - pattern[i].at;
            replacement[i].at = at;
            for (char c : r.replacement)
                chars[at++] = Char(c);
            replacement[i].size = at - replacement[i].at;
        }
    }
    constexpr std::basic_string_view<Char> patternOf(std::size_t i) const { return {chars + pattern[i].at, pattern[i].size}; }
    constexpr std::basic_string_view<Char> replacementOf(std::size_t i) const
    {
        return {chars + replacement[i].at, replacement[i].size};
    }
};

template<typename Char>
inline constexpr RuleTexts<Char> ruleTexts {};

// A rule's pattern and replacement in UTF-16, by its index in the table.
constexpr std::u16string_view patternText(std::size_t rule)
{
    return ruleTexts<char16_t>.patternOf(rule);
}

constexpr std::u16string_view replacementText(std::size_t rule)
{
    return ruleTexts<char16_t>.replacementOf(rule);
}

} // namespace quendorak
