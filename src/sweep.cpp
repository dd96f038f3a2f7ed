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
#include "changes.h"
#include "islands.h"
#include "rewrite.h"
#include "ruletexts.h"
#include "rules.h"
#include "wholepatterns.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SWEEP_SSE2 1
#endif

namespace quendorak {
namespace {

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

// Room past the end of the result for the fixed-size copies below.
constexpr std::size_t outputSlack = 32;

// A copy of `n` code units from `from`, where `readable` units may be read.
// Most pieces are short: they are copied as a fixed 16 or 32 units, and the
// units written past `n` are overwritten by the next piece or fall in the
// output's slack.
inline char16_t *copied(char16_t *out, const char16_t *from, std::size_t n, std::size_t readable)
{
    if (n <= 16 && readable >= 16)
        std::memcpy(out, from, 16 * sizeof(char16_t));
    else if (n <= 32 && readable >= 32)
        std::memcpy(out, from, 32 * sizeof(char16_t));
    else if (n > 0)
        std::memcpy(out, from, n * sizeof(char16_t));
    return out + n;
}

// Where 'G' and '[' stand among the 64 code units from `base` (fewer at the
// end of the text), a bit each: the sweep takes the islands' starts from
// these bits, so that moving to the next costs no search.
constexpr std::size_t blockUnits = 64;
inline std::uint64_t startsIn(const char16_t *s, std::size_t base, std::size_t n)
{
    std::uint64_t bits = 0;
#ifdef QUENDORAK_SWEEP_SSE2
    if (base + blockUnits <= n) {
        const __m128i g = _mm_set1_epi16(short(keywordMarker)), bracket = _mm_set1_epi16(short('['));
        const auto starts = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
            return _mm_or_si128(_mm_cmpeq_epi16(v, g), _mm_cmpeq_epi16(v, bracket));
        };
        for (std::size_t k = 0; k < blockUnits / 16; ++k) {
            const std::size_t at = base + 16 * k;
            const unsigned sixteen = unsigned(_mm_movemask_epi8(_mm_packs_epi16(starts(at), starts(at + 8))));
            bits |= std::uint64_t(sixteen) << (16 * k);
        }
        return bits;
    }
#endif
    for (std::size_t i = base; i < n && i < base + blockUnits; ++i)
        if (s[i] == u'G' || s[i] == u'[')
            bits |= std::uint64_t(1) << (i - base);
    return bits;
}

// The characters the vector scan below takes as island characters: ASCII
// letters, '%', '[' and ']'. More than the patterns hold, which is fine: an
// island cut only at characters outside it is still cut only at barriers.
constexpr bool wideIslandChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%' || c == '[' || c == ']';
}
constexpr bool wideCoversAlphabet()
{
    for (char c = 0; c >= 0 && c < 127; ++c)
        if (alphabet.inPattern[std::size_t(c)] && !wideIslandChar(c))
            return false;
    return true;
}
static_assert(wideCoversAlphabet(), "the vector island scan knows every pattern character");

// Where the island that goes on at `at` ends: at a barrier, or `n`.
inline std::size_t islandEnd(const char16_t *s, std::size_t at, std::size_t n)
{
#ifdef QUENDORAK_SWEEP_SSE2
    const __m128i caseBit = _mm_set1_epi16(0x20), beforeA = _mm_set1_epi16('a' - 1), afterZ = _mm_set1_epi16('z' + 1);
    const __m128i percent = _mm_set1_epi16('%'), open = _mm_set1_epi16('['), close = _mm_set1_epi16(']');
    const auto members = [&](std::size_t from) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from));
        const __m128i lower = _mm_or_si128(v, caseBit); // signed: past 0x7FFF is below 'a'
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(lower, beforeA), _mm_cmplt_epi16(lower, afterZ));
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi16(v, percent), _mm_or_si128(_mm_cmpeq_epi16(v, open), _mm_cmpeq_epi16(v, close)));
        return unsigned(_mm_movemask_epi8(_mm_or_si128(letter, other)));
    };
    // Sixteen at a time: most islands end within the first round.
    for (; at + 16 <= n; at += 16) {
        const unsigned outside = ~(members(at) | members(at + 8) << 16);
        if (outside != 0)
            return at + std::size_t(__builtin_ctz(outside)) / 2;
    }
#endif
    while (at < n && inPattern(s[at]))
        ++at;
    return at;
}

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
        std::size_t size = n, previousEnd = 0, lastEnd = 0;
        // The island that holds the pattern start at `at`: its end.
        const auto island = [&](std::size_t at) {
            std::size_t from = at;
            while (from > previousEnd && inPattern(s[from - 1]))
                --from;
            const std::size_t to = islandEnd(s, at + 1, n);
            const std::size_t length = to - from;
            previousEnd = to;
            if (to - at < whole::shortestPattern)
                return to; // every pattern would start at or after `at`: none fits
            const int rule = wholePattern(s + from, length);
            if (rule >= 0) {
                m_changes.add(from - lastEnd, std::uint32_t(rule));
                lastEnd = to;
                size += replacementText(std::size_t(rule)).size();
                size -= length;
                return to;
            }
            std::u16string_view result;
            const std::uint32_t found = m_islands.resolve({s + from, length}, result);
            if (found != Islands::unchanged) {
                if (found == Islands::uncached)
                    m_changes.add(from - lastEnd, ChangeList::again, length);
                else
                    m_changes.add(from - lastEnd, std::uint32_t(rules.size()) + found);
                lastEnd = to;
                size += result.size();
                size -= length;
            }
            return to;
        };
        for (std::size_t base = 0; base < n;) {
            std::uint64_t starts = startsIn(s, base, n);
            std::size_t next = base + blockUnits;
            while (starts != 0) {
                const std::size_t to = island(base + std::size_t(__builtin_ctzll(starts)));
                if (to >= base + blockUnits) {
                    next = to; // the island ran past the block: go on from its end
                    break;
                }
                starts &= ~std::uint64_t(0) << (to - base);
            }
            base = next;
        }
        m_size = size;
        return !m_changes.empty();
    }

    std::size_t size() const { return m_size; }

    // Writes the result, `size()` code units, at `out`.
    void write(char16_t *out)
    {
        const char16_t *text = m_text.data();
        std::size_t read = 0;
        m_changes.forEach([&](std::size_t gap, std::uint32_t code, std::size_t length) {
            std::u16string_view replacement;
            std::size_t readable;
            if (code < rules.size()) {
                replacement = replacementText(code);
                length = patternText(code).size();
                readable = replacement.size() + RuleTexts<char16_t>::slack;
            } else if (code == ChangeList::again) {
                replacement = m_islands.rewrite(m_text.substr(read + gap, length));
                readable = replacement.size();
            } else {
                const Islands::Entry &e = m_islands.entry(code - std::uint32_t(rules.size()));
                replacement = m_islands.resultOf(e);
                length = e.key.size();
                readable = replacement.size();
            }
            out = copied(out, text + read, gap, m_text.size() - read);
            out = copied(out, replacement.data(), replacement.size(), readable);
            read += gap + length;
        });
        copied(out, text + read, m_text.size() - read, m_text.size() - read);
    }

private:
    std::u16string_view m_text;
    Islands &m_islands;
    ChangeList m_changes;
    std::size_t m_size = 0;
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
    const qsizetype size = qsizetype(headSweep.size() + textSweep.size());
    QString result(size + qsizetype(outputSlack), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    headSweep.write(out);
    textSweep.write(out + headSweep.size());
    result.truncate(size);
    return result;
}

} // namespace quendorak
