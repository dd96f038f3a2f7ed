#include "handles.h"

#include "vocabulary.h"

#include <string_view>

namespace quendorak {

namespace {

bool named(QStringView a, std::string_view b)
{
    if (a.size() != qsizetype(b.size()))
        return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[qsizetype(i)].unicode() != char16_t(b[i]))
            return false;
    return true;
}

} // namespace

// What step() does with a punctuation token when idle, without the rest.
void HandleTracker::idleStep(const Token &t)
{
    const QChar p = m_text[t.begin];
    if (p == QLatin1Char('(') || p == QLatin1Char(')'))
        addDepth(p == QLatin1Char('(') ? 1 : -1);
    else if (p == QLatin1Char('='))
        step(t);
}

// Follows each handle opened with "[%fichier]" to its first read or write.
std::optional<Finding> HandleTracker::follow(const Token &t)
{
    // Nothing watched, nothing being opened and no "NAME =" pending: only an
    // assignment can start anything, and parentheses are counted.
    if (m_watches.empty() && m_opening.isEmpty() && !m_assignPending && m_calls.empty() && t.kind != TokenKind::Punct) {
        m_pendingCall = 0;
        return std::nullopt;
    }
    const QStringView s = m_text.mid(t.begin, t.end - t.begin);
    const bool punct = t.kind == TokenKind::Punct;
    const QChar p = punct ? s[0] : QChar();

    const int call = m_pendingCall;
    m_pendingCall = 0;
    const bool assign = m_assignPending;
    m_assignPending = false;

    if (punct && p == QLatin1Char('(')) {
        ++m_depth;
        if (call != 0)
            m_calls.emplace_back(call, m_depth);
        if (!m_opening.isEmpty() && m_openingDepth < 0)
            m_openingDepth = m_depth;
        return std::nullopt;
    }
    if (punct && p == QLatin1Char(')')) {
        if (!m_calls.empty() && m_calls.back().second == m_depth)
            m_calls.pop_back();
        if (m_openingDepth == m_depth) {
            if (m_openingHasMode)
                m_watches.push_back({m_opening, m_openingMode});
            m_opening = QStringView();
            m_openingDepth = -1;
            m_openingHasMode = false;
        }
        --m_depth;
        return std::nullopt;
    }
    if (punct && p == QLatin1Char('=') && m_hasPrevious && m_previous.kind == TokenKind::Identifier
        && (t.begin + 1 >= m_text.size() || m_text[t.begin + 1] != QLatin1Char('='))) {
        m_assignPending = true;
        m_assigned = m_text.mid(m_previous.begin, m_previous.end - m_previous.begin);
        return std::nullopt;
    }
    if (t.kind == TokenKind::String && m_openingDepth >= 0 && s == QLatin1String("\"[%fichier]\"")) {
        m_openingHasMode = true;
        m_openingMode = {t.begin + 1, 10, Check::FileEmptied, markerAt(m_text, t.begin + 1)};
        return std::nullopt;
    }
    if (t.kind != TokenKind::Identifier)
        return std::nullopt;

    if (assign && (named(s, "GOuvrirFichier") || named(s, "fopen"))) {
        m_opening = m_assigned;
        m_openingDepth = -1;
        m_openingHasMode = false;
        return std::nullopt;
    }
    // Reads and writes matter only once a handle is watched.
    if (m_watches.empty())
        return std::nullopt;
    const char16_t first = s[0].unicode();
    if (first != 'G' && first != 'f' && first != 'g' && first != 'p' && m_calls.empty())
        return std::nullopt;
    static constexpr std::string_view readers[] = {"GLireDansFichier", "fscanf", "fgets", "fgetc", "getc", "fread"};
    static constexpr std::string_view writers[] = {"GEcrireDansFichier", "fprintf", "fputs", "fputc", "putc", "fwrite"};
    for (std::string_view reader : readers)
        if (named(s, reader))
            m_pendingCall = 1;
    for (std::string_view writer : writers)
        if (named(s, writer))
            m_pendingCall = -1;
    // Closed, a handle is no longer followed.
    static constexpr std::string_view closers[] = {"GFermeFichier", "fclose"};
    for (std::string_view closer : closers)
        if (named(s, closer))
            m_pendingCall = 2;
    if (m_pendingCall != 0 || m_calls.empty())
        return std::nullopt;
    for (auto w = m_watches.begin(); w != m_watches.end(); ++w) {
        if (w->name != s)
            continue;
        if (m_calls.back().first == 1) {
            Finding f = w->finding;
            f.extraAt = t.begin;
            f.extra = t.end;
            m_watches.erase(w);
            return f;
        }
        m_watches.erase(w);
        return std::nullopt;
    }
    return std::nullopt;
}


} // namespace quendorak
