// A search for any of a few ASCII words under Qt's case folding, in one
// pass: the console probe's question, the answer of
// QString::indexOf(word, 0, Qt::CaseInsensitive) >= 0 for some word.
#pragma once

#include "search.h"
#include "simd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quendorak {

// Qt's case folding, restricted to what can meet an ASCII word: ASCII
// letters, and the two non-ASCII characters that fold onto ASCII letters.
constexpr char16_t fold(char16_t c)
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

// The words, folded, and what the vector filter needs to know of them.
template<std::size_t N>
struct FoldedWords {
    static constexpr std::size_t longestWord = 32;
    std::array<std::array<char16_t, longestWord>, N> lowered {};
    std::array<std::size_t, N> size {};
    bool anyEmpty = false;
    // The filter compares the first three characters, narrowed to bytes,
    // with bit 0x20 set, which folds ASCII letters (two of them would let
    // every "GAffiche" through for "GEffaceEcran" or "GAttend"); a word
    // shorter than three, or whose filtered letters a non-ASCII character
    // also folds onto ("s", "k"), goes without it.
    static constexpr std::size_t filtered = 3;
    bool filterable = true;

    constexpr explicit FoldedWords(const std::array<std::string_view, N> &words)
    {
        for (std::size_t k = 0; k < N; ++k) {
            const std::string_view w = words[k];
            if (w.size() > longestWord)
                throw "a folded search word is too long";
            for (std::size_t j = 0; j < w.size(); ++j)
                lowered[k][j] = fold(char16_t(static_cast<unsigned char>(w[j])));
            size[k] = w.size();
            if (w.empty()) {
                anyEmpty = true;
                continue;
            }
            auto foldedOnto = [](char16_t c) { return c == u's' || c == u'k'; };
            if (w.size() < filtered || foldedOnto(lowered[k][0]) || foldedOnto(lowered[k][1]) || foldedOnto(lowered[k][2]))
                filterable = false;
        }
    }

    // Whether word `k` stands at `at`; the last character is compared first,
    // where a near miss often differs.
    bool wordAt(std::size_t k, const char16_t *s, std::size_t at, std::size_t n) const
    {
        const std::size_t m = size[k];
        return m == 0
            || (m <= n - at && fold(s[at + m - 1]) == lowered[k][m - 1] && foldedEqualAt(s + at, lowered[k].data(), m));
    }

    bool matchAt(const char16_t *s, std::size_t at, std::size_t n) const
    {
        for (std::size_t k = 0; k < N; ++k)
            if (wordAt(k, s, at, n))
                return true;
        return false;
    }

};

namespace folded {

// The vector rounds: each rules out the starts at the positions it covers,
// reading the characters there and two further on, each narrowed to a byte
// (with unsigned saturation: past 0xFF, or past 0x7FFF, none is an ASCII
// letter), so that one comparison covers twice as many positions; the last
// round overlaps the one before it so that every load stays inside the text,
// and a start in the last two positions cannot hold a word of three. A round
// that lets a start through looks at its starts one by one. On return, `i`
// is n when every start was ruled out, and is left as it was for a text too
// short for one round.
//
// Narrowing two vectors of units packs them lane by lane: byte b of the
// result stands for unit (b % 16 < 8 ? 0 : half) + 8 * (b / 16) + b % 8 of
// the first vector's start, where half is the units in one vector.
constexpr std::size_t unitOfByte(std::size_t b, std::size_t half)
{
    return (b % 16 < 8 ? 0 : half) + 8 * (b / 16) + b % 8;
}

template<std::size_t N>
bool anyAmong(const FoldedWords<N> &w, std::uint32_t mask, const char16_t *s, std::size_t at, std::size_t half, std::size_t n)
{
    for (; mask != 0; mask &= mask - 1)
        if (w.matchAt(s, at + unitOfByte(lowestBit(mask), half), n))
            return true;
    return false;
}

#ifdef QUENDORAK_AVX2
__attribute__((target("avx2"))) inline __m256i narrowed256(const char16_t *at, __m256i caseBit)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 16));
    return _mm256_or_si256(_mm256_packus_epi16(a, b), caseBit);
}

template<std::size_t N>
__attribute__((target("avx2"))) bool scanAvx2(const FoldedWords<N> &w, const char16_t *s, std::size_t n, std::size_t &i)
{
    const __m256i caseBit = _mm256_set1_epi8(0x20);
    __m256i c0[N], c1[N], c2[N];
    for (std::size_t k = 0; k < N; ++k) {
        c0[k] = _mm256_set1_epi8(char(w.lowered[k][0] | 0x20));
        c1[k] = _mm256_set1_epi8(char(w.lowered[k][1] | 0x20));
        c2[k] = _mm256_set1_epi8(char(w.lowered[k][2] | 0x20));
    }
    constexpr std::size_t step = 32, reach = step + 2;
    if (n < reach)
        return false;
    for (const std::size_t last = n - reach;; i += step) {
        const std::size_t at = i < last ? i : last;
        const __m256i b0 = narrowed256(s + at, caseBit), b1 = narrowed256(s + at + 1, caseBit),
                      b2 = narrowed256(s + at + 2, caseBit);
        __m256i any = _mm256_setzero_si256();
        for (std::size_t k = 0; k < N; ++k)
            any = _mm256_or_si256(any, _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(b0, c0[k]), _mm256_cmpeq_epi8(b1, c1[k])),
                                                        _mm256_cmpeq_epi8(b2, c2[k])));
        if (!_mm256_testz_si256(any, any) && anyAmong(w, std::uint32_t(_mm256_movemask_epi8(any)), s, at, 16, n))
            return true;
        if (at == last)
            break;
    }
    i = n;
    return false;
}
#endif

#ifdef QUENDORAK_SSE2
inline __m128i narrowed128(const char16_t *at, __m128i caseBit)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 8));
    return _mm_or_si128(_mm_packus_epi16(a, b), caseBit);
}

template<std::size_t N>
bool scanSse2(const FoldedWords<N> &w, const char16_t *s, std::size_t n, std::size_t &i)
{
    const __m128i caseBit = _mm_set1_epi8(0x20);
    __m128i c0[N], c1[N], c2[N];
    for (std::size_t k = 0; k < N; ++k) {
        c0[k] = _mm_set1_epi8(char(w.lowered[k][0] | 0x20));
        c1[k] = _mm_set1_epi8(char(w.lowered[k][1] | 0x20));
        c2[k] = _mm_set1_epi8(char(w.lowered[k][2] | 0x20));
    }
    constexpr std::size_t step = 16, reach = step + 2;
    if (n < reach)
        return false;
    for (const std::size_t last = n - reach;; i += step) {
        const std::size_t at = i < last ? i : last;
        const __m128i b0 = narrowed128(s + at, caseBit), b1 = narrowed128(s + at + 1, caseBit), b2 = narrowed128(s + at + 2, caseBit);
        __m128i any = _mm_setzero_si128();
        for (std::size_t k = 0; k < N; ++k)
            any = _mm_or_si128(any, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, c0[k]), _mm_cmpeq_epi8(b1, c1[k])),
                                                  _mm_cmpeq_epi8(b2, c2[k])));
        const std::uint32_t mask = std::uint32_t(_mm_movemask_epi8(any));
        if (mask != 0 && anyAmong(w, mask, s, at, 8, n))
            return true;
        if (at == last)
            break;
    }
    i = n;
    return false;
}
#endif

} // namespace folded

// Whether `text` holds one of the words.
template<std::size_t N>
bool containsAnyFolded(std::u16string_view text, const FoldedWords<N> &words, Vectors vectors = bestVectors())
{
    if (words.anyEmpty)
        return true;
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (words.filterable && vectors != Vectors::None) {
#ifdef QUENDORAK_AVX2
        if (vectors == Vectors::Avx2 && folded::scanAvx2(words, s, n, i))
            return true;
#endif
#ifdef QUENDORAK_SSE2
        if (i < n && folded::scanSse2(words, s, n, i))
            return true;
#endif
    }
    for (; i < n; ++i)
        if (words.matchAt(s, i, n))
            return true;
    return false;
}

} // namespace quendorak
