/*
 * Finds vocabulary patterns by asking ruleAt() at successive positions, either for the one
 * covering an offset or for a whole range. The range scan uses the single lookup first, to begin
 * at the start of a pattern that its lower bound cuts through.
 */
#include "occurrences.h"

#include "vocabularytext.h"

#include <algorithm>

namespace quendorak::features {

using quendorak::vocabulary::ruleAt;

namespace {

// Limits how far back occurrenceAt() looks: a pattern of 8 characters that covers offset 20 starts
// at 13 or later.
constexpr qsizetype longestPattern = [] {
    std::size_t longest = 0;
    for (const Rule &r : quendorak::rules)
        longest = std::max(longest, quendorak::patternLength(r));
    return qsizetype(longest);
}();

} // namespace

std::optional<Occurrence> occurrenceAt(QStringView text, qsizetype offset)
{
    std::optional<Occurrence> found;
    for (qsizetype at = std::max<qsizetype>(0, offset - longestPattern + 1); at <= offset && at < text.size(); ++at) {
        const Rule *r = ruleAt(text, at);
        const qsizetype length = r ? qsizetype(quendorak::patternLength(*r)) : 0;
        // Only a strictly longer pattern replaces the one found, so the leftmost wins a tie.
        if (r && at + length > offset && (!found || length > found->length))
            found = Occurrence {r, at, length};
    }
    return found;
}

std::vector<Occurrence> occurrences(QStringView text, qsizetype from, qsizetype to)
{
    std::vector<Occurrence> found;
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (const std::optional<Occurrence> covering = from > 0 ? occurrenceAt(text, from) : std::nullopt)
        from = covering->at;
    for (qsizetype at = from; at < std::min(to, text.size()); ++at) {
        if (const Rule *r = ruleAt(text, at)) {
            const qsizetype length = qsizetype(quendorak::patternLength(*r));
            found.push_back({r, at, length});
            // The loop's own ++at adds the last step.
            at += length - 1;
        }
    }
    return found;
}

} // namespace quendorak::features
