#include "search.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SSE2 1
#endif
#if defined(QUENDORAK_SSE2) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define QUENDORAK_AVX2 1
#endif

#include <cstdint>

namespace quendorak {
namespace {

constexpr std::size_t npos = std::size_t(-1);

template<typename Char>
inline bool equalAt(const Char *s, const Char *p, std::size_t m)
{
    for (std::size_t j = 0; j < m; ++j)
        if (s[j] != p[j])
            return false;
    return true;
}

inline unsigned lowestBit(std::uint64_t mask)
{
#if defined(__GNUC__) || defined(__clang__)
    return unsigned(__builtin_ctzll(mask));
#else
    unsigned bit = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

// The plain loop, for short texts, tails and CPUs without vectors.
template<typename Char>
std::size_t findPlain(const Char *s, std::size_t from, std::size_t end, const Char *p, std::size_t m)
{
    for (std::size_t i = from; i < end; ++i)
        if (s[i] == p[0] && s[i + m - 1] == p[m - 1] && equalAt(s + i, p, m))
            return i;
    return npos;
}

template<typename Char>
std::size_t findExactPlain(std::basic_string_view<Char> text, std::basic_string_view<Char> pattern, std::size_t from)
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

template<typename Char>
inline std::size_t firstMatch(std::uint64_t mask, std::size_t base, const Char *s, const Char *p, std::size_t m)
{
    return firstCandidate<sizeof(Char)>(mask, base, [&](std::size_t at) { return equalAt(s + at, p, m); });
}

#ifdef QUENDORAK_SSE2
template<typename Char>
inline __m128i splat128(Char c)
{
    if constexpr (sizeof(Char) == 1)
        return _mm_set1_epi8(char(c));
    else
        return _mm_set1_epi16(short(c));
}

template<typename Char>
inline __m128i equal128(__m128i a, __m128i b)
{
    if constexpr (sizeof(Char) == 1)
        return _mm_cmpeq_epi8(a, b);
    else
        return _mm_cmpeq_epi16(a, b);
}

// Two vectors of candidate starts from `s` whose first and last characters
// both equal the pattern's; a bit per byte.
template<typename Char>
inline std::uint64_t candidates128(const Char *s, std::size_t lastOffset, __m128i first, __m128i last)
{
    auto load = [](const Char *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
    constexpr std::size_t step = 16 / sizeof(Char);
    const __m128i lo = _mm_and_si128(equal128<Char>(load(s), first), equal128<Char>(load(s + lastOffset), last));
    const __m128i hi = _mm_and_si128(equal128<Char>(load(s + step), first),
                                     equal128<Char>(load(s + step + lastOffset), last));
    if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0)
        return 0;
    return std::uint64_t(unsigned(_mm_movemask_epi8(lo))) | (std::uint64_t(unsigned(_mm_movemask_epi8(hi))) << 16);
}
#endif

#ifdef QUENDORAK_AVX2
// The code units at `at` that equal `c`: all ones where equal.
template<typename Char>
__attribute__((target("avx2"))) inline __m256i equal256(const Char *at, __m256i c)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    if constexpr (sizeof(Char) == 1)
        return _mm256_cmpeq_epi8(v, c);
    else
        return _mm256_cmpeq_epi16(v, c);
}

// Two vectors of candidate starts from `s`; a bit per byte. The masks are
// combined as vectors and leave them only when some start passed.
template<typename Char>
__attribute__((target("avx2"))) inline std::uint64_t candidates256(const Char *s, std::size_t lastOffset,
                                                                   __m256i first, __m256i last)
{
    constexpr std::size_t step = 32 / sizeof(Char);
    const __m256i lo = _mm256_and_si256(equal256(s, first), equal256(s + lastOffset, last));
    const __m256i hi = _mm256_and_si256(equal256(s + step, first), equal256(s + step + lastOffset, last));
    const __m256i any = _mm256_or_si256(lo, hi);
    if (_mm256_testz_si256(any, any))
        return 0;
    return std::uint64_t(unsigned(_mm256_movemask_epi8(lo))) | (std::uint64_t(unsigned(_mm256_movemask_epi8(hi))) << 32);
}

// 64 bytes of candidate starts per round; the last round overlaps the one
// before it instead of falling back to the plain loop.
template<typename Char>
__attribute__((target("avx2"))) std::size_t findExactAvx2(std::basic_string_view<Char> text,
                                                          std::basic_string_view<Char> pattern, std::size_t from)
{
    constexpr std::size_t round = 64 / sizeof(Char);
    const std::size_t n = text.size(), m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const Char *s = text.data();
    const Char *p = pattern.data();
    const std::size_t end = n - m + 1; // one past the last possible start
    if (end - from < round)
        return findPlain(s, from, end, p, m);
    __m256i first, last;
    if constexpr (sizeof(Char) == 1) {
        first = _mm256_set1_epi8(char(p[0]));
        last = _mm256_set1_epi8(char(p[m - 1]));
    } else {
        first = _mm256_set1_epi16(short(p[0]));
        last = _mm256_set1_epi16(short(p[m - 1]));
    }
    for (std::size_t i = from;; i += round) {
        std::uint64_t mask;
        if (i + round <= end) {
            mask = candidates256(s + i, m - 1, first, last);
        } else if (i < end) {
            const std::size_t j = end - round; // starts before i are ruled out
            mask = candidates256(s + j, m - 1, first, last) & (~std::uint64_t(0) << ((i - j) * sizeof(Char)));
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
template<typename Char>
std::size_t findExactSse2(std::basic_string_view<Char> text, std::basic_string_view<Char> pattern, std::size_t from)
{
    const std::size_t n = text.size(), m = pattern.size();
    if (from > n || n - from < m)
        return npos;
    const Char *s = text.data();
    const Char *p = pattern.data();
    const std::size_t end = n - m + 1;
    std::size_t i = from;
#ifdef QUENDORAK_SSE2
    // 32 bytes of candidate starts per round, filtered on the pattern's
    // first and last characters; only survivors are compared in full.
    constexpr std::size_t round = 32 / sizeof(Char);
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

template<typename Char>
FindExact<Char> exactSearch(Vectors vectors)
{
#ifdef QUENDORAK_AVX2
    if (vectors == Vectors::Avx2)
        return &findExactAvx2<Char>;
#endif
    if (vectors == Vectors::None)
        return &findExactPlain<Char>;
    return &findExactSse2<Char>;
}

template FindExact<char> exactSearch<char>(Vectors);
template FindExact<char16_t> exactSearch<char16_t>(Vectors);

} // namespace quendorak
