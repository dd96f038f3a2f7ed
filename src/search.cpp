#include "search.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SSE2 1
#endif

namespace quendorak {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

inline bool equalAt(const char16_t *s, const char16_t *p, std::size_t m)
{
    for (std::size_t j = 0; j < m; ++j)
        if (s[j] != p[j])
            return false;
    return true;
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

namespace {

#if defined(QUENDORAK_SSE2) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define QUENDORAK_AVX2 1
#include <immintrin.h>

// Candidate bits (two per start) for the 32 starts from `s`: first and last
// characters both equal.
__attribute__((target("avx2"))) inline unsigned long long avx2Candidates(const char16_t *s,
                                                                         std::size_t lastOffset,
                                                                         __m256i first, __m256i last)
{
    const char16_t *t = s + lastOffset;
    const __m256i lo = _mm256_and_si256(
        _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s)), first),
        _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(t)), last));
    const __m256i hi = _mm256_and_si256(
        _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 16)), first),
        _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(t + 16)), last));
    const __m256i any = _mm256_or_si256(lo, hi);
    if (_mm256_testz_si256(any, any))
        return 0;
    return unsigned(_mm256_movemask_epi8(lo))
        | (static_cast<unsigned long long>(unsigned(_mm256_movemask_epi8(hi))) << 32);
}

// The same search as findExact, 32 candidate starts per round. The last
// round overlaps the one before it rather than falling back to a plain loop.
__attribute__((target("avx2"))) std::size_t findExactAvx2(std::u16string_view text,
                                                          std::u16string_view pattern, std::size_t from)
{
    const std::size_t n = text.size();
    const std::size_t m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const char16_t *s = text.data();
    const char16_t *p = pattern.data();
    const std::size_t end = n - m + 1;
    if (end - from < 32)
        return findExact(text, pattern, from);
    const __m256i first = _mm256_set1_epi16(short(p[0]));
    const __m256i last = _mm256_set1_epi16(short(p[m - 1]));
    std::size_t i = from;
    for (;;) {
        unsigned long long mask;
        if (i + 32 <= end) {
            mask = avx2Candidates(s + i, m - 1, first, last);
        } else if (i < end) {
            const std::size_t j = end - 32; // overlaps starts already ruled out
            mask = avx2Candidates(s + j, m - 1, first, last) & (~0ull << (2 * (i - j)));
            i = j;
        } else {
            return npos;
        }
        while (mask) {
            const std::size_t at = i + std::size_t(__builtin_ctzll(mask)) / 2;
            if (equalAt(s + at, p, m))
                return at;
            mask &= mask - 1;
            mask &= mask - 1;
        }
        i += 32;
    }
}
#endif

} // namespace

FindExact exactSearch()
{
#ifdef QUENDORAK_AVX2
    if (__builtin_cpu_supports("avx2"))
        return &findExactAvx2;
#endif
    return &findExact;
}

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
    // Sixteen candidate starts per round, filtered on the pattern's first
    // and last characters; only the survivors are compared in full.
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    const char16_t *t = s + m - 1;
    for (; i + 16 <= end; i += 16) {
        const __m128i lo = _mm_and_si128(
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), first),
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i)), last));
        const __m128i hi = _mm_and_si128(
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8)), first),
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + 8)), last));
        if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0)
            continue;
        unsigned mask = unsigned(_mm_movemask_epi8(lo)) | (unsigned(_mm_movemask_epi8(hi)) << 16);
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
