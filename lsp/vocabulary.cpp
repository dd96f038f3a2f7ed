/*
 * Finds the rule table's patterns in a text by trying the rules at a position and keeping the
 * longest that matches. Both searches go through ruleAt: occurrenceAt tries the starts near one
 * offset, while occurrences walks the whole text and jumps past each match. They keep no state,
 * and the Occurrence they return points into the shared rule table.
 */
#include "vocabulary.h"

#include "vocabularytext.h"

namespace lsp {

using quendorak::Rule;
using quendorak::RuleKind;

namespace {

bool matchesAt(QStringView text, qsizetype at, const Rule &rule)
{
    const qsizetype length = qsizetype(quendorak::patternLength(rule));
    // The reads below are unchecked, so the pattern must fit in what is left of the text.
    if (at < 0 || text.size() - at < length)
        return false;
    qsizetype i = at;
    if (rule.kind == RuleKind::Keyword && text[i++] != QLatin1Char(quendorak::keywordMarker))
        return false;
    for (char c : rule.word)
        if (text[i++].unicode() != char16_t(c))
            return false;
    return true;
}

constexpr qsizetype longestPattern = [] {
    std::size_t longest = 0;
    for (const Rule &r : quendorak::rules)
        longest = std::max(longest, quendorak::patternLength(r));
    return qsizetype(longest);
}();

// The longest pattern that starts exactly at `at`.
const Rule *ruleAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c != QLatin1Char(quendorak::keywordMarker) && c != QLatin1Char('['))
        return nullptr;
    const Rule *best = nullptr;
    // On equal lengths the earlier rule in the table wins.
    for (const Rule &r : quendorak::rules)
        if ((!best || quendorak::patternLength(r) > quendorak::patternLength(*best)) && matchesAt(text, at, r))
            best = &r;
    return best;
}

} // namespace

std::optional<Occurrence> occurrenceAt(QStringView text, qsizetype offset)
{
    std::optional<Occurrence> found;
    // With a longest pattern of 10 and offset 25, starts run from 16, the first whose pattern can
    // still reach 25.
    for (qsizetype at = std::max<qsizetype>(0, offset - longestPattern + 1); at <= offset && at < text.size(); ++at) {
        const Rule *r = ruleAt(text, at);
        const qsizetype length = r ? qsizetype(quendorak::patternLength(*r)) : 0;
        if (r && at + length > offset && (!found || length > found->length))
            found = Occurrence {r, at, length};
    }
    return found;
}

std::vector<Occurrence> occurrences(QStringView text)
{
    std::vector<Occurrence> found;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (const Rule *r = ruleAt(text, at)) {
            const qsizetype length = qsizetype(quendorak::patternLength(*r));
            found.push_back({r, at, length});
            // The loop adds the last step: 4 characters at 10 leave 13, then 14.
            at += length - 1;
        }
    }
    return found;
}

QString patternText(const Rule &rule)
{
    return quendorak::vocabulary::pattern(rule);
}

QString replacementText(const Rule &rule)
{
    return quendorak::vocabulary::replacement(rule);
}

QString useText(const Rule &rule)
{
    return quendorak::vocabulary::use(rule);
}

} // namespace lsp
