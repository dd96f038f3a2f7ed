#include "vocabulary.h"

#include "simd.h"
#include "vocabularytext.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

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

// A typed word (lower case) as the distance below reads it: for each
// character, the bit of each place where the word has it.
// The vocabulary's words are ASCII, so a typed character past it matches
// none of theirs and needs no bits.
struct Typed {
    std::uint64_t places[128] = {};
    int length = 0;
    explicit Typed(std::string_view word) : length(int(word.size()))
    {
        for (int i = 0; i < length; ++i)
            if (const auto c = static_cast<unsigned char>(word[std::size_t(i)]); c < 128)
                places[c] |= std::uint64_t(1) << i;
    }
};
static_assert(longestCompared <= 64, "a typed word's places fit one machine word");

// The edit distance (insert, delete, substitute, swap two neighbours) between
// the typed word `a` and `b` compared in lower case, if it is at most
// `limit`; otherwise limit + 1. Computed a column of the edit-distance table
// at a time, the column held as bits (Hyyrö's bit-vector form of the
// restricted Damerau distance), so that each character of `b` costs a few
// operations on a machine word whatever the words' lengths.
int boundedDistance(const Typed &a, std::string_view b, int limit)
{
    const int m = a.length;
    if (std::abs(m - int(b.size())) > limit)
        return limit + 1;
    if (m == 0)
        return std::min(int(b.size()), limit + 1);
    // Down a column, where a cell is one more (`up`) or one less (`down`)
    // than the one above it, and where it equals the one up and to the left
    // (`diagonal`); `rises` and `falls` are the same along a row.
    const std::uint64_t last = std::uint64_t(1) << (m - 1);
    std::uint64_t up = ~std::uint64_t(0), down = 0, diagonal = 0, previous = 0;
    int distance = m;
    for (char c : b) {
        const std::uint64_t here = a.places[static_cast<unsigned char>(lower(c)) & 127];
        const std::uint64_t swapped = ((~diagonal & here) << 1) & previous;
        diagonal = (((here & up) + up) ^ up) | here | down | swapped;
        const std::uint64_t rises = down | ~(diagonal | up), falls = diagonal & up;
        if (rises & last)
            ++distance;
        else if (falls & last)
            --distance;
        const std::uint64_t shifted = (rises << 1) | 1;
        up = (falls << 1) | ~(diagonal | shifted);
        down = diagonal & shifted;
        previous = here;
    }
    return std::min(distance, limit + 1);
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

constexpr bool spellingsAreAscii()
{
    for (const Rule &r : rules)
        for (char c : r.word)
            if (static_cast<unsigned char>(c) >= 128)
                return false;
    return true;
}
static_assert(spellingsAreAscii(), "the distance keeps bits for ASCII characters only");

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
    // Worked out for the first rule that the bounds below let through.
    std::optional<Typed> places;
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
        if (!places)
            places.emplace(typed);
        const int d = boundedDistance(*places, s.word, limit);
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
