// The sweep's vector reads of islands: where one ends, and whether it ends
// within sixteen units before any character that starts a pattern.
#pragma once

#include "rules.h"
#include "simd.h"
#include "wholepatterns.h"

#include <algorithm>
#include <cstddef>

namespace quendorak {
namespace sweeping {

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

#ifdef QUENDORAK_SSE2
// Two bits for each of the eight units at `s` that is an island character.
inline unsigned islandUnits(const char16_t *s)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    const __m128i lower = _mm_or_si128(v, _mm_set1_epi16(0x20)); // signed: past 0x7FFF is below 'a'
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(lower, _mm_set1_epi16('a' - 1)), _mm_cmplt_epi16(lower, _mm_set1_epi16('z' + 1)));
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('%')),
                                       _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('[')), _mm_cmpeq_epi16(v, _mm_set1_epi16(']'))));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(letter, other)));
}
#endif

// The first barrier in s[at..limit), or `limit`; the text holds `n` units,
// which may all be read.
inline std::size_t islandEnd(const char16_t *s, std::size_t at, std::size_t limit, std::size_t n)
{
#ifdef QUENDORAK_SSE2
    // Sixteen at a time: most islands end within the first round.
    for (; at < limit && at + 16 <= n; at += 16) {
        const unsigned outside = ~(islandUnits(s + at) | islandUnits(s + at + 8) << 16);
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

#ifdef QUENDORAK_SSE2
// Of the sixteen units at `s`: those outside every island, and every 'G'
// and '['. Narrowed to bytes with signed saturation: past 0x7F a unit
// becomes 0x7F or 0x80, a barrier either way.
struct Sixteen {
    unsigned outside, opening;
};
inline Sixteen sixteenAt(const char16_t *s)
{
    const __m128i v = _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 8)));
    const __m128i shifted = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a')); // unsigned: below 'a' wraps
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(25)), shifted);
    const __m128i open = _mm_cmpeq_epi8(v, _mm_set1_epi8('['));
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('%')), _mm_or_si128(open, _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))));
    return {~unsigned(_mm_movemask_epi8(_mm_or_si128(letter, other))) & 0xFFFFu,
            unsigned(_mm_movemask_epi8(_mm_or_si128(open, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(keywordMarker))))))};
}
#endif

// The first barrier in s[at..at + 16), the text holding `n` units, when no
// 'G' or '[' comes before it: the end of an island that no pattern start
// shares. Else noBarrier, as where sixteen units cannot be read.
constexpr std::size_t noBarrier = std::size_t(-1);
inline std::size_t barrierBeforeStarts(const char16_t *s, std::size_t at, std::size_t n)
{
#ifdef QUENDORAK_SSE2
    if (at + 16 > n)
        return noBarrier;
    const Sixteen u = sixteenAt(s + at);
    const unsigned before = (u.outside & (~u.outside + 1)) - 1; // the bits below the first barrier's; all if none
    return u.outside != 0 && (u.opening & before) == 0 ? at + std::size_t(lowestBit(u.outside)) : noBarrier;
#else
    (void)s;
    (void)at;
    (void)n;
    return noBarrier;
#endif
}

// Whether barrierBeforeStarts(s, at, n) finds a barrier, with one test:
// with no barrier, every bit is below the first's, and the opening mask's
// bit 16, which no unit has, then takes part.
inline bool closedBeforeStarts(const char16_t *s, std::size_t at, std::size_t n)
{
#ifdef QUENDORAK_SSE2
    if (at + 16 > n)
        return false;
    const Sixteen u = sixteenAt(s + at);
    return ((u.opening | 0x10000u) & ((u.outside & (~u.outside + 1)) - 1)) == 0;
#else
    (void)s;
    (void)at;
    (void)n;
    return false;
#endif
}

} // namespace sweeping
} // namespace quendorak
