#include "scan.h"

#include "handles.h"
#include "lexer.h"
#include "skip.h"
#include "vocabulary.h"

#include <QString>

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
    // A bracketed word on one line, made of letters, "%" and spaces.
    qsizetype close = open + 1;
    bool wordLike = true, hasLetter = false;
    while (close < text.size() && close - open <= longestBracketed && text[close] != QLatin1Char(']')
           && text[close] != QLatin1Char('[') && text[close] != QLatin1Char('\n') && text[close] != QLatin1Char('\r')) {
        const QChar k = text[close];
        hasLetter = hasLetter || isAsciiLetter(k);
        wordLike = wordLike && (isAsciiLetter(k) || k == QLatin1Char('%') || k == QLatin1Char(' '));
        ++close;
    }
    if (close >= text.size() || text[close] != QLatin1Char(']') || !wordLike || !hasLetter)
        return -1;
    // A keyword inside completes a marker once rewritten ("[%GDouble]").
    for (qsizetype j = open + 1; j < close; ++j)
        if (keywordAt(text, j))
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

namespace {

bool isUpper(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

bool endsWithSemicolon(const Rule &r)
{
    return !r.replacement.empty() && r.replacement.back() == ';';
}

// The headers the frame opening brings, whose calls fail above it.
constexpr std::array<std::string_view, 3> frameHeaders = {"stdio.h", "stdlib.h", "windows.h"};

class Scanner
{
public:
    Scanner(QStringView text, const Enabled &enabled, qsizetype keep, bool skipping)
        : m_text(text), m_enabled(enabled), m_keep(keep), m_skipping(skipping), m_handles(text)
    {
    }

    ScanResult run();

private:
    bool nextToken(Lexer &lexer, Token &t);
    bool assignsOpening(qsizetype p) const;
    void token(const Token &t);
    void emit(const Finding &f);
    void emitLate(const Finding &f);
    bool detailWanted() const { return qsizetype(m_result.findings.size()) < m_keep; }

    void identifier(const Token &t);
    void keywordUse(const Rule &r, qsizetype at, qsizetype end);
    void bracket(const Token &t);
    void literalOrComment(const Token &t, Check where);
    void directive(qsizetype hash);
    void semicolonAfter(const Rule &r, qsizetype end);
    void spelling(qsizetype open, bool subscriptAllowed);
    void finish();
    bool included(std::string_view header) const;

    QStringView m_text;
    const Enabled &m_enabled;
    qsizetype m_keep;
    bool m_skipping;
    ScanResult m_result;
    std::vector<Finding> m_late; // findings whose place is behind the scan

    // The frame.
    qsizetype m_openings = 0, m_closings = 0;
    qsizetype m_firstOpening = -1, m_secondOpening = -1, m_firstClosing = -1, m_secondClosing = -1;

    // Include lines seen so far, and the first call above the frame for
    // each of its headers, and the first pause with no console header.
    std::vector<QString> m_includes;
    std::array<Finding, frameHeaders.size()> m_beforeFrame{};
    std::array<bool, frameHeaders.size()> m_beforeFrameSeen{};
    bool m_pauseSeen = false;
    Finding m_pause;

    HandleTracker m_handles;
    qsizetype m_handedEnd = 0; // where the last token given to the handles ends
};

void Scanner::emit(const Finding &f)
{
    if (!m_enabled[std::size_t(f.check)])
        return;
    ++m_result.total;
    if (detailWanted())
        m_result.findings.push_back(f);
}

void Scanner::emitLate(const Finding &f)
{
    if (!m_enabled[std::size_t(f.check)])
        return;
    ++m_result.total;
    m_late.push_back(f);
}

bool Scanner::included(std::string_view header) const
{
    const QString name = latin1(header);
    const bool console = header == "conio.c";
    for (const QString &inc : m_includes)
        if (inc == name || (console && inc.startsWith(QLatin1String("conio."))))
            return true;
    return false;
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

// The next token some check needs: every token while a handle is followed,
// else the next that starts at a stop, the rest passed over.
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
    return c == QLatin1Char(keywordMarker) || c == QLatin1Char('f') || c == QLatin1Char('/');
}

bool Scanner::nextToken(Lexer &lexer, Token &t)
{
    if (!m_skipping || !m_handles.idle())
        return lexer.next(t);
    const qsizetype boundary = lexer.position();
    qsizetype p = boundary, depth = 0;
    QChar c;
    for (;; ++p) {
        p = nextStop(m_text, p, depth);
        if (p >= m_text.size()) {
            m_handles.addDepth(depth);
            return false;
        }
        c = m_text[p];
        if (c == QLatin1Char(keywordMarker) ? startsToken(m_text, boundary, p) : c != QLatin1Char('=') || assignsOpening(p))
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
    lexer.restart(p, c == QLatin1Char('#') && firstOnLine(m_text, boundary, lexer.atLineStart(), p));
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
    if (const std::optional<Finding> emptied = m_handles.next(t))
        emitLate(*emptied);
    m_handedEnd = t.end;
}

void Scanner::identifier(const Token &t)
{
    const qsizetype at = t.begin;
    if (m_text[at] != QLatin1Char(keywordMarker) || at + 1 >= t.end || !isUpper(m_text[at + 1]))
        return;
    if (const Rule *r = keywordAt(m_text, at)) {
        const qsizetype end = at + qsizetype(patternLength(*r));
        if (end < t.end)
            emit({at, t.end - at, Check::KeywordSuffix, r});
        keywordUse(*r, at, end);
        return;
    }
    // The marker and a capitalised word of letters: compared with the keywords.
    if (t.end - at - 1 > 20)
        return;
    for (qsizetype i = at + 1; i < t.end; ++i)
        if (!isAsciiLetter(m_text[i]))
            return;
    const std::string typed = typedForm(m_text.mid(at + 1, t.end - at - 1));
    if (const Rule *r = closestKeyword(typed, detailWanted()))
        emit({at, t.end - at, Check::UnknownKeyword, r});
}

void Scanner::keywordUse(const Rule &r, qsizetype at, qsizetype end)
{
    if (r.replacement == frameOpening) {
        if (m_openings == 0)
            m_firstOpening = at;
        else if (m_openings == 1)
            m_secondOpening = at;
        ++m_openings;
    } else if (r.replacement == frameClosing) {
        if (m_closings == 0)
            m_firstClosing = at;
        else if (m_closings == 1)
            m_secondClosing = at;
        ++m_closings;
    }
    if (m_openings == 0 && !r.header.empty()) {
        for (std::size_t h = 0; h < frameHeaders.size(); ++h) {
            if (r.header == frameHeaders[h] && !m_beforeFrameSeen[h] && !included(r.header)) {
                m_beforeFrameSeen[h] = true;
                m_beforeFrame[h] = {at, end - at, Check::CallBeforeFrame, &r};
            }
        }
    }
    if (r.word == "Pause" && !m_pauseSeen && !included("conio.c")) {
        m_pauseSeen = true;
        m_pause = {at, end - at, Check::PauseWithoutConsole, &r};
    }
    semicolonAfter(r, end);
}

void Scanner::semicolonAfter(const Rule &r, qsizetype end)
{
    if (!endsWithSemicolon(r))
        return;
    qsizetype k = end;
    while (k < m_text.size() && (m_text[k] == QLatin1Char(' ') || m_text[k] == QLatin1Char('\t')))
        ++k;
    if (k < m_text.size() && m_text[k] == QLatin1Char(';'))
        emit({k, 1, Check::DoubleSemicolon, &r, end, end - qsizetype(patternLength(r))});
}

void Scanner::bracket(const Token &t)
{
    const qsizetype at = t.begin;
    const bool afterName = at > 0 && (isIdentifierChar(m_text[at - 1]) || m_text[at - 1] == QLatin1Char(']'));
    if (const Rule *r = markerAt(m_text, at)) {
        const char first = r->replacement.front();
        const bool gluesOn = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
        if (afterName && gluesOn)
            emit({at, qsizetype(r->word.size()), Check::MarkerAfterName, r});
        semicolonAfter(*r, at + qsizetype(r->word.size()));
        return;
    }
    spelling(at, afterName);
}

// A bracketed word close to a marker. In code, right after a name it is a
// subscript (a variable that happens to look like a marker) and stays silent.
void Scanner::spelling(qsizetype open, bool afterName)
{
    if (afterName)
        return;
    const qsizetype close = bracketedWordEnd(m_text, open);
    if (close < 0)
        return;
    const std::string typed = typedForm(m_text.mid(open + 1, close - open - 1));
    if (const Rule *r = closestMarker(typed, detailWanted()))
        emit({open, close - open + 1, Check::UnknownMarker, r});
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
                spelling(i, false);
            }
        }
    }
}

void Scanner::directive(qsizetype hash)
{
    qsizetype i = hash + 1;
    auto skipBlanks = [&] {
        while (i < m_text.size() && (m_text[i] == QLatin1Char(' ') || m_text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (m_text.mid(i, 7) != QLatin1String("include"))
        return;
    i += 7;
    skipBlanks();
    if (i >= m_text.size())
        return;
    const QChar open = m_text[i];
    const QChar close = open == QLatin1Char('<') ? QLatin1Char('>') : open == QLatin1Char('"') ? open : QChar();
    if (close.isNull())
        return;
    const qsizetype from = i + 1;
    qsizetype to = from;
    while (to < m_text.size() && m_text[to] != close && m_text[to] != QLatin1Char('\n') && to - from < 256)
        ++to;
    m_includes.push_back(m_text.mid(from, to - from).trimmed().toString());
}

void Scanner::finish()
{
    auto frame = [&](qsizetype at, FrameFault fault) {
        const bool opening = fault == FrameFault::Unclosed || fault == FrameFault::SecondOpening;
        const Rule *r = keywordNamed(opening ? "Debut" : "Fin");
        emitLate({at, qsizetype(patternLength(*r)), Check::FrameStructure, r, qsizetype(fault)});
    };
    if (m_openings > 0 && m_closings == 0)
        frame(m_firstOpening, FrameFault::Unclosed);
    if (m_closings > 0 && m_openings == 0)
        frame(m_firstClosing, FrameFault::Unopened);
    if (m_openings > 1)
        frame(m_secondOpening, FrameFault::SecondOpening);
    if (m_closings > 1)
        frame(m_secondClosing, FrameFault::SecondClosing);
    if (m_openings > 0 && m_closings > 0 && m_firstClosing < m_firstOpening)
        frame(m_firstClosing, FrameFault::ClosedFirst);

    if (m_openings > 0)
        for (std::size_t h = 0; h < frameHeaders.size(); ++h)
            if (m_beforeFrameSeen[h])
                emitLate(m_beforeFrame[h]);

    if (m_pauseSeen) {
        bool probed = false;
        for (std::string_view word : probeWords)
            probed = probed || m_text.contains(latin1(word), Qt::CaseInsensitive);
        if (!probed)
            emitLate(m_pause);
    }
}

} // namespace

ScanResult scan(QStringView text, const Enabled &enabled, qsizetype keep, bool skipping)
{
    return Scanner(text, enabled, keep, skipping).run();
}

} // namespace quendorak
