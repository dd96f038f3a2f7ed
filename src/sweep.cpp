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
#include "blockscan.h"
#include "islands.h"
#include "islandscan.h"
#include "matching.h"
#include "neighbours.h"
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

// The copies of a change are few instructions, made for most occurrences:
// the compiler is asked to make them in place wherever they are called. The
// steps of occurrences that wait for others in their piece are kept out of
// the scan's loop, which then keeps more of its own state in registers.
#if defined(__GNUC__) || defined(__clang__)
#define QUENDORAK_SWEEP_INLINE inline __attribute__((always_inline))
#define QUENDORAK_SWEEP_APART __attribute__((noinline))
#elif defined(_MSC_VER)
#define QUENDORAK_SWEEP_INLINE inline
#define QUENDORAK_SWEEP_APART __declspec(noinline)
#else
#define QUENDORAK_SWEEP_INLINE inline
#define QUENDORAK_SWEEP_APART
#endif

namespace quendorak {
namespace {
using namespace sweeping;

// What the sweep reads of a rule at each of its occurrences, side by side in
// one record: most occurrences need nothing else.
struct Change {
    const char16_t *replacement = nullptr;
    std::uint32_t replacementSize = 0;
    std::uint16_t patternSize = 0;
    bool alone = false;
};
struct Changes {
    Change rule[rules.size()] {};
    constexpr Changes()
    {
        for (std::size_t i = 0; i < rules.size(); ++i)
            rule[i] = {replacementText(i).data(), std::uint32_t(replacementText(i).size()),
                       std::uint16_t(patternText(i).size()), overlaps::table.alone[i]};
    }
};
inline constexpr Changes changes {};

// One text through the sweep, written as it goes. The text is read 64 units
// at a time for the characters that start a pattern; where a pattern
// occurs, its rule decides:
// - a rule that stands alone (overlaps.h) turns every occurrence into its
//   replacement, whatever is around it;
// - an occurrence of one of the others waits, with those that follow it in
//   the same island before the next barrier or occurrence of a rule that
//   stands alone: when they are far apart and none makes a later pattern with
//   the text around it, each becomes its replacement; else that piece of the
//   island goes through the rules on its own, with only the rules whose
//   patterns occur in it (and the Islands remember its result).
// Where the sweep writes lives in run()'s own variables (a Cursor passed by
// value), so that the copies into the result do not make the compiler read
// it back from memory after each one.
class Sweep
{
public:
    Sweep(std::u16string_view text, Islands &islands, Output &output)
        : m_text(text), m_islands(islands), m_output(output), m_limit(output.limit())
    {
    }

    // Writes the text's result after what the output holds: when anything
    // changes, or `always` (a head is written even unchanged).
    void run(bool always)
    {
        const char16_t *const s = m_text.data();
        const std::size_t n = m_text.size();
        Cursor c {m_output.out(), 0};
        // The next pattern start does not wait for the rule found at this
        // one: one inside the pattern just found (few patterns hold one) is
        // passed over, so that the lookups of successive starts overlap.
        std::size_t scanned = 0; // the pattern starts before it are taken
        for (std::size_t base = 0; base < n;) {
            for (std::uint64_t starts = startsIn(s, base, n); starts != 0; starts &= starts - 1) {
                const std::size_t x = base + std::size_t(lowestBit(starts));
                if (x < scanned)
                    continue;
                const std::size_t rule = matching::ruleAt(s + x, n - x);
                if (rule == overlaps::noRule)
                    continue;
                const std::size_t end = x + changes.rule[rule].patternSize;
                scanned = end;
                const bool alone = changes.rule[rule].alone;
                if (m_count != 0)
                    c = settled(c, x, alone);
                if (m_count != 0) {
                    join(x, end, rule);
                } else if (alone) {
                    c = replaced(c, x, rule);
                } else if (const overlaps::RuleMask around = overlaps::neighbourMask(s, 0, n, x, end); (around >> rule & 1) == 0) {
                    // Neither neighbour can help its replacement make a
                    // pattern: replaced at once if its island ends before
                    // any pattern start.
                    if ((around >> overlaps::barrierBit & 1) != 0 || closedBeforeStarts(s, end, n))
                        c = replaced(c, x, rule);
                    else
                        c = decided(c, x, end, rule, base, starts & (starts - 1));
                } else {
                    c = decided(c, x, end, rule, base, starts & (starts - 1));
                }
            }
            base = std::max(base + blockUnits, scanned);
        }
        if (m_count != 0)
            c = flush(c, islandEnd(s, m_pieceEnd, n, n));
        if (always || c.out != nullptr)
            c = changed(c, n, n, nullptr, 0, 0);
        m_output.setOut(c.out);
    }

private:
    // Where the result goes on; the text before `written` is in it, changed
    // or not. Two words, which a call returns in registers.
    struct Cursor {
        char16_t *out;
        std::size_t written;
    };

    // s[from..to) becomes `size` units at `replacement`, of which `readable`
    // may be read.
    QUENDORAK_SWEEP_INLINE Cursor changed(Cursor c, std::size_t from, std::size_t to, const char16_t *replacement, std::size_t size, std::size_t readable)
    {
        const char16_t *s = m_text.data();
        const std::size_t gap = from - c.written;
        // The room compared in bytes, as addresses: no division of the
        // pointers' difference on every change.
        if (reinterpret_cast<std::uintptr_t>(c.out) + (gap + size) * sizeof(char16_t) > reinterpret_cast<std::uintptr_t>(m_limit))
            c.out = grown(c.out, gap + size);
        // Occurrences glued together leave nothing between them to copy.
        if (gap != 0)
            c.out = copied(c.out, s + c.written, gap, m_text.size() - c.written);
        // All replacements but the program frame's opening hold 16 units or
        // fewer: copied as a fixed 16 (into the output's slack if need be).
        if (size <= 16 && readable >= 16) {
            std::memcpy(c.out, replacement, 16 * sizeof(char16_t));
            c.out += size;
        } else {
            c.out = copied(c.out, replacement, size, readable);
        }
        c.written = to;
        return c;
    }
    QUENDORAK_SWEEP_INLINE Cursor replaced(Cursor c, std::size_t x, std::size_t rule)
    {
        const Change &change = changes.rule[rule];
        return changed(c, x, x + change.patternSize, change.replacement, change.replacementSize,
                       change.replacementSize + RuleTexts<char16_t>::slack);
    }
    char16_t *grown(char16_t *out, std::size_t need)
    {
        m_output.setOut(out);
        m_output.grow(need);
        m_limit = m_output.limit();
        return m_output.out();
    }

    // Where the island of an occurrence that ends at `end`, in the block at
    // `base`, ends when no other pattern start comes before that: `later`
    // holds the block's next starts. With none, the island may go on a
    // little past the block, holding no pattern start there. Else noEnd.
    static constexpr std::size_t noEnd = std::size_t(-1);
    std::size_t aloneUntil(std::size_t end, std::size_t base, std::uint64_t later) const
    {
        const char16_t *s = m_text.data();
        const std::size_t n = m_text.size();
        const std::size_t blockEnd = base + blockUnits;
        const std::size_t limit = later != 0 ? base + std::size_t(lowestBit(later)) : std::min(n, std::max(end, blockEnd) + 16);
        const std::size_t to = end < limit && !inPattern(s[end]) ? end : islandEnd(s, end, limit, n);
        if (to == limit && limit != n)
            return noEnd;
        // Past the block, the first barrier is `to`: no start may come first.
        if (later == 0 && to > blockEnd && barrierBeforeStarts(s, blockEnd, n) != to)
            return noEnd;
        return to;
    }

    // The occurrence s[x..end) of `rule`, which does not stand alone, in the
    // block at `base`, with no occurrence waiting: alone in its piece when
    // its island ends before the next pattern start, decided at once.
    QUENDORAK_SWEEP_APART Cursor decided(Cursor c, std::size_t x, std::size_t end, std::size_t rule, std::size_t base, std::uint64_t later)
    {
        const std::size_t to = aloneUntil(end, base, later);
        if (to != noEnd)
            return single(c, x, end, rule, to);
        wait(c, x, end, rule);
        return c;
    }

    // The one occurrence, s[x..end) of `rule`, in a piece that ends at `to`.
    Cursor single(Cursor c, std::size_t x, std::size_t end, std::size_t rule, std::size_t to)
    {
        const char16_t *s = m_text.data();
        const std::size_t from = pieceStart(c, x);
        if (overlaps::nothingNextTo(s, from, to, x, end, rule))
            return replaced(c, x, rule);
        return near(c, x, end, rule, to);
    }
    // The same when what stands next to it could complete a later pattern:
    // its piece, up to `to`, is decided as waiting occurrences are.
    QUENDORAK_SWEEP_APART Cursor near(Cursor c, std::size_t x, std::size_t end, std::size_t rule, std::size_t to)
    {
        m_count = 1;
        m_waiting[0] = {x, rule};
        m_pieceEnd = end;
        m_found = overlaps::RuleMask(1) << rule;
        m_apart = true;
        return flush(c, to);
    }

    // Where the piece of an occurrence at `x` begins, far enough back for
    // what it can make; `m_startKnown` says whether that is the island's
    // start or the last change, as a rewrite needs.
    std::size_t pieceStart(Cursor c, std::size_t x)
    {
        const char16_t *s = m_text.data();
        const std::size_t bound = x - c.written > overlaps::before ? x - overlaps::before : c.written;
        std::size_t from = x;
        while (from > bound && inPattern(s[from - 1]))
            --from;
        m_pieceStart = from;
        m_startKnown = from > bound || from == c.written;
        return from;
    }

    // The occurrences waiting, written if the piece they are in ends before
    // `x`: at a barrier, or at `x` if its rule stands alone.
    QUENDORAK_SWEEP_APART Cursor settled(Cursor c, std::size_t x, bool alone)
    {
        const char16_t *s = m_text.data();
        const std::size_t barrier = m_pieceEnd < x && !inPattern(s[m_pieceEnd]) ? m_pieceEnd : islandEnd(s, m_pieceEnd, x, m_text.size());
        return barrier < x || alone ? flush(c, barrier) : c;
    }

    // The occurrence s[x..end) of `rule`, in the piece of those waiting.
    void join(std::size_t x, std::size_t end, std::size_t rule)
    {
        m_apart = m_apart && x >= m_pieceEnd + overlaps::reach;
        m_found |= overlaps::RuleMask(1) << rule;
        if (m_count < listed)
            m_waiting[m_count] = {x, rule};
        ++m_count;
        m_pieceEnd = end;
    }

    // The occurrence s[x..end) of `rule`, which does not stand alone, waits
    // for what follows it in its piece.
    QUENDORAK_SWEEP_APART void wait(Cursor c, std::size_t x, std::size_t end, std::size_t rule)
    {
        pieceStart(c, x);
        m_apart = true;
        m_found = overlaps::RuleMask(1) << rule;
        m_waiting[0] = {x, rule};
        m_count = 1;
        m_pieceEnd = end;
    }

    // The waiting occurrences, whose piece ends at `to`, written: each as its
    // replacement, or the piece as the rules make it.
    Cursor flush(Cursor c, std::size_t to)
    {
        const char16_t *s = m_text.data();
        const std::size_t count = m_count;
        m_count = 0;
        if (count == 1 && overlaps::nothingNextTo(s, m_pieceStart, to, m_waiting[0].at, m_pieceEnd, m_waiting[0].rule))
            return replaced(c, m_waiting[0].at, m_waiting[0].rule);
        if (m_apart && count <= listed) {
            bool plain = true;
            for (std::size_t i = 0; plain && i < count; ++i)
                plain = overlaps::makesNothing(s, m_pieceStart, to, m_waiting[i].at, m_waiting[i].rule);
            if (plain) {
                for (std::size_t i = 0; i < count; ++i)
                    c = replaced(c, m_waiting[i].at, m_waiting[i].rule);
                return c;
            }
        }
        std::size_t from = m_pieceStart;
        if (!m_startKnown)
            while (from > c.written && inPattern(s[from - 1]))
                --from;
        std::u16string_view result;
        if (m_islands.resolve({s + from, to - from}, m_found, result))
            c = changed(c, from, to, result.data(), result.size(), result.size());
        return c;
    }

    static constexpr std::size_t listed = 4;
    struct Occurrence {
        std::size_t at, rule;
    };

    std::u16string_view m_text;
    Islands &m_islands;
    Output &m_output;
    char16_t *m_limit; // the output's, read at every change
    // The occurrences waiting: where their piece begins (the island's start
    // or the last change, or only far enough back for makesNothing when not
    // `m_startKnown`), where the last ends, their rules, and whether they
    // are far apart.
    std::size_t m_count = 0, m_pieceStart = 0, m_pieceEnd = 0;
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
    Sweep(head, islands, output).run(!head.empty());
    Sweep(body, islands, output).run(false);
    if (!output.started())
        return text;
    return output.take();
}

} // namespace quendorak
