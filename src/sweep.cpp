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
#include "largepages.h"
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

// Where the island that goes on at `at` ends: at a barrier, or `n`.
inline std::size_t islandEnd(const char16_t *s, std::size_t at, std::size_t n)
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
    for (; at + 16 <= n; at += 16) {
        const unsigned outside = ~(members(at) | members(at + 8) << 16);
        if (outside != 0)
            return at + std::size_t(lowestBit(outside)) / 2;
    }
#endif
    while (at < n && inPattern(s[at]))
        ++at;
    return at;
}

// One text through the sweep: it finds every island that holds a pattern
// start, resolves it, and gives each change to a sink. With a recorder, a
// second pass writes the result into storage of exactly its size.
class Sweep
{
public:
    Sweep(std::u16string_view text, Islands &islands) : m_text(text), m_islands(islands) {}

    // False when the sink gave up.
    template<typename Sink>
    bool run(Sink &sink)
    {
        const char16_t *s = m_text.data();
        const std::size_t n = m_text.size();
        std::size_t previousEnd = 0;
        bool ok = true;
        // The island that holds the pattern start at `at`: its end.
        // `starts` holds the block's pattern starts from `at` on.
        const auto island = [&](std::size_t at, std::uint64_t starts, std::size_t base) {
            std::size_t from = at;
            while (from > previousEnd && inPattern(s[from - 1]))
                --from;
            const std::size_t to = islandEnd(s, at + 1, n);
            previousEnd = to;
            if (to - at < whole::shortestPattern)
                return to; // every pattern would start at or after `at`: none fits
            if (from == at) {
                if (const whole::Slot *rule = wholePattern(s + from, to - from, n - from)) {
                    const char16_t *replacement = ruleTexts<char16_t>.chars + rule->patternAt + rule->patternSize;
                    ok = sink.change(from, to, rule->rule, {replacement, rule->replacementSize},
                                     rule->replacementSize + RuleTexts<char16_t>::slack);
                    return to;
                }
            }
            const std::size_t inBlock = to - base;
            const std::uint64_t within = inBlock >= blockUnits ? ~std::uint64_t(0) : (std::uint64_t(1) << inBlock) - 1;
            if (inBlock <= blockUnits) {
                // Most islands hold no pattern, or one that stands alone.
                std::size_t found = 0, rule = overlaps::noRule;
                for (std::uint64_t b = starts & within; b != 0; b &= b - 1) {
                    const std::size_t x = base + std::size_t(lowestBit(b));
                    const std::size_t r = overlaps::ruleAt(s + x, to - x, n - x);
                    if (r != overlaps::noRule) {
                        rule = r;
                        found = found == 0 ? x + 1 : std::size_t(-1);
                    }
                }
                if (found == 0)
                    return to;
                // One occurrence: it becomes its replacement if its rule
                // stands alone, or if that replacement makes nothing here.
                const std::size_t x = found - 1;
                if (found != std::size_t(-1)
                    && (overlaps::table.alone[rule] || overlaps::makesNothing(s, from, to, x, rule))) {
                    const std::u16string_view replacement = replacementText(rule);
                    ok = sink.change(x, x + patternText(rule).size(), std::uint32_t(rule), replacement,
                                     replacement.size() + RuleTexts<char16_t>::slack);
                    return to;
                }
            }
            if (inBlock <= blockUnits)
                ok = pieces(sink, from, at, to, starts & within, base);
            else
                ok = pieces(sink, from, at, to, 0, noBlock);
            return to;
        };
        for (std::size_t base = 0; ok && base < n;) {
            std::uint64_t starts = startsIn(s, base, n);
            std::size_t next = base + blockUnits;
            while (ok && starts != 0) {
                const std::size_t at = base + std::size_t(lowestBit(starts));
                if (!overlaps::mayStart(s + at, n - at)) {
                    starts &= starts - 1; // no pattern begins here: its island need not be found
                    continue;
                }
                const std::size_t to = island(at, starts, base);
                if (to >= base + blockUnits) {
                    next = to; // the island ran past the block: go on from its end
                    break;
                }
                starts &= ~std::uint64_t(0) << (to - base);
            }
            base = next;
        }
        return ok;
    }

    // Writes the recorded result at `out`.
    void write(const ChangeList &changes, char16_t *out)
    {
        const char16_t *text = m_text.data();
        std::size_t read = 0;
        changes.forEach([&](std::size_t gap, std::uint32_t code, std::size_t length, std::size_t kept) {
            std::u16string_view replacement;
            std::size_t readable;
            if (code < rules.size()) {
                replacement = replacementText(code);
                length = patternText(code).size();
                readable = replacement.size() + RuleTexts<char16_t>::slack;
            } else if (code == ChangeList::again) {
                replacement = kept != ChangeList::notKept ? m_islands.kept(kept) : m_islands.rewrite(m_text.substr(read + gap, length));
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
    static constexpr std::size_t noBlock = std::size_t(-1);

    // The island s[from..to), whose first pattern start is at `at`, cut at
    // every occurrence of a rule that stands alone (overlaps.h): that
    // occurrence becomes its replacement. A piece between them where a
    // pattern occurs goes through the rules on its own, with only the rules
    // whose patterns occur there; or, when its few occurrences are far apart
    // and none can make a later pattern, each becomes its replacement.
    // The island's pattern starts are the bits of `starts` from `base` on,
    // or, with `base` noBlock, looked for one by one.
    template<typename Sink>
    bool pieces(Sink &sink, std::size_t from, std::size_t at, std::size_t to, std::uint64_t starts, std::size_t base)
    {
        const char16_t *s = m_text.data();
        // A long island's starts are read 64 units at a time, as the sweep does.
        std::size_t blockAt = base;
        std::uint64_t blockStarts = starts;
        const auto nextStart = [&](std::size_t x) {
            for (;;) {
                if (x >= to)
                    return to;
                if (blockAt == noBlock || x >= blockAt + blockUnits) {
                    if (base != noBlock)
                        return to;
                    blockAt = x;
                    blockStarts = startsIn(s, x, m_text.size());
                }
                const std::uint64_t left = blockStarts & (~std::uint64_t(0) << (x - blockAt));
                if (left != 0) {
                    const std::size_t next = blockAt + std::size_t(lowestBit(left));
                    return next < to ? next : to;
                }
                x = blockAt + blockUnits;
            }
        };
        std::size_t pieceStart = from;
        overlaps::RuleMask found = 0;
        constexpr std::size_t listed = 4;
        struct Occurrence {
            std::size_t at, rule;
        } occurrences[listed];
        std::size_t count = 0;
        bool apart = true;
        const auto replaced = [&](std::size_t x, std::size_t rule) {
            const std::u16string_view replacement = replacementText(rule);
            return sink.change(x, x + patternText(rule).size(), std::uint32_t(rule), replacement,
                               replacement.size() + RuleTexts<char16_t>::slack);
        };
        const auto piece = [&](std::size_t end) {
            if (found == 0)
                return true;
            if (apart && count <= listed) {
                bool plain = true;
                for (std::size_t i = 0; plain && i < count; ++i)
                    plain = occurrences[i].at + patternText(occurrences[i].rule).size() <= end
                        && overlaps::makesNothing(s, pieceStart, end, occurrences[i].at, occurrences[i].rule);
                for (std::size_t i = 0; plain && i < count; ++i)
                    if (!replaced(occurrences[i].at, occurrences[i].rule))
                        return false;
                if (plain)
                    return true;
            }
            std::u16string_view result;
            const std::uint32_t code = m_islands.resolve({s + pieceStart, end - pieceStart}, found, result);
            if (code == Islands::uncached)
                return sink.change(pieceStart, end, ChangeList::again, result, result.size());
            if (code != Islands::unchanged)
                return sink.change(pieceStart, end, std::uint32_t(rules.size()) + code, result, result.size());
            return true;
        };
        for (std::size_t x = nextStart(at); x < to; x = nextStart(x + 1)) {
            const std::size_t rule = overlaps::ruleAt(s + x, to - x, m_text.size() - x);
            if (rule == overlaps::noRule)
                continue;
            if (!overlaps::table.alone[rule]) {
                found |= overlaps::RuleMask(1) << rule;
                if (count > 0) {
                    const Occurrence &last = occurrences[std::min(count, listed) - 1];
                    apart = apart && x >= last.at + patternText(last.rule).size() + overlaps::reach;
                }
                if (count < listed)
                    occurrences[count] = {x, rule};
                ++count;
                continue;
            }
            if ((found != 0 && !piece(x)) || !replaced(x, rule))
                return false;
            x += patternText(rule).size() - 1;
            pieceStart = x + 1;
            found = 0;
            count = 0;
            apart = true;
        }
        return piece(to);
    }

    std::u16string_view m_text;
    Islands &m_islands;
};

// Texts up to this size are written in one pass into storage with room to
// grow by half, and a little; a larger one, or one that grows more, gets
// storage of its exact size.
constexpr std::size_t onePassLimit = 64 * 1024;
constexpr std::size_t growthRoom(std::size_t n)
{
    return n / 2 + 256;
}

} // namespace

QString applyRules(std::u16string_view head, const QString &text)
{
    // `head` ends with a line feed, a barrier: it sweeps on its own.
    const std::u16string_view body(reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size()));
    Islands islands;
    Sweep headSweep(head, islands), textSweep(body, islands);
    const std::size_t n = head.size() + body.size();
    if (n <= onePassLimit) {
        const std::size_t capacity = n + growthRoom(n);
        QString result(qsizetype(capacity + outputSlack), Qt::Uninitialized);
        char16_t *const start = reinterpret_cast<char16_t *>(result.data());
        char16_t *out = start;
        Writer headWriter(head, out, start + capacity), textWriter(body, out, start + capacity);
        if (headSweep.run(headWriter) && headWriter.finish() && textSweep.run(textWriter) && textWriter.finish()) {
            if (!textWriter.changed() && head.empty())
                return text;
            result.truncate(qsizetype(out - start));
            return result;
        }
    }
    Recorder headChanges(islands), textChanges(islands);
    headSweep.run(headChanges);
    textSweep.run(textChanges);
    if (!textChanges.changed() && head.empty())
        return text;
    const qsizetype size = qsizetype(std::ptrdiff_t(n) + headChanges.growth() + textChanges.growth());
    QString result(size + qsizetype(outputSlack), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    preferLargePages(out, std::size_t(size) * sizeof(char16_t));
    headSweep.write(headChanges.changes(), out);
    textSweep.write(textChanges.changes(), out + (std::ptrdiff_t(head.size()) + headChanges.growth()));
    result.truncate(size);
    return result;
}

} // namespace quendorak
