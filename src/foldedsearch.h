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
    // The filter compares the first and third characters with bit 0x20 set,
    // which folds ASCII letters (the second would let every "GAffiche"
    // through for "GAttend"); a word shorter than three, or whose filtered
    // letters a non-ASCII character also folds onto ("s", "k"), goes
    // without it.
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
            if (w.size() < 3 || foldedOnto(lowered[k][0]) || foldedOnto(lowered[k][2]))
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

    // Whether word `k` starts at one of the candidates in `mask`, two bits
    // per code unit from `base`.
    bool matchAmong(std::size_t k, std::uint32_t mask, const char16_t *s, std::size_t base, std::size_t n) const
    {
        for (; mask != 0; mask &= mask - 1, mask &= mask - 1)
            if (wordAt(k, s, base + std::size_t(lowestBit(mask)) / 2, n))
                return true;
        return false;
    }
};

namespace folded {

// The vector rounds: each rules out the starts at the positions it covers,
// reading the characters there and two further on; the last round overlaps
// the one before it so that every load stays inside the text, and a start
// in the last two positions cannot hold a word of three. On return, `i` is
// n when every start was ruled out, and is left as it was for a text too
// short for one round.
#ifdef QUENDORAK_AVX2
__attribute__((target("avx2"))) inline __m256i lowered256(const char16_t *at, __m256i caseBit)
{
    return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at)), caseBit);
}

template<std::size_t N>
__attribute__((target("avx2"))) bool scanAvx2(const FoldedWords<N> &w, const char16_t *s, std::size_t n, std::size_t &i)
{
    const __m256i caseBit = _mm256_set1_epi16(0x20);
    __m256i first[N], third[N];
    for (std::size_t k = 0; k < N; ++k) {
        first[k] = _mm256_set1_epi16(short(w.lowered[k][0] | 0x20));
        third[k] = _mm256_set1_epi16(short(w.lowered[k][2] | 0x20));
    }
    constexpr std::size_t step = 16, reach = step + 2;
    if (n < reach)
        return false;
    for (const std::size_t last = n - reach;; i += step) {
        const std::size_t at = i < last ? i : last;
        const __m256i a = lowered256(s + at, caseBit), b = lowered256(s + at + 2, caseBit);
        __m256i hit[N];
        __m256i any = _mm256_setzero_si256();
        for (std::size_t k = 0; k < N; ++k) {
            hit[k] = _mm256_and_si256(_mm256_cmpeq_epi16(a, first[k]), _mm256_cmpeq_epi16(b, third[k]));
            any = _mm256_or_si256(any, hit[k]);
        }
        if (!_mm256_testz_si256(any, any))
            for (std::size_t k = 0; k < N; ++k)
                if (w.matchAmong(k, std::uint32_t(_mm256_movemask_epi8(hit[k])), s, at, n))
                    return true;
        if (at == last)
            break;
    }
    i = n;
    return false;
}
#endif

#ifdef QUENDORAK_SSE2
template<std::size_t N>
bool scanSse2(const FoldedWords<N> &w, const char16_t *s, std::size_t n, std::size_t &i)
{
    const __m128i caseBit = _mm_set1_epi16(0x20);
    __m128i first[N], third[N];
    for (std::size_t k = 0; k < N; ++k) {
        first[k] = _mm_set1_epi16(short(w.lowered[k][0] | 0x20));
        third[k] = _mm_set1_epi16(short(w.lowered[k][2] | 0x20));
    }
    auto load = [&](std::size_t at) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at)), caseBit);
    };
    constexpr std::size_t step = 8, reach = step + 2;
    if (n < reach)
        return false;
    for (const std::size_t last = n - reach;; i += step) {
        const std::size_t at = i < last ? i : last;
        const __m128i a = load(at), b = load(at + 2);
        std::uint32_t mask[N];
        std::uint32_t any = 0;
        for (std::size_t k = 0; k < N; ++k) {
            const __m128i hit = _mm_and_si128(_mm_cmpeq_epi16(a, first[k]), _mm_cmpeq_epi16(b, third[k]));
            mask[k] = std::uint32_t(_mm_movemask_epi8(hit));
            any |= mask[k];
        }
        if (any != 0)
            for (std::size_t k = 0; k < N; ++k)
                if (w.matchAmong(k, mask[k], s, at, n))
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
