// The sweep's read of one block of 64 code units: where a pattern may
// start, a bit for each unit.
#pragma once

#include "rules.h"
#include "simd.h"
#include "wholepatterns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quendorak {
namespace sweeping {

constexpr std::size_t blockUnits = 64;

// The bits of the 64 units from `base` (fewer at the end of the text) for
// which `test` holds: sixteen units at a time narrowed to bytes with signed
// saturation (past 0x7F they become 0x7F or 0x80, which no test takes) and
// given to `sixteen`, which returns their bits.
template<typename Sixteen, typename Test>
inline std::uint64_t blockBits(const char16_t *s, std::size_t base, std::size_t n, Sixteen sixteen, Test test)
{
    std::uint64_t bits = 0;
#ifdef QUENDORAK_SSE2
    if (n >= blockUnits) {
        // The last block is read as the 64 units that end the text.
        const std::size_t from = std::min(base, n - blockUnits);
        for (std::size_t k = 0; k < blockUnits / 16; ++k) {
            const std::size_t at = from + 16 * k;
            const __m128i v = _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at + 8)));
            bits |= std::uint64_t(unsigned(_mm_movemask_epi8(sixteen(v)))) << (16 * k);
        }
        return bits >> (base - from);
    }
#else
    (void)sixteen;
#endif
    for (std::size_t i = base; i < n && i < base + blockUnits; ++i)
        if (test(s[i]))
            bits |= std::uint64_t(1) << (i - base);
    return bits;
}

// The scan for pattern starts looks for exactly these two.
static_assert(alphabet.startsPattern['G'] && alphabet.startsPattern['['], "patterns start with G or [");
constexpr bool onlyTwoStarts()
{
    int n = 0;
    for (bool b : alphabet.startsPattern)
        n += b ? 1 : 0;
    return n == 2;
}
static_assert(onlyTwoStarts(), "the scan for pattern starts knows two characters");

// Every pattern goes on from its start as no other text than a pattern
// would: the marker, then an upper-case letter; '[', then '%' or a
// lower-case letter.
constexpr bool secondUnitsKnown()
{
    for (const Rule &r : rules) {
        const char second = r.kind == RuleKind::Keyword ? r.word[0] : r.word[1];
        const bool upper = second >= 'A' && second <= 'Z', lower = second >= 'a' && second <= 'z';
        if (r.kind == RuleKind::Keyword ? !upper : r.word[0] != '[' || !(lower || second == '%'))
            return false;
    }
    return true;
}
static_assert(secondUnitsKnown(), "the scan for pattern starts knows what follows each start");

// Where a pattern may start in the block: 'G' followed by an upper-case
// letter, '[' followed by '%' or a lower-case letter; the sweep takes the
// islands' starts from these bits, so that moving to the next costs no
// search, and the words that only begin like a pattern ("Gauche", "a[i]")
// are mostly not looked up. Where the unit after the block cannot be read,
// every 'G' and '[' is taken.
inline std::uint64_t startsIn(const char16_t *s, std::size_t base, std::size_t n)
{
#ifdef QUENDORAK_SSE2
    if (n - base > blockUnits) {
        const __m128i g = _mm_set1_epi8(char(keywordMarker)), bracket = _mm_set1_epi8('[');
        const __m128i caseBit = _mm_set1_epi8(0x20), lowerA = _mm_set1_epi8('a'), letters = _mm_set1_epi8(25);
        const __m128i percent = _mm_set1_epi8('%');
        const auto bytes = [&](std::size_t at) {
            return _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at + 8)));
        };
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < blockUnits / 16; ++k) {
            const std::size_t at = base + 16 * k;
            const __m128i v = bytes(at), marker = _mm_cmpeq_epi8(v, g);
            // After the marker the case is turned, so that one test takes
            // both: a lower-case letter, or '%' (which a turned unit after
            // the marker only is when it was a control character).
            const __m128i next = _mm_xor_si128(bytes(at + 1), _mm_and_si128(marker, caseBit));
            const __m128i shifted = _mm_sub_epi8(next, lowerA); // unsigned: below 'a' wraps
            const __m128i goesOn = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(shifted, letters), shifted), _mm_cmpeq_epi8(next, percent));
            const __m128i starts = _mm_and_si128(_mm_or_si128(marker, _mm_cmpeq_epi8(v, bracket)), goesOn);
            bits |= std::uint64_t(unsigned(_mm_movemask_epi8(starts))) << (16 * k);
        }
        return bits;
    }
    const __m128i g = _mm_set1_epi8(char(keywordMarker)), bracket = _mm_set1_epi8('[');
    const auto sixteen = [&](__m128i v) { return _mm_or_si128(_mm_cmpeq_epi8(v, g), _mm_cmpeq_epi8(v, bracket)); };
#else
    const auto sixteen = [](int) { return 0; };
#endif
    return blockBits(s, base, n, sixteen, [](char16_t c) { return c == u'G' || c == u'['; });
}

} // namespace sweeping
} // namespace quendorak
