#include "search.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SSE2 1
#endif

namespace quendorak {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

inline bool equalAt(const char16_t *s, const char16_t *p, std::size_t m)
{
    return std::memcmp(s, p, m * sizeof(char16_t)) == 0;
}

// Qt's case folding, restricted to what can meet an ASCII word: ASCII
// letters, and the two non-ASCII characters that fold onto ASCII letters.
inline char16_t fold(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c == 0x017F)
        return u's';
    if (c == 0x212A)
        return u'k';
    return c;
}

inline bool foldedEqualAt(const char16_t *s, const char16_t *lowered, std::size_t m)
{
    for (std::size_t j = 0; j < m; ++j)
        if (fold(s[j]) != lowered[j])
            return false;
    return true;
}

#ifdef QUENDORAK_SSE2
inline unsigned lowestBit(unsigned mask)
{
#if defined(__GNUC__) || defined(__clang__)
    return unsigned(__builtin_ctz(mask));
#else
    unsigned bit = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

// Eight candidate starts at once: a bit pair per start whose first and last
// characters both pass the filter. `caseBit` is 0x20 for a folded ASCII
// letter (so both cases pass) and 0 for an exact comparison.
inline unsigned candidates(const char16_t *s, std::size_t lastOffset, __m128i first,
                           __m128i last, __m128i firstCase, __m128i lastCase)
{
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)), firstCase);
    const __m128i b = _mm_or_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + lastOffset)), lastCase);
    return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
}
#endif

} // namespace

std::size_t findExact(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    const std::size_t n = text.size();
    const std::size_t m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const char16_t *s = text.data();
    const char16_t *p = pattern.data();
    const std::size_t end = n - m + 1; // one past the last possible start
    std::size_t i = from;
#ifdef QUENDORAK_SSE2
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    const __m128i exact = _mm_setzero_si128();
    for (; i + 8 <= end; i += 8) {
        unsigned mask = candidates(s + i, m - 1, first, last, exact, exact);
        while (mask) {
            const std::size_t at = i + lowestBit(mask) / 2;
            if (equalAt(s + at, p, m))
                return at;
            mask &= mask - 1;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < end; ++i)
        if (s[i] == p[0] && s[i + m - 1] == p[m - 1] && equalAt(s + i, p, m))
            return i;
    return npos;
}

bool containsFolded(std::u16string_view text, std::string_view word)
{
    const std::size_t n = text.size();
    const std::size_t m = word.size();
    if (m == 0)
        return true;
    if (n < m)
        return false;
    char16_t lowered[64];
    if (m > sizeof lowered / sizeof *lowered)
        return false; // never the case for the probe words
    for (std::size_t j = 0; j < m; ++j)
        lowered[j] = fold(char16_t(static_cast<unsigned char>(word[j])));

    const char16_t *s = text.data();
    const std::size_t end = n - m + 1;
    std::size_t i = 0;
#ifdef QUENDORAK_SSE2
    // The filter folds ASCII letters by setting bit 0x20; a letter that a
    // non-ASCII character also folds onto ("s", "k") is left to the plain loop.
    auto filterable = [](char16_t c) { return c != u's' && c != u'k'; };
    auto caseBit = [](char16_t c) { return short(c >= u'a' && c <= u'z' ? 0x20 : 0); };
    const char16_t f = lowered[0];
    const char16_t l = lowered[m - 1];
    if (filterable(f) && filterable(l)) {
        const __m128i first = _mm_set1_epi16(short(f));
        const __m128i last = _mm_set1_epi16(short(l));
        const __m128i firstCase = _mm_set1_epi16(caseBit(f));
        const __m128i lastCase = _mm_set1_epi16(caseBit(l));
        for (; i + 8 <= end; i += 8) {
            unsigned mask = candidates(s + i, m - 1, first, last, firstCase, lastCase);
            while (mask) {
                if (foldedEqualAt(s + i + lowestBit(mask) / 2, lowered, m))
                    return true;
                mask &= mask - 1;
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; i < end; ++i)
        if (foldedEqualAt(s + i, lowered, m))
            return true;
    return false;
}

} // namespace quendorak
