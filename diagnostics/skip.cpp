#include "skip.h"

#include "handles.h"
#include "lexer.h"
#include "rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "search.h"
#include "simd.h"

namespace quendorak {

namespace {

using skipping::elseWord;
using skipping::ifWord;
using skipping::lowerMarker;

// One block's masks, a bit a character: its stops (but the calls'), the
// calls' first letters, and its parentheses.
struct Masks {
    std::uint64_t stops = 0, calls = 0, open = 0, close = 0;
};

constexpr char16_t singles[] = {u'G', u'[', u'"', u'\'', u'/', u'#', u'='};

bool isUpperAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z';
}

bool isStopAt(const char16_t *p)
{
    const char16_t a = p[0], b = p[1];
    return std::find(std::begin(singles), std::end(singles), a) != std::end(singles)
        || (a == char16_t(ifWord[0]) && b == char16_t(ifWord[1])) || (a == char16_t(elseWord[0]) && b == char16_t(elseWord[1]))
        || (a == lowerMarker && isUpperAscii(b));
}

// The block of 64 characters at `p`, one more readable for the pairs.
Masks classifyScalar(const char16_t *p)
{
    Masks m;
    for (unsigned i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        m.stops |= isStopAt(p + i) ? bit : 0;
        m.calls |= isCallStart(p[i]) ? bit : 0;
        m.open |= p[i] == u'(' ? bit : 0;
        m.close |= p[i] == u')' ? bit : 0;
    }
    return m;
}

#ifdef QUENDORAK_SSE2
// Sixteen characters as bytes: any that is not ASCII becomes one that is
// in no class (0xff, or 0 from a negative lane).
inline __m128i narrowed16(const char16_t *p)
{
    return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8)));
}

inline __m128i equal16(__m128i v, char16_t c)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(c)));
}

Masks classifySse2(const char16_t *p)
{
    Masks m;
    for (unsigned q = 0; q < 4; ++q) {
        // Each character and the one after it, for the pairs.
        const __m128i v = narrowed16(p + 16 * q), w = narrowed16(p + 16 * q + 1);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(w, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(w, _mm_set1_epi8('Z' + 1)));
        __m128i stop = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(equal16(v, char16_t(ifWord[0])), equal16(w, char16_t(ifWord[1]))),
                         _mm_and_si128(equal16(v, char16_t(elseWord[0])), equal16(w, char16_t(elseWord[1])))),
            _mm_and_si128(equal16(v, lowerMarker), upper));
        for (char16_t c : singles)
            stop = _mm_or_si128(stop, equal16(v, c));
        __m128i call = equal16(v, callStarts.letter[0]);
        for (std::size_t k = 1; k < callStarts.count; ++k)
            call = _mm_or_si128(call, equal16(v, callStarts.letter[k]));
        const unsigned at = 16 * q;
        m.stops |= std::uint64_t(unsigned(_mm_movemask_epi8(stop))) << at;
        m.calls |= std::uint64_t(unsigned(_mm_movemask_epi8(call))) << at;
        m.open |= std::uint64_t(unsigned(_mm_movemask_epi8(equal16(v, u'(')))) << at;
        m.close |= std::uint64_t(unsigned(_mm_movemask_epi8(equal16(v, u')')))) << at;
    }
    return m;
}
#endif

#ifdef QUENDORAK_AVX2
// The same, 32 characters a round. Packing works lane by lane: the
// quarters are put back in order.
__attribute__((target("avx2"))) inline __m256i narrowed32(const char16_t *p)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 16));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xd8);
}

__attribute__((target("avx2"))) inline __m256i equal32(__m256i v, char16_t c)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(c)));
}

__attribute__((target("avx2"))) inline std::uint64_t bits32(__m256i m, unsigned at)
{
    return std::uint64_t(unsigned(_mm256_movemask_epi8(m))) << at;
}

__attribute__((target("avx2"))) void classifyAvx2(const char16_t *p, Masks *blocks, unsigned count)
{
    for (unsigned r = 0; r < 2 * count; ++r) {
        const __m256i v = narrowed32(p + 32 * r), w = narrowed32(p + 32 * r + 1);
        const __m256i upper = _mm256_and_si256(_mm256_cmpgt_epi8(w, _mm256_set1_epi8('A' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('Z' + 1), w));
        __m256i stop = _mm256_and_si256(equal32(v, lowerMarker), upper);
        stop = _mm256_or_si256(stop, _mm256_and_si256(equal32(v, char16_t(ifWord[0])), equal32(w, char16_t(ifWord[1]))));
        stop = _mm256_or_si256(stop, _mm256_and_si256(equal32(v, char16_t(elseWord[0])), equal32(w, char16_t(elseWord[1]))));
        for (char16_t c : singles)
            stop = _mm256_or_si256(stop, equal32(v, c));
        __m256i call = equal32(v, callStarts.letter[0]);
        for (std::size_t k = 1; k < callStarts.count; ++k)
            call = _mm256_or_si256(call, equal32(v, callStarts.letter[k]));
        Masks &m = blocks[r / 2];
        const unsigned at = 32 * (r % 2);
        m.stops |= bits32(stop, at);
        m.calls |= bits32(call, at);
        m.open |= bits32(equal32(v, u'('), at);
        m.close |= bits32(equal32(v, u')'), at);
    }
}
#endif

bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

} // namespace

StopFinder::StopFinder(QStringView text, Vectors vectors) : m_text(text), m_vectors(vectors)
{
#ifndef QUENDORAK_AVX2
    if (m_vectors == Vectors::Avx2)
        m_vectors = Vectors::Sse2;
#endif
#ifndef QUENDORAK_SSE2
    m_vectors = Vectors::None;
#endif
#if defined(QUENDORAK_AVX2)
    // Only with AVX2, so that the test comparing the vectors compares the counts too.
    m_popcnt = m_vectors == Vectors::Avx2 && __builtin_cpu_supports("popcnt");
#endif
}

void StopFinder::load(qsizetype base)
{
    constexpr unsigned blocks = chunk / 64;
    const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16());
    const qsizetype n = m_text.size();
    // The pairs read one character past the chunk. The last chunk is read
    // from a copy, blanks after the text's end.
    char16_t tail[chunk + 32];
    const char16_t *p = s + base;
    if (base + chunk + 32 > n) {
        std::fill(std::copy(p, s + n, tail), std::end(tail), u'\0');
        p = tail;
    }
    Masks m[blocks];
#if defined(QUENDORAK_AVX2)
    if (m_vectors == Vectors::Avx2)
        classifyAvx2(p, m, blocks);
#endif
#if defined(QUENDORAK_SSE2)
    if (m_vectors == Vectors::Sse2)
        for (unsigned j = 0; j < blocks; ++j)
            m[j] = classifySse2(p + 64 * j);
#endif
    if (m_vectors == Vectors::None)
        for (unsigned j = 0; j < blocks; ++j)
            m[j] = classifyScalar(p + 64 * j);
    for (unsigned j = 0; j < blocks; ++j) {
        m_stops[j] = m[j].stops;
        m_calls[j] = m[j].calls;
        m_open[j] = m[j].open;
        m_close[j] = m[j].close;
    }
    m_base = base;
}

qsizetype skipping::runTokenEnd(QStringView text, qsizetype boundary, qsizetype p)
{
    auto inRun = [&](qsizetype i) { return isIdentifierChar(text[i]) || text[i] == QLatin1Char('.'); };
    // Names, numbers and dots run up to `p`: cut them as the lexer does,
    // from the run's start, which starts a token.
    qsizetype r = p - 1;
    while (r > boundary && inRun(r - 1))
        --r;
    Lexer lexer(text);
    lexer.restart(r, false);
    Token t{TokenKind::Punct, p, p, false};
    while (lexer.next(t) && t.end <= p) {
    }
    return t.begin == p ? -1 : t.end;
}

bool skipping::firstOnLineAfterBlanks(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p)
{
    qsizetype i = p;
    for (; i > boundary && isBlank(text[i - 1]); --i)
        if (text[i - 1] == QLatin1Char('\n') || text[i - 1] == QLatin1Char('\r'))
            return true;
    // Blanks back to the boundary: what held there holds; else a token ends
    // on this line just before the blanks.
    return i == boundary && lineStartAtBoundary;
}

} // namespace quendorak
