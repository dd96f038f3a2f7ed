#include "search.h"

#include "simd.h"

#include <cstdint>

namespace quendorak {
namespace {

constexpr std::size_t npos = std::size_t(-1);

inline bool equalAt(const char16_t *s, const char16_t *p, std::size_t m)
{
    for (std::size_t j = 0; j < m; ++j)
        if (s[j] != p[j])
            return false;
    return true;
}

// The plain loop, for short texts, tails and CPUs without vectors.
std::size_t findPlain(const char16_t *s, std::size_t from, std::size_t end, const char16_t *p, std::size_t m)
{
    for (std::size_t i = from; i < end; ++i)
        if (s[i] == p[0] && s[i + m - 1] == p[m - 1] && equalAt(s + i, p, m))
            return i;
    return npos;
}

std::size_t findExactPlain(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    const std::size_t n = text.size(), m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    return findPlain(text.data(), from, n - m + 1, pattern.data(), m);
}

// Walks the candidate starts in `mask` (one bit per byte of the compared
// vectors, so `unitBytes` bits per start) and returns the first for which
// `matches` holds, or npos.
template<std::size_t unitBytes, typename Matches>
inline std::size_t firstCandidate(std::uint64_t mask, std::size_t base, Matches matches)
{
    while (mask) {
        const std::size_t at = base + lowestBit(mask) / unitBytes;
        if (matches(at))
            return at;
        for (std::size_t k = 0; k < unitBytes; ++k)
            mask &= mask - 1;
    }
    return npos;
}

inline std::size_t firstMatch(std::uint64_t mask, std::size_t base, const char16_t *s, const char16_t *p, std::size_t m)
{
    return firstCandidate<sizeof(char16_t)>(mask, base, [&](std::size_t at) { return equalAt(s + at, p, m); });
}

#ifdef QUENDORAK_SSE2
inline __m128i splat128(char16_t c)
{
    return _mm_set1_epi16(short(c));
}

inline __m128i equal128(__m128i a, __m128i b)
{
    return _mm_cmpeq_epi16(a, b);
}

// Two vectors of candidate starts from `s` whose first and last characters
// both equal the pattern's; a bit per byte.
inline std::uint64_t candidates128(const char16_t *s, std::size_t lastOffset, __m128i first, __m128i last)
{
    auto load = [](const char16_t *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
    constexpr std::size_t step = 16 / sizeof(char16_t);
    const __m128i lo = _mm_and_si128(equal128(load(s), first), equal128(load(s + lastOffset), last));
    const __m128i hi = _mm_and_si128(equal128(load(s + step), first),
                                     equal128(load(s + step + lastOffset), last));
    if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0)
        return 0;
    return std::uint64_t(unsigned(_mm_movemask_epi8(lo))) | (std::uint64_t(unsigned(_mm_movemask_epi8(hi))) << 16);
}
#endif

#ifdef QUENDORAK_AVX2
// The code units at `at` that equal `c`: all ones where equal.
__attribute__((target("avx2"))) inline __m256i equal256(const char16_t *at, __m256i c)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    return _mm256_cmpeq_epi16(v, c);
}

// Two vectors of candidate starts from `s`; a bit per byte. The masks are
// combined as vectors and leave them only when some start passed.
__attribute__((target("avx2"))) inline std::uint64_t candidates256(const char16_t *s, std::size_t lastOffset,
                                                                   __m256i first, __m256i last)
{
    constexpr std::size_t step = 32 / sizeof(char16_t);
    const __m256i lo = _mm256_and_si256(equal256(s, first), equal256(s + lastOffset, last));
    const __m256i hi = _mm256_and_si256(equal256(s + step, first), equal256(s + step + lastOffset, last));
    const __m256i any = _mm256_or_si256(lo, hi);
    if (_mm256_testz_si256(any, any))
        return 0;
    return std::uint64_t(unsigned(_mm256_movemask_epi8(lo))) | (std::uint64_t(unsigned(_mm256_movemask_epi8(hi))) << 32);
}

// 64 bytes of candidate starts per round; the last round overlaps the one
// before it instead of falling back to the plain loop.
__attribute__((target("avx2"))) std::size_t findExactAvx2(std::u16string_view text, std::u16string_view pattern,
                                                          std::size_t from)
{
    constexpr std::size_t round = 64 / sizeof(char16_t);
    const std::size_t n = text.size(), m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const char16_t *s = text.data();
    const char16_t *p = pattern.data();
    const std::size_t end = n - m + 1; // one past the last possible start
    if (end - from < round)
        return findPlain(s, from, end, p, m);
    const __m256i first = _mm256_set1_epi16(short(p[0]));
    const __m256i last = _mm256_set1_epi16(short(p[m - 1]));
    for (std::size_t i = from;; i += round) {
        std::uint64_t mask;
        if (i + round <= end) {
            mask = candidates256(s + i, m - 1, first, last);
        } else if (i < end) {
            const std::size_t j = end - round; // starts before i are ruled out
            mask = candidates256(s + j, m - 1, first, last) & (~std::uint64_t(0) << ((i - j) * sizeof(char16_t)));
            i = j;
        } else {
            return npos;
        }
        const std::size_t at = firstMatch(mask, i, s, p, m);
        if (at != npos)
            return at;
    }
}
#endif

} // namespace

namespace {

// The SSE2 form, where the platform has it (else the plain loop).
std::size_t findExactSse2(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    const std::size_t n = text.size(), m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const char16_t *s = text.data();
    const char16_t *p = pattern.data();
    const std::size_t end = n - m + 1;
    std::size_t i = from;
#ifdef QUENDORAK_SSE2
    // 32 bytes of candidate starts per round, filtered on the pattern's
    // first and last characters; only survivors are compared in full.
    constexpr std::size_t round = 32 / sizeof(char16_t);
    const __m128i first = splat128(p[0]);
    const __m128i last = splat128(p[m - 1]);
    for (; i + round <= end; i += round) {
        const std::size_t at = firstMatch(candidates128(s + i, m - 1, first, last), i, s, p, m);
        if (at != npos)
            return at;
    }
#endif
    return findPlain(s, i, end, p, m);
}

} // namespace

Vectors bestVectors()
{
#ifdef QUENDORAK_AVX2
    if (__builtin_cpu_supports("avx2"))
        return Vectors::Avx2;
#endif
#ifdef QUENDORAK_SSE2
    return Vectors::Sse2;
#else
    return Vectors::None;
#endif
}

FindExact exactSearch(Vectors vectors)
{
#ifdef QUENDORAK_AVX2
    if (vectors == Vectors::Avx2)
        return &findExactAvx2;
#endif
    if (vectors == Vectors::None)
        return &findExactPlain;
    return &findExactSse2;
}

} // namespace quendorak
