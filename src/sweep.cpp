// The one-pass sweep: the text is read once for the few characters that can
// start a pattern, and only the words around them are rewritten.
//
// Why this gives exactly the result of the ordered rules over the whole
// text: a character that appears in no pattern (a space, a digit, a bracket
// of C, any character past ASCII) can never be inside a match, so no rule
// ever removes it and no match ever spans it. The text is therefore, at every
// step of the chain, the concatenation of its "islands" (maximal runs of
// pattern characters) and the barriers between them, and each island may run
// through all rules on its own. An island that holds no character that starts
// a pattern is never matched, so it never changes. Cascades, where a
// replacement completes a later rule's pattern (as in "[%GDouble]"), stay
// inside one island and are handled by running the rules on it in order.
#include "rewrite.h"

#include "ruletexts.h"
#include "rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SWEEP_SSE2 1
#endif

namespace quendorak {
namespace {

constexpr std::size_t npos = std::size_t(-1);

// The ASCII characters that appear in some pattern, and those that start one.
struct Alphabet {
    std::array<bool, 128> inPattern {};
    std::array<bool, 128> startsPattern {};
    constexpr Alphabet()
    {
        for (const Rule &r : rules) {
            const char first = r.kind == RuleKind::Keyword ? keywordMarker : r.word[0];
            startsPattern[std::size_t(first)] = true;
            inPattern[std::size_t(first)] = true;
            for (char c : r.word)
                inPattern[std::size_t(c)] = true;
        }
    }
};
constexpr Alphabet alphabet {};

// The vector scan below looks for exactly these two.
static_assert(alphabet.startsPattern['G'] && alphabet.startsPattern['['], "patterns start with G or [");
constexpr bool onlyTwoStarts()
{
    int n = 0;
    for (bool b : alphabet.startsPattern)
        n += b ? 1 : 0;
    return n == 2;
}
static_assert(onlyTwoStarts(), "the scan for pattern starts knows two characters");

// Whether rule `i`'s pattern occurs in `text`.
constexpr bool occursIn(std::size_t i, std::string_view text)
{
    const Rule &r = rules[i];
    const std::size_t m = patternLength(r);
    for (std::size_t at = 0; at + m <= text.size(); ++at) {
        std::size_t k = at;
        if (r.kind == RuleKind::Keyword && text[k++] != keywordMarker)
            continue;
        bool same = true;
        for (std::size_t j = 0; same && j < r.word.size(); ++j)
            same = text[k + j] == r.word[j];
        if (same)
            return true;
    }
    return false;
}

constexpr std::string_view patternOf(std::size_t i, char *buffer)
{
    std::size_t n = 0;
    if (rules[i].kind == RuleKind::Keyword)
        buffer[n++] = keywordMarker;
    for (char c : rules[i].word)
        buffer[n++] = c;
    return {buffer, n};
}

// The islands that are one pattern and nothing else, and whose result the
// table alone tells: no earlier pattern occurs inside the pattern, and no
// later one inside its replacement. Such an island becomes its rule's
// replacement, and is rewritten with no search at all.
constexpr std::size_t longestPattern = [] {
    std::size_t longest = 0;
    for (const Rule &r : rules)
        longest = std::max(longest, patternLength(r));
    return longest;
}();

struct WholePatterns {
    std::array<bool, rules.size()> known {};
    // Rules by pattern length, for the lookup.
    std::array<std::array<std::uint8_t, rules.size()>, longestPattern + 1> byLength {};
    std::array<std::uint8_t, longestPattern + 1> count {};
    constexpr WholePatterns()
    {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            char buffer[64] {};
            const std::string_view pattern = patternOf(j, buffer);
            bool ok = true;
            for (std::size_t i = 0; ok && i < j; ++i)
                ok = !occursIn(i, pattern);
            for (std::size_t k = j + 1; ok && k < rules.size(); ++k)
                ok = !occursIn(k, rules[j].replacement);
            known[j] = ok;
            const std::size_t m = patternLength(rules[j]);
            byLength[m][count[m]++] = std::uint8_t(j);
        }
    }
};
constexpr WholePatterns wholePatterns {};

// The rule whose whole pattern the island is, when its result is known.
int wholePattern(std::u16string_view island)
{
    if (island.size() > longestPattern)
        return -1;
    const std::size_t m = island.size();
    for (std::size_t k = 0; k < wholePatterns.count[m]; ++k) {
        const std::size_t rule = wholePatterns.byLength[m][k];
        if (wholePatterns.known[rule] && patternText(rule) == island)
            return int(rule);
    }
    return -1;
}

// A copy that may be empty, with a null source.
inline char16_t *copied(char16_t *out, const char16_t *from, std::size_t n)
{
    if (n > 0)
        std::memcpy(out, from, n * sizeof(char16_t));
    return out + n;
}

inline bool inPattern(char16_t c)
{
    return c < 128 && alphabet.inPattern[c];
}

// The next 'G' or '[' at or after `from`.
std::size_t findStart(const char16_t *s, std::size_t from, std::size_t n)
{
    std::size_t i = from;
#ifdef QUENDORAK_SWEEP_SSE2
    const __m128i g = _mm_set1_epi16(short(keywordMarker)), bracket = _mm_set1_epi16(short('['));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, g), _mm_cmpeq_epi16(v, bracket)));
        if (mask != 0)
            return i + std::size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == u'G' || s[i] == u'[')
            return i;
    return npos;
}

// The islands seen so far and what the rules make of each, so that a word
// met a million times is rewritten once. Keys are views into the text being
// converted, which outlives the sweep.
class Islands
{
public:
    struct Entry {
        std::u16string_view key;
        std::size_t result = 0, resultSize = 0; // in m_results
        bool changed = false;
    };

    // The entry for an island; `fresh` tells whether it was just made.
    std::uint32_t resolve(std::u16string_view island)
    {
        const std::uint64_t hash = hashOf(island);
        if (island.size() <= longestCached && m_entries.size() < maximumEntries) {
            if (m_slots.empty())
                m_slots.assign(64, empty);
            std::size_t slot = std::size_t(hash) & (m_slots.size() - 1);
            for (; m_slots[slot] != empty; slot = (slot + 1) & (m_slots.size() - 1)) {
                const Entry &e = m_entries[m_slots[slot]];
                if (e.key == island)
                    return m_slots[slot];
            }
            m_slots[slot] = std::uint32_t(m_entries.size());
            add(island);
            if (m_entries.size() * 2 > m_slots.size())
                rehash();
            return std::uint32_t(m_entries.size() - 1);
        }
        add(island);
        return std::uint32_t(m_entries.size() - 1);
    }

    const Entry &entry(std::uint32_t i) const { return m_entries[i]; }
    const char16_t *resultOf(const Entry &e) const { return m_results.data() + e.result; }

private:
    static constexpr std::uint32_t empty = std::uint32_t(-1);
    static constexpr std::size_t longestCached = 256;
    static constexpr std::size_t maximumEntries = (std::size_t(1) << 17) - rules.size();

    static std::uint64_t hashOf(std::u16string_view s)
    {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (char16_t c : s)
            h = (h ^ c) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }

    void add(std::u16string_view island)
    {
        Entry e;
        e.key = island;
        const std::u16string_view out = m_rewriter.rewrite(island);
        if (out.data() != island.data()) {
            e.changed = true;
            e.result = m_results.size();
            e.resultSize = out.size();
            m_results.append(out);
        }
        m_entries.push_back(e);
    }

    void rehash()
    {
        std::vector<std::uint32_t> slots(m_slots.size() * 2, empty);
        for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].key.size() > longestCached)
                continue;
            std::size_t slot = std::size_t(hashOf(m_entries[i].key)) & (slots.size() - 1);
            while (slots[slot] != empty)
                slot = (slot + 1) & (slots.size() - 1);
            slots[slot] = i;
        }
        m_slots.swap(slots);
    }

    Rewriter m_rewriter;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;
    std::u16string m_results;
};

// One text through the sweep: the first pass finds every island that holds
// a pattern start and resolves it, and sums the size of the result; the
// second writes the result into storage of exactly that size.
class Sweep
{
public:
    Sweep(std::u16string_view text, Islands &islands) : m_text(text), m_islands(islands) {}

    // False when nothing changes.
    bool measure()
    {
        const char16_t *s = m_text.data();
        const std::size_t n = m_text.size();
        m_size = n;
        for (std::size_t at = 0; (at = findStart(s, at, n)) != npos;) {
            std::size_t from = at, to = at + 1;
            while (from > m_islandEnd && inPattern(s[from - 1]))
                --from;
            while (to < n && inPattern(s[to]))
                ++to;
            const std::u16string_view island = m_text.substr(from, to - from);
            const int rule = wholePattern(island);
            if (rule >= 0) {
                record(from - m_lastEnd, std::uint32_t(rule));
                m_lastEnd = to;
                m_size += replacementText(std::size_t(rule)).size();
                m_size -= island.size();
            } else {
                const std::uint32_t i = m_islands.resolve(island);
                const Islands::Entry &e = m_islands.entry(i);
                if (e.changed) {
                    record(from - m_lastEnd, std::uint32_t(rules.size()) + i);
                    m_lastEnd = to;
                    m_size += e.resultSize;
                    m_size -= e.key.size();
                }
            }
            m_islandEnd = at = to;
        }
        return !m_changes.empty();
    }

    std::size_t size() const { return m_size; }

    // Writes the result, `size()` code units, at `out`.
    void write(char16_t *out) const
    {
        std::size_t read = 0;
        for (auto it = m_changes.begin(); it != m_changes.end(); ++it) {
            const std::uint32_t code = *it & ((1u << codeBits) - 1);
            std::size_t gap = *it >> codeBits;
            if (gap == escaped) {
                gap = *++it;
                gap |= std::size_t(std::uint64_t(*++it) << 32);
            }
            std::u16string_view replacement;
            std::size_t replaced;
            if (code < rules.size()) {
                replacement = replacementText(code);
                replaced = patternText(code).size();
            } else {
                const Islands::Entry &e = m_islands.entry(code - std::uint32_t(rules.size()));
                replacement = {m_islands.resultOf(e), e.resultSize};
                replaced = e.key.size();
            }
            out = copied(out, m_text.data() + read, gap);
            out = copied(out, replacement.data(), replacement.size());
            read += gap + replaced;
        }
        copied(out, m_text.data() + read, m_text.size() - read);
    }

private:
    // Where the islands that change are, and how, four bytes each: a large
    // text has millions. A word holds the distance from the end of the
    // previous one (15 bits) and a code (17 bits): a rule's replacement when
    // below the number of rules, else an entry of the islands seen. A larger
    // distance is escaped, and follows in two more words.
    static constexpr std::uint32_t codeBits = 17, escaped = 0x7FFF;
    void record(std::size_t gap, std::uint32_t code)
    {
        if (gap < escaped) {
            m_changes.push_back(std::uint32_t(gap) << codeBits | code);
            return;
        }
        m_changes.push_back(escaped << codeBits | code);
        m_changes.push_back(std::uint32_t(gap));
        m_changes.push_back(std::uint32_t(std::uint64_t(gap) >> 32));
    }

    std::u16string_view m_text;
    Islands &m_islands;
    std::deque<std::uint32_t> m_changes; // grows by blocks: no copy, no slack
    std::size_t m_lastEnd = 0;            // of the last island recorded

    std::size_t m_size = 0;
    std::size_t m_islandEnd = 0;
};

} // namespace

QString applyRules(std::u16string_view head, const QString &text)
{
    // `head` ends with a line feed, a barrier: it sweeps on its own.
    Islands islands;
    Sweep headSweep(head, islands);
    Sweep textSweep({reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size())}, islands);
    headSweep.measure();
    if (!textSweep.measure() && head.empty())
        return text;
    QString result(qsizetype(headSweep.size() + textSweep.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    headSweep.write(out);
    textSweep.write(out + headSweep.size());
    return result;
}

} // namespace quendorak
