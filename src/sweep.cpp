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
#include "islands.h"
#include "overlaps.h"
#include "rewrite.h"
#include "ruletexts.h"
#include "rules.h"
#include "simd.h"
#include "sinks.h"
#include "wholepatterns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quendorak {
namespace {
using namespace sweeping;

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

// Where 'G' and '[' stand among the 64 code units from `base` (fewer at the
// end of the text), a bit each: the sweep takes the islands' starts from
// these bits, so that moving to the next costs no search.
constexpr std::size_t blockUnits = 64;
inline std::uint64_t startsIn(const char16_t *s, std::size_t base, std::size_t n)
{
    std::uint64_t bits = 0;
#ifdef QUENDORAK_SSE2
    if (n >= blockUnits) {
        // The last block is read as the 64 units that end the text.
        const std::size_t from = std::min(base, n - blockUnits);
        const __m128i g = _mm_set1_epi16(short(keywordMarker)), bracket = _mm_set1_epi16(short('['));
        const auto starts = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
            return _mm_or_si128(_mm_cmpeq_epi16(v, g), _mm_cmpeq_epi16(v, bracket));
        };
        for (std::size_t k = 0; k < blockUnits / 16; ++k) {
            const std::size_t at = from + 16 * k;
            const unsigned sixteen = unsigned(_mm_movemask_epi8(_mm_packs_epi16(starts(at), starts(at + 8))));
            bits |= std::uint64_t(sixteen) << (16 * k);
        }
        return bits >> (base - from);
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

// The first barrier in s[at..limit), or `limit`; the text holds `n` units,
// which may all be read.
inline std::size_t islandEnd(const char16_t *s, std::size_t at, std::size_t limit, std::size_t n)
{
#ifdef QUENDORAK_SSE2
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
    for (; at < limit && at + 16 <= n; at += 16) {
        const unsigned outside = ~(members(at) | members(at + 8) << 16);
        if (outside != 0)
            return std::min(limit, at + std::size_t(lowestBit(outside)) / 2);
    }
#else
    (void)n;
#endif
    while (at < limit && inPattern(s[at]))
        ++at;
    return std::min(at, limit);
}

// One text through the sweep, written as it goes. The text is read 64 units
// at a time for the characters that start a pattern; where a pattern
// occurs, its rule decides:
// - a rule that stands alone (overlaps.h) turns every occurrence into its
//   replacement, whatever is around it;
// - an occurrence of one of the others waits, with those that follow it in
//   the same island before the next barrier or occurrence of a rule that
//   stands alone: when they are far apart and none makes a later pattern with
//   the text before it, each becomes its replacement; else that piece of the
//   island goes through the rules on its own, with only the rules whose
//   patterns occur in it (and the Islands remember its result).
class Sweep
{
public:
    Sweep(std::u16string_view text, Islands &islands, Writer &writer) : m_text(text), m_islands(islands), m_writer(writer) {}

    void run()
    {
        const char16_t *s = m_text.data();
        const std::size_t n = m_text.size();
        for (std::size_t base = 0; base < n;) {
            std::uint64_t starts = startsIn(s, base, n);
            while (starts != 0) {
                const std::size_t x = base + std::size_t(lowestBit(starts));
                const std::size_t rule = overlaps::ruleAt(s + x, n - x);
                if (rule == overlaps::noRule) {
                    starts &= starts - 1;
                    continue;
                }
                const std::size_t end = x + patternText(rule).size();
                occurrence(x, end, rule);
                if (end >= base + blockUnits)
                    break;
                starts &= ~std::uint64_t(0) << (end - base);
            }
            base = std::max(base + blockUnits, m_scanned);
        }
        if (m_count != 0)
            flush(islandEnd(s, m_end, n, n));
    }

private:
    // The rule at s[x..end) as the pattern starts are met, in order.
    void occurrence(std::size_t x, std::size_t end, std::size_t rule)
    {
        m_scanned = end;
        const bool alone = overlaps::table.alone[rule];
        if (m_count != 0) {
            // The piece of those waiting ends at a barrier before this one,
            // or at this one if it stands alone.
            const char16_t *s = m_text.data();
            const std::size_t barrier = m_end < x && !inPattern(s[m_end]) ? m_end : islandEnd(s, m_end, x, m_text.size());
            if (barrier < x || alone) {
                flush(barrier);
            } else {
                // In the same piece as those waiting.
                m_apart = m_apart && x >= m_end + overlaps::reach;
                m_found |= overlaps::RuleMask(1) << rule;
                if (m_count < listed)
                    m_waiting[m_count] = {x, rule};
                ++m_count;
                m_end = end;
                return;
            }
        }
        if (alone) {
            replace(x, rule);
            return;
        }
        // The piece goes back to the island's start or the last change; far
        // enough back for what this occurrence can make is enough for now.
        const char16_t *s = m_text.data();
        const std::size_t cut = m_writer.written();
        const std::size_t bound = x - cut > overlaps::before ? x - overlaps::before : cut;
        std::size_t from = x;
        while (from > bound && inPattern(s[from - 1]))
            --from;
        m_pieceStart = from;
        m_startKnown = from > bound || from == cut;
        m_apart = true;
        m_found = overlaps::RuleMask(1) << rule;
        m_waiting[0] = {x, rule};
        m_count = 1;
        m_end = end;
    }

    // The waiting occurrences, whose piece ends at `to`, written: each as its
    // replacement, or the piece as the rules make it.
    void flush(std::size_t to)
    {
        const char16_t *s = m_text.data();
        const std::size_t count = m_count;
        m_count = 0;
        if (count == 1 && overlaps::nothingNextTo(s, m_pieceStart, to, m_waiting[0].at, m_end, m_waiting[0].rule)) {
            replace(m_waiting[0].at, m_waiting[0].rule);
            return;
        }
        if (m_apart && count <= listed) {
            bool plain = true;
            for (std::size_t i = 0; plain && i < count; ++i)
                plain = overlaps::makesNothing(s, m_pieceStart, to, m_waiting[i].at, m_waiting[i].rule);
            if (plain) {
                for (std::size_t i = 0; i < count; ++i)
                    replace(m_waiting[i].at, m_waiting[i].rule);
                return;
            }
        }
        std::size_t from = m_pieceStart;
        if (!m_startKnown) {
            const std::size_t cut = m_writer.written();
            while (from > cut && inPattern(s[from - 1]))
                --from;
        }
        std::u16string_view result;
        if (m_islands.resolve({s + from, to - from}, m_found, result))
            m_writer.change(from, to, result, result.size());
    }

    void replace(std::size_t x, std::size_t rule)
    {
        const std::u16string_view replacement = replacementText(rule);
        m_writer.change(x, x + patternText(rule).size(), replacement, replacement.size() + RuleTexts<char16_t>::slack);
    }

    static constexpr std::size_t listed = 4;
    struct Occurrence {
        std::size_t at, rule;
    };

    std::u16string_view m_text;
    Islands &m_islands;
    Writer &m_writer;
    std::size_t m_scanned = 0; // the pattern starts before it are taken
    // The occurrences waiting: where their piece begins (the island's start
    // or the last change, or only far enough back for makesNothing when not
    // `m_startKnown`), where the last ends, their rules, and whether they
    // are far apart.
    std::size_t m_count = 0, m_pieceStart = 0, m_end = 0;
    bool m_startKnown = false, m_apart = true;
    overlaps::RuleMask m_found = 0;
    Occurrence m_waiting[listed];
};

} // namespace

QString applyRules(std::u16string_view head, const QString &text)
{
    // `head` ends with a line feed, a barrier: it sweeps on its own.
    const std::u16string_view body(reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size()));
    Islands islands;
    Output output(head.size() + body.size());
    Writer headWriter(head, output), textWriter(body, output);
    Sweep(head, islands, headWriter).run();
    headWriter.finish(!head.empty());
    Sweep(body, islands, textWriter).run();
    textWriter.finish(false);
    if (!output.started())
        return text;
    return output.take();
}

} // namespace quendorak
