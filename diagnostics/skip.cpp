#include "skip.h"

#include "handles.h"
#include "lexer.h"
#include "rules.h"

#include <array>

#include "simd.h"

namespace quendorak {

namespace {

constexpr char16_t stops[] = {u'G', u'[', u'"', u'\'', u'/', u'#', u'='};

constexpr std::array<bool, 128> stopTable = [] {
    std::array<bool, 128> t {};
    for (char16_t c : stops)
        t[c] = true;
    return t;
}();

bool isStop(char16_t c)
{
    return c < 128 && stopTable[c];
}

using skipping::elseWord;
using skipping::ifWord;
using skipping::lowerMarker;

bool isUpperAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z';
}

bool isPairStop(const char16_t *s, qsizetype i, qsizetype n)
{
    if (i + 1 >= n)
        return false;
    const char16_t a = s[i], b = s[i + 1];
    return (a == char16_t(ifWord[0]) && b == char16_t(ifWord[1])) || (a == char16_t(elseWord[0]) && b == char16_t(elseWord[1]))
        || (a == lowerMarker && isUpperAscii(b));
}

bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

} // namespace

namespace {

#ifdef QUENDORAK_SSE2
// Half the set bits of a 16-bit byte mask of 16-bit lanes (two bits a lane).
int halfCount(unsigned m)
{
    m &= 0x5555u;
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0f0fu;
    return int((m + (m >> 8)) & 0x1fu);
}
#endif

template<bool Watching>
qsizetype nextStopOf(QStringView text, qsizetype from, qsizetype &depth)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = from;
#ifdef QUENDORAK_SSE2
    static_assert(sizeof stops / sizeof *stops == 7, "the vector scan compares seven characters");
    const __m128i c0 = _mm_set1_epi16(short(stops[0])), c1 = _mm_set1_epi16(short(stops[1])),
                  c2 = _mm_set1_epi16(short(stops[2])), c3 = _mm_set1_epi16(short(stops[3])),
                  c4 = _mm_set1_epi16(short(stops[4])), c5 = _mm_set1_epi16(short(stops[5])),
                  c6 = _mm_set1_epi16(short(stops[6]));
    const __m128i open = _mm_set1_epi16('('), close = _mm_set1_epi16(')');
    const __m128i call0 = _mm_set1_epi16(short(callStarts.letter[0])),
                  call1 = _mm_set1_epi16(short(callStarts.letter[callStarts.count > 1 ? 1 : 0])),
                  call2 = _mm_set1_epi16(short(callStarts.letter[callStarts.count > 2 ? 2 : 0]));
    // Parentheses are counted in the lanes of `net` (an opening one adds 1,
    // a closing one takes 1), summed on the way out and before a lane could
    // overflow; those of the round that holds the stop are counted one by one.
    __m128i net = _mm_setzero_si128();
    int rounds = 0;
    const auto flush = [&] {
        const __m128i sums = _mm_madd_epi16(net, _mm_set1_epi16(1));
        alignas(16) int lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sums);
        depth += lanes[0] + lanes[1] + lanes[2] + lanes[3];
        net = _mm_setzero_si128();
        rounds = 0;
    };
    const __m128i if0 = _mm_set1_epi16(short(ifWord[0])), if1 = _mm_set1_epi16(short(ifWord[1])),
                  else0 = _mm_set1_epi16(short(elseWord[0])), else1 = _mm_set1_epi16(short(elseWord[1])),
                  lowG = _mm_set1_epi16(short(lowerMarker)), beforeA = _mm_set1_epi16('A' - 1),
                  afterZ = _mm_set1_epi16('Z' + 1);
    // The pairs read one character ahead: the loop stops a character early.
    for (; i + 9 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        const __m128i a = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, c0), _mm_cmpeq_epi16(v, c1)),
                                       _mm_or_si128(_mm_cmpeq_epi16(v, c2), _mm_cmpeq_epi16(v, c3)));
        const __m128i b = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, c4), _mm_cmpeq_epi16(v, c5)),
                                       _mm_cmpeq_epi16(v, c6));
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(w, beforeA), _mm_cmplt_epi16(w, afterZ));
        const __m128i pairs = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(v, if0), _mm_cmpeq_epi16(w, if1)),
                         _mm_and_si128(_mm_cmpeq_epi16(v, else0), _mm_cmpeq_epi16(w, else1))),
            _mm_and_si128(_mm_cmpeq_epi16(v, lowG), upper));
        __m128i all = _mm_or_si128(_mm_or_si128(a, b), pairs);
        if (Watching)
            all = _mm_or_si128(all, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, call0), _mm_cmpeq_epi16(v, call1)),
                                                 _mm_cmpeq_epi16(v, call2)));
        const unsigned mask = unsigned(_mm_movemask_epi8(all));
        if (mask != 0) {
            if (rounds != 0)
                flush();
            // The parentheses of this round before the stop, two bits each.
            const unsigned before = (mask & (0u - mask)) - 1;
            depth += (halfCount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, open))) & before)
                      - halfCount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, close))) & before));
            return i + qsizetype(lowestBit(mask)) / 2;
        }
        net = _mm_add_epi16(_mm_sub_epi16(net, _mm_cmpeq_epi16(v, open)), _mm_cmpeq_epi16(v, close));
        if (++rounds == 16384)
            flush();
    }
    flush();
#endif
    for (; i < n; ++i) {
        if (isStop(s[i]) || isPairStop(s, i, n) || (Watching && isCallStart(s[i])))
            return i;
        depth += s[i] == u'(' ? 1 : s[i] == u')' ? -1 : 0;
    }
    return n;
}

} // namespace

qsizetype nextStop(QStringView text, qsizetype from, qsizetype &depth, bool watching)
{
    return watching ? nextStopOf<true>(text, from, depth) : nextStopOf<false>(text, from, depth);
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

bool firstOnLine(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p)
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
