#include "scan.h"

#include "scanner.h"
#include "skip.h"
#include "vocabulary.h"

#include <QString>

#include "simd.h"

#include <algorithm>
#include <string>

namespace quendorak {

namespace {

constexpr qsizetype longestBracketed = 40;

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

} // namespace

qsizetype bracketedWordEnd(QStringView text, qsizetype open)
{
    // A bracketed word on one line, made of letters, "%" and spaces: any
    // other character before the closing bracket makes it none. The first
    // character that is none of those must be the bracket, at most
    // `longestBracketed` + 1 characters on.
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size(), limit = std::min(n, open + longestBracketed + 2);
    qsizetype close = open + 1;
    bool hasLetter = false, hasMarker = false, stopped = false;
#ifdef QUENDORAK_SSE2
    // Eight characters at a time; those of the round past its stop do not count.
    for (; !stopped && close < limit && close + 8 <= n; close += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + close));
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi16(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, _mm_set1_epi16('a' - 1)),
                                             _mm_cmplt_epi16(folded, _mm_set1_epi16('z' + 1)));
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('%')), _mm_cmpeq_epi16(v, _mm_set1_epi16(' ')));
        const unsigned outside = ~unsigned(_mm_movemask_epi8(_mm_or_si128(letter, other))) & 0xffffu;
        const unsigned before = outside ? (outside & (0u - outside)) - 1 : 0xffffu;
        hasLetter = hasLetter || (unsigned(_mm_movemask_epi8(letter)) & before) != 0;
        hasMarker = hasMarker
            || (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(keywordMarker))))) & before) != 0;
        if (outside) {
            close += qsizetype(lowestBit(outside)) / 2;
            stopped = true;
            break;
        }
    }
#endif
    for (; !stopped && close < limit; ++close) {
        const QChar k(s[close]);
        if (isAsciiLetter(k)) {
            hasLetter = true;
            hasMarker = hasMarker || k == QLatin1Char(keywordMarker);
        } else if (k != QLatin1Char('%') && k != QLatin1Char(' ')) {
            break;
        }
    }
    if (close >= limit || s[close] != u']' || !hasLetter)
        return -1;
    // A keyword inside completes a marker once rewritten ("[%GDouble]").
    for (qsizetype j = open + 1; hasMarker && j < close; ++j)
        if (text[j] == QLatin1Char(keywordMarker) && keywordAt(text, j))
            return -1;
    return close;
}

std::string typedForm(QStringView word)
{
    std::string typed;
    typed.reserve(std::size_t(word.size()));
    for (QChar k : word) {
        const char16_t u = k.unicode();
        if (u != ' ')
            typed.push_back(char(u >= 'A' && u <= 'Z' ? u + 32 : u));
    }
    return typed;
}

void Scanner::emitLate(const Finding &f)
{
    if (!m_enabled[std::size_t(f.check)])
        return;
    ++m_result.total;
    m_late.push_back(f);
}

ScanResult Scanner::run()
{
    Lexer lexer(m_text);
    Token t;
    while (nextToken(lexer, t))
        token(t);
    finish();
    m_result.findings.insert(m_result.findings.end(), m_late.begin(), m_late.end());
    return std::move(m_result);
}

// Whether the "=" at `p` may be followed by a call that opens a file: the
// handles act on nothing else after it (a comment may stand between).
bool Scanner::assignsOpening(qsizetype p) const
{
    qsizetype i = p + 1;
    while (i < m_text.size() && m_text[i].unicode() <= ' ')
        ++i;
    if (i >= m_text.size())
        return false;
    const QChar c = m_text[i];
    if (c == QLatin1Char(keywordMarker) || c == QLatin1Char('/'))
        return true;
    // The C names of the calls that open a file, by their first letter.
    for (const CallName &name : openers)
        if (!name.marked && !name.word.empty() && c == QLatin1Char(name.word.front()))
            return true;
    return false;
}

// The next token some check needs: every token while a handle is followed,
// else the next that starts at a stop, the rest passed over. A stop inside
// a name or a number goes on from that token's end, so nothing is cut twice.
bool Scanner::nextToken(Lexer &lexer, Token &t)
{
    if (!m_skipping || !m_handles.calm())
        return lexer.next(t);
    const bool watching = !m_handles.idle();
    qsizetype boundary = lexer.position(), p = boundary, depth = 0;
    bool lineStart = lexer.atLineStart();
    QChar c;
    for (;; ++p) {
        p = nextStop(m_text, p, depth, watching);
        if (p >= m_text.size()) {
            m_handles.addDepth(depth);
            return false;
        }
        c = m_text[p];
        if (isWordStop(c, watching)) {
            const qsizetype end = coveringTokenEnd(m_text, boundary, p);
            if (end < 0)
                break;
            // A token ends there: the search goes on after it.
            boundary = end;
            lineStart = false;
            p = end - 1;
            continue;
        }
        if (c != QLatin1Char('=') || assignsOpening(p))
            break;
    }
    m_handles.addDepth(depth);
    if (c == QLatin1Char('=')) {
        // The handles look at the code token before an "=": cut the code
        // since the last token they were given (comments left out).
        Lexer since(m_text);
        since.restart(m_handedEnd, false);
        Token u;
        while (since.next(u) && u.begin < p)
            if (u.kind != TokenKind::LineComment && u.kind != TokenKind::BlockComment)
                m_handles.setPrevious(u);
    }
    lexer.restart(p, c == QLatin1Char('#') && firstOnLine(m_text, boundary, lineStart, p));
    return lexer.next(t);
}

void Scanner::token(const Token &t)
{
    switch (t.kind) {
    case TokenKind::Identifier:
        identifier(t);
        break;
    case TokenKind::String:
        literalOrComment(t, Check::VocabularyInString);
        break;
    case TokenKind::LineComment:
    case TokenKind::BlockComment:
        literalOrComment(t, Check::VocabularyInComment);
        return; // comments are whitespace to the code around them
    case TokenKind::Punct:
        if (m_text[t.begin] == QLatin1Char('['))
            bracket(t);
        else if (m_text[t.begin] == QLatin1Char('#') && t.firstOnLine)
            directive(t.begin);
        break;
    case TokenKind::Number:
    case TokenKind::Char:
        break;
    }
    if (m_handles.next(t))
        emitLate(m_handles.found());
    m_handedEnd = t.end;
}

void Scanner::literalOrComment(const Token &t, Check where)
{
    const bool literal = where == Check::VocabularyInString;
    const qsizetype end = t.end;
    static constexpr char16_t vocabularyStarts[] = {char16_t(keywordMarker), u'['};
    for (qsizetype i = t.begin + 1; (i = findAnyOf(m_text, i, end, {vocabularyStarts, 2})) < end; ++i) {
        const QChar c = m_text[i];
        if (c == QLatin1Char(keywordMarker)) {
            const Rule *r = keywordAt(m_text, i);
            if (!r || qsizetype(patternLength(*r)) > end - i)
                continue;
            // "[%GDouble]" inside a format string completes a marker.
            const bool completesMarker = m_text[i - 1] == QLatin1Char('[')
                || (m_text[i - 1] == QLatin1Char('%') && i >= 2 && m_text[i - 2] == QLatin1Char('['));
            if (!completesMarker)
                emit({i, qsizetype(patternLength(*r)), where, r});
            i += qsizetype(patternLength(*r)) - 1;
        } else if (c == QLatin1Char('[')) {
            const Rule *r = markerAt(m_text, i);
            if (r && qsizetype(r->word.size()) <= end - i) {
                if (r->place != Place::Literal)
                    emit({i, qsizetype(r->word.size()), where, r});
                i += qsizetype(r->word.size()) - 1;
            } else if (literal) {
                spelling(i);
            }
        }
    }
}

ScanResult scan(QStringView text, const Enabled &enabled, qsizetype keep, bool skipping)
{
    return Scanner(text, enabled, keep, skipping).run();
}

} // namespace quendorak
