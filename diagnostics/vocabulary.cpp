#include "vocabulary.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace quendorak {

namespace {

bool matchesAt(QStringView text, qsizetype at, std::string_view word)
{
    if (at < 0 || text.size() - at < qsizetype(word.size()))
        return false;
    for (std::size_t j = 0; j < word.size(); ++j)
        if (text[at + qsizetype(j)].unicode() != char16_t(word[j]))
            return false;
    return true;
}

// Words compared for spelling are short: keywords of at most 17 letters plus
// a few, bracketed words of at most 40 characters.
constexpr std::size_t longestCompared = 48;

constexpr char lower(char c)
{
    return char(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// How many edits a word may be from a vocabulary word and still be taken for
// a misspelling of it: none for three letters or fewer, one up to six, two
// beyond.
int allowedEdits(std::string_view word)
{
    const auto letters = std::count_if(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return letters <= 3 ? 0 : letters <= 6 ? 1 : 2;
}

// The edit distance (insert, delete, substitute, swap two neighbours) between
// `a` (lower case) and `b` compared in lower case, if it is at most `limit`;
// otherwise limit + 1. Only the band of width 2 * limit + 1 is computed, and
// the walk stops once every cell of a row is past the limit.
int boundedDistance(std::string_view a, std::string_view b, int limit)
{
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > limit)
        return limit + 1;
    const int far = limit + 1;
    int rows[3][longestCompared + 1];
    int *prev2 = rows[0], *prev = rows[1], *cur = rows[2];
    for (int j = 0; j <= m; ++j)
        prev[j] = j <= limit ? j : far;
    for (int i = 1; i <= n; ++i) {
        const int from = std::max(1, i - limit), to = std::min(m, i + limit);
        cur[0] = i <= limit ? i : far;
        if (from > 1)
            cur[from - 1] = far;
        int rowBest = cur[0];
        for (int j = from; j <= to; ++j) {
            const int cost = a[i - 1] == lower(b[j - 1]) ? 0 : 1;
            int v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == lower(b[j - 2]) && a[i - 2] == lower(b[j - 1]))
                v = std::min(v, prev2[j - 2] + 1);
            cur[j] = std::min(v, far);
            rowBest = std::min(rowBest, cur[j]);
        }
        if (to < m)
            cur[to + 1] = far;
        if (rowBest > limit)
            return far;
        int *oldest = prev2;
        prev2 = prev;
        prev = cur;
        cur = oldest;
    }
    return std::min(prev[m], far);
}

std::string_view spellingOf(const Rule &r)
{
    return r.kind == RuleKind::Marker ? r.word.substr(1, r.word.size() - 2) : r.word;
}

const Rule *closest(std::string_view typed, RuleKind kind, bool best)
{
    if (typed.size() > longestCompared)
        return nullptr;
    const Rule *found = nullptr;
    int foundDistance = 1 << 20;
    for (const Rule &r : rules) {
        if (r.kind != kind)
            continue;
        const std::string_view word = spellingOf(r);
        const int allowed = allowedEdits(word);
        const int d = boundedDistance(typed, word, std::min(allowed, foundDistance - 1));
        if (d <= allowed && d < foundDistance) {
            found = &r;
            foundDistance = d;
            if (!best || d == 0)
                break;
        }
    }
    return found;
}

} // namespace

const Rule *keywordAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || text[at] != QLatin1Char(keywordMarker))
        return nullptr;
    const char16_t first = text[at + 1].unicode();
    for (const Rule &r : rules)
        if (r.kind == RuleKind::Keyword && char16_t(r.word[0]) == first && matchesAt(text, at + 1, r.word))
            return &r;
    return nullptr;
}

const Rule *markerAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || text[at] != QLatin1Char('['))
        return nullptr;
    const char16_t first = text[at + 1].unicode();
    for (const Rule &r : rules)
        if (r.kind == RuleKind::Marker && char16_t(r.word[1]) == first && matchesAt(text, at, r.word))
            return &r;
    return nullptr;
}

const Rule *keywordNamed(std::string_view word)
{
    for (const Rule &r : rules)
        if (r.kind == RuleKind::Keyword && r.word == word)
            return &r;
    return nullptr;
}

const Rule *closestKeyword(std::string_view typed, bool best)
{
    return closest(typed, RuleKind::Keyword, best);
}

const Rule *closestMarker(std::string_view typed, bool best)
{
    return closest(typed, RuleKind::Marker, best);
}

QString patternText(const Rule &rule)
{
    return rule.kind == RuleKind::Keyword ? QLatin1Char(keywordMarker) + latin1(rule.word) : latin1(rule.word);
}

bool replacementSpansLines(const Rule &rule)
{
    return rule.replacement.find('\n') != std::string_view::npos;
}

QString replacementShown(const Rule &rule)
{
    if (rule.replacement == frameOpening)
        return QCoreApplication::translate("quendorak", "the program frame's opening (include lines, 'int main(...)' and '{')");
    if (rule.replacement == frameClosing)
        return QCoreApplication::translate("quendorak", "the program frame's closing ('return 0;' and '}')");
    return QLatin1Char('\'') + latin1(rule.replacement) + QLatin1Char('\'');
}

} // namespace quendorak
