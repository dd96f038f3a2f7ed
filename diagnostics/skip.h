// Skipping the code no check looks at. While no file handle is followed,
// the checks act only on tokens that start with one of a few characters
// ("stops"); the names, numbers, blanks and other punctuation between them
// can be passed over without cutting them into tokens.
#pragma once

#include "handles.h"
#include "rules.h"
#include "search.h"
#include "simd.h"

#include <QStringView>

#include <cstdint>
#include <string_view>

namespace quendorak {

// The stops of a text: 'G' (keywords), '[' (markers), the two quotes, '/'
// (comments), '#' (directives), '=' (the handle tracker), the first two
// letters of the condition markers' words and a lower-case keyword marker
// before a capital; while file handles are `watching`, also the first
// letters of the C calls on files. They are found 256 characters at a
// time and the masks of the last chunk are kept, so that the next stop
// in it costs a bit scan.
class StopFinder
{
public:
    // With the vectors asked for, or the best this target and processor have.
    explicit StopFinder(QStringView text, Vectors vectors = bestVectors());
    // The first stop at or after `from`, or the text's size. The
    // parentheses passed over, opening less closing, are added to `depth`.
    qsizetype next(qsizetype from, qsizetype &depth, bool watching)
    {
        const qsizetype n = m_text.size();
        while (from < n) {
            const std::size_t at = std::size_t(from), base = at & ~std::size_t(chunk - 1);
            if (qsizetype(base) != m_base)
                load(qsizetype(base));
            const std::size_t j = (at / 64) % (chunk / 64);
            const std::uint64_t after = ~std::uint64_t(0) << (at % 64);
            const std::uint64_t found = (m_stops[j] | (watching ? m_calls[j] : 0)) & after;
            const std::uint64_t passed = found ? after & ((found & (0 - found)) - 1) : after;
            if ((m_open[j] | m_close[j]) & passed)
                depth += countBits(m_open[j] & passed) - countBits(m_close[j] & passed);
            if (found)
                return qsizetype((at & ~std::size_t(63)) + lowestBit(found));
            from = qsizetype((at | 63) + 1);
        }
        return n;
    }

    // The characters classified at once: four blocks of 64.
    static constexpr unsigned chunk = 256;

private:
    // The instruction where the processor has it (asked for in assembly, as
    // the target may lack it), else the count by halves.
    int countBits(std::uint64_t v) const
    {
#if defined(__POPCNT__)
        return __builtin_popcountll(v);
#else
#if defined(QUENDORAK_AVX2)
        if (m_popcnt) {
            std::uint64_t c;
            __asm__("popcnt %1, %0" : "=r"(c) : "r"(v) : "cc");
            return int(c);
        }
#endif
        v -= (v >> 1) & 0x5555555555555555u;
        v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
        v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return int((v * 0x0101010101010101u) >> 56);
#endif
    }
    void load(qsizetype base);

    QStringView m_text;
    Vectors m_vectors;
    bool m_popcnt = false;
    qsizetype m_base = -1;
    // For each block of the chunk at m_base: its stops (but the calls'), the
    // calls' first letters, and its parentheses, a bit a character.
    std::uint64_t m_stops[chunk / 64] {}, m_calls[chunk / 64] {}, m_open[chunk / 64] {}, m_close[chunk / 64] {};
};

namespace skipping {
// Two stops are pairs of characters: the first two letters of the
// condition markers' words (a pupil writes "si (" without brackets), and a
// lower-case keyword marker before a capital ("gAffiche").
inline constexpr std::string_view ifWord = ruleWith<Role::If>().word.substr(1, 2);
inline constexpr std::string_view elseWord = ruleWith<Role::Else>().word.substr(1, 2);
static_assert(ruleWith<Role::If>().word.size() >= 4 && ruleWith<Role::Else>().word.size() >= 4,
              "a condition marker's word has two letters at least");
inline constexpr char16_t lowerMarker =
    char16_t(keywordMarker >= 'A' && keywordMarker <= 'Z' ? keywordMarker + 32 : keywordMarker);

// coveringTokenEnd() once a name, a number or a dot is known to end at `p`.
qsizetype runTokenEnd(QStringView text, qsizetype boundary, qsizetype p);
// firstOnLine() once the character before `p` is no line end.
bool firstOnLineAfterBlanks(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p);
} // namespace skipping

// Whether a stop at `c` is one only where a token starts: the keyword
// marker, the first characters of the pairs that are stops and, while
// handles are `watching`, the first letters of the C calls on files.
// Inline, as the next: asked at every stop.
inline bool isWordStop(QChar c, bool watching)
{
    const char16_t u = c.unicode();
    return u == char16_t(keywordMarker) || u == skipping::lowerMarker || u == char16_t(skipping::ifWord[0])
        || u == char16_t(skipping::elseWord[0]) || (watching && isCallStart(u));
}

// -1 when a token starts at `p`, where a token or blanks start at
// `boundary` and no stop lies in [boundary, p); else the end of the name or
// number that holds `p`, where the search goes on.
inline qsizetype coveringTokenEnd(QStringView text, qsizetype boundary, qsizetype p)
{
    if (p == boundary || !(isIdentifierChar(text[p - 1]) || text[p - 1] == QLatin1Char('.')))
        return -1;
    return skipping::runTokenEnd(text, boundary, p);
}

// Whether a line ended since the last token before `p`, which lies before
// `boundary` when only blanks stand between; `lineStartAtBoundary` says
// whether one had ended by then.
inline bool firstOnLine(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p)
{
    if (p > boundary && lexing::isLineEnd(text[p - 1]))
        return true;
    return skipping::firstOnLineAfterBlanks(text, boundary, lineStartAtBoundary, p);
}

} // namespace quendorak
