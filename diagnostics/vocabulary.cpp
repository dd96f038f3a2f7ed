#include "vocabulary.h"

#include "simd.h"
#include "vocabularytext.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace quendorak {

namespace {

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
constexpr int allowedEdits(std::string_view word)
{
    int letters = 0;
    for (char c : word)
        letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letters <= 3 ? 0 : letters <= 6 ? 1 : 2;
}

// One bit per letter (case folded), the other characters sharing six more.
// Each bit set in one word and not the other needs an edit of its own, so
// the count of such bits is a lower bound of the distance that costs
// nothing to check before the distance itself.
constexpr std::uint32_t letterMask(std::string_view word)
{
    std::uint32_t mask = 0;
    for (char c : word) {
        const char l = lower(c);
        mask |= std::uint32_t(1) << (l >= 'a' && l <= 'z' ? l - 'a' : 26 + (unsigned char)l % 6);
    }
    return mask;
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

constexpr std::string_view spellingOf(const Rule &r)
{
    return r.kind == RuleKind::Marker ? r.word.substr(1, r.word.size() - 2) : r.word;
}

// What the spelling search needs of each rule, worked out at compile time.
struct Spelling {
    std::string_view word;
    int allowed;
    std::uint32_t mask;
};

constexpr std::array<Spelling, rules.size()> spellings = [] {
    std::array<Spelling, rules.size()> table {};
    for (std::size_t i = 0; i < rules.size(); ++i)
        table[i] = {spellingOf(rules[i]), allowedEdits(spellingOf(rules[i])), letterMask(spellingOf(rules[i]))};
    return table;
}();

// Counted by hand: the builtin is a library call without -mpopcnt.
constexpr int popcount(std::uint32_t v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return int((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

const Rule *closest(std::string_view typed, RuleKind kind, bool best)
{
    if (typed.size() > longestCompared)
        return nullptr;
    const std::uint32_t typedMask = letterMask(typed);
    const Rule *found = nullptr;
    int foundDistance = 1 << 20;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Spelling &s = spellings[i];
        if (rules[i].kind != kind)
            continue;
        const int limit = std::min(s.allowed, foundDistance - 1);
        if (std::abs(int(typed.size()) - int(s.word.size())) > limit
            || std::max(popcount(typedMask & ~s.mask), popcount(s.mask & ~typedMask)) > limit)
            continue;
        const int d = boundedDistance(typed, s.word, limit);
        if (d <= limit) {
            found = &rules[i];
            foundDistance = d;
            if (!best || d == 0)
                break;
        }
    }
    return found;
}

} // namespace

namespace {

// The rules of each kind by the first letter of their word (for a marker,
// the letter after its bracket), in table order: a lookup tries only these.
// The most rules of one kind that share a first letter.
constexpr std::size_t largestLetterGroup()
{
    std::size_t most = 0;
    for (RuleKind kind : {RuleKind::Keyword, RuleKind::Marker}) {
        std::array<std::size_t, 128> count {};
        for (const Rule &r : rules)
            if (r.kind == kind)
                most = std::max(most, ++count[std::size_t(r.word[kind == RuleKind::Keyword ? 0 : 1])]);
    }
    return most;
}

struct ByFirstLetter {
    std::array<std::array<std::uint8_t, largestLetterGroup()>, 128> rule {};
    std::array<std::uint8_t, 128> count {};
    constexpr explicit ByFirstLetter(RuleKind kind)
    {
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i].kind != kind)
                continue;
            const auto c = std::size_t(rules[i].word[kind == RuleKind::Keyword ? 0 : 1]);
            rule[c][count[c]++] = std::uint8_t(i);
        }
    }
};
constexpr ByFirstLetter keywordsByLetter(RuleKind::Keyword);
constexpr ByFirstLetter markersByLetter(RuleKind::Marker);

// `patternAt` is where the pattern starts (the keyword marker or the
// bracket, which the caller has seen), `wordAt` where its word's first
// letter is.
static_assert([] {
    for (const Rule &r : rules)
        if (patternLength(r) < 2)
            return false;
    return true;
}(), "a pattern holds its marker or bracket and a letter at least");

#ifdef QUENDORAK_SSE2
// Each pattern's first sixteen code units, padded, and a bit for each that
// counts: where the text has room, a candidate is compared in one go.
struct alignas(16) Head {
    char16_t unit[16] {};
    std::uint32_t counted = 0;
};

constexpr std::array<Head, rules.size()> heads = [] {
    std::array<Head, rules.size()> table {};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::u16string_view p = patternText(i);
        for (std::size_t j = 0; j < p.size() && j < 16; ++j) {
            table[i].unit[j] = p[j];
            table[i].counted |= std::uint32_t(1) << j;
        }
    }
    return table;
}();
#endif

const Rule *lookup(const ByFirstLetter &table, QStringView text, qsizetype wordAt, qsizetype patternAt)
{
    const char16_t first = text[wordAt].unicode();
    if (first >= 128)
        return nullptr;
    const char16_t *at = reinterpret_cast<const char16_t *>(text.utf16()) + patternAt;
    const qsizetype room = text.size() - patternAt;
#ifdef QUENDORAK_SSE2
    if (room >= 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 8));
        for (std::size_t k = 0; k < table.count[first]; ++k) {
            const std::size_t i = table.rule[first][k];
            const Head &h = heads[i];
            const __m128i same = _mm_packs_epi16(
                _mm_cmpeq_epi16(lo, _mm_load_si128(reinterpret_cast<const __m128i *>(h.unit))),
                _mm_cmpeq_epi16(hi, _mm_load_si128(reinterpret_cast<const __m128i *>(h.unit + 8))));
            if ((std::uint32_t(_mm_movemask_epi8(same)) & h.counted) != h.counted)
                continue;
            const std::u16string_view p = patternText(i);
            if (qsizetype(p.size()) > room)
                continue;
            std::size_t j = 16;
            while (j < p.size() && at[j] == p[j])
                ++j;
            if (j >= p.size())
                return &rules[i];
        }
        return nullptr;
    }
#endif
    for (std::size_t k = 0; k < table.count[first]; ++k) {
        const std::size_t i = table.rule[first][k];
        // Compared here rather than through memcmp: the patterns are short.
        const std::u16string_view p = patternText(i);
        if (qsizetype(p.size()) > room || at[p.size() - 1] != p.back())
            continue;
        // The marker or bracket and the first letter are the same already;
        // the last character rules out most near-misses of a longer word.
        std::size_t j = 2;
        while (j < p.size() && at[j] == p[j])
            ++j;
        if (j == p.size())
            return &rules[i];
    }
    return nullptr;
}

} // namespace

const Rule *keywordAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || text[at] != QLatin1Char(keywordMarker))
        return nullptr;
    return lookup(keywordsByLetter, text, at + 1, at);
}

const Rule *markerAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || text[at] != QLatin1Char('['))
        return nullptr;
    return lookup(markersByLetter, text, at + 1, at);
}

const Rule *closestKeyword(std::string_view typed, bool best)
{
    return closest(typed, RuleKind::Keyword, best);
}

const Rule *closestMarker(std::string_view typed, bool best)
{
    return closest(typed, RuleKind::Marker, best);
}

QString patternString(const Rule &rule)
{
    return vocabulary::pattern(rule);
}

bool replacementSpansLines(const Rule &rule)
{
    return rule.replacement.find('\n') != std::string_view::npos;
}

} // namespace quendorak
