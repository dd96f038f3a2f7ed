#include "handles.h"

#include "vocabulary.h"

#include <string_view>

namespace quendorak {

namespace {

bool isCallName(QStringView a, const CallName &n)
{
    if (!n.marked)
        return spelt(a, n.word);
    return !a.isEmpty() && a[0] == QLatin1Char(keywordMarker) && spelt(a.mid(1), n.word);
}

// The first name of `names` that `a` is, or nullptr.
template<std::size_t N>
const CallName *namedAny(QStringView a, const CallName (&names)[N])
{
    for (const CallName &n : names)
        if (isCallName(a, n))
            return &n;
    return nullptr;
}

constexpr const Rule &emptyingMode = ruleWith<Role::EmptyingMode>();

// The mode's string literal: the marker alone between quotes.
bool isEmptyingMode(QStringView literal)
{
    return literal.size() == qsizetype(emptyingMode.word.size()) + 2 && literal.front() == QLatin1Char('"')
        && literal.back() == QLatin1Char('"') && spelt(literal.mid(1, literal.size() - 2), emptyingMode.word);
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
bool HandleTracker::follow(const Token &t)
{
    // Nothing watched, nothing being opened and no "NAME =" pending: only an
    // assignment can start anything, and parentheses are counted.
    if (m_watches.empty() && m_opening.isEmpty() && !m_assignPending && m_calls.empty() && t.kind != TokenKind::Punct) {
        m_pendingCall = CallKind::None;
        return false;
    }
    const QStringView s(m_text.data() + t.begin, t.end - t.begin);
    const bool punct = t.kind == TokenKind::Punct;
    const QChar p = punct ? s[0] : QChar();

    const CallKind call = m_pendingCall;
    const bool firstOnly = m_pendingFirstOnly;
    m_pendingCall = CallKind::None;
    const bool assign = m_assignPending;
    m_assignPending = false;

    if (punct && p == QLatin1Char('(')) {
        ++m_depth;
        if (call != CallKind::None)
            m_calls.push_back({call, m_depth, firstOnly});
        if (!m_opening.isEmpty() && !m_openingInside) {
            m_openingDepth = m_depth;
            m_openingInside = true;
        }
        return false;
    }
    if (punct && p == QLatin1Char(')')) {
        if (!m_calls.empty() && m_calls.back().depth == m_depth)
            m_calls.pop_back();
        if (m_openingInside && m_openingDepth == m_depth) {
            // The handle now holds this file: followed if it was emptied.
            if (m_openingHasMode)
                m_watches.set(m_opening.data() - m_text.data(), m_opening.size(), m_openingMode, m_openingHash);
            else
                m_watches.take(m_opening, m_openingHash, nullptr);
            m_opening = QStringView();
            m_openingInside = false;
            m_openingHasMode = false;
        }
        --m_depth;
        return false;
    }
    // Past its first argument, a call whose handle comes first is done.
    if (punct && p == QLatin1Char(',')) {
        if (!m_calls.empty() && m_calls.back().firstOnly && m_calls.back().depth == m_depth)
            m_calls.pop_back();
        return false;
    }
    if (punct && p == QLatin1Char('=') && m_previousName
        && (t.begin + 1 >= m_text.size() || m_text[t.begin + 1] != QLatin1Char('='))) {
        m_assignPending = true;
        m_assigned = m_text.mid(m_previousBegin, m_previousEnd - m_previousBegin);
        return false;
    }
    if (t.kind == TokenKind::String && m_openingInside && isEmptyingMode(s)) {
        m_openingHasMode = true;
        m_openingMode = t.begin + 1;
        return false;
    }
    if (t.kind != TokenKind::Identifier)
        return false;
    // The name of a call on files is a keyword or starts with one of the
    // letters of the C names.
    const char16_t first = s[0].unicode();
    const bool mayCall = first == char16_t(keywordMarker) || isCallStart(first);

    if (assign && mayCall && namedAny(s, openers)) {
        m_opening = m_assigned;
        m_openingHash = m_watches.prefetch(m_opening);
        m_openingInside = false;
        m_openingHasMode = false;
        return false;
    }
    // Reads and writes matter only once a handle is watched.
    if (m_watches.empty())
        return false;
    const CallName *n = nullptr;
    if (!mayCall)
        m_pendingCall = CallKind::None;
    else if ((n = namedAny(s, readers)))
        m_pendingCall = CallKind::Reads;
    else if ((n = namedAny(s, writers)))
        m_pendingCall = CallKind::Writes;
    else if ((n = namedAny(s, closers)))
        m_pendingCall = CallKind::Closes; // a handle is no longer followed
    m_pendingFirstOnly = n && n->handleFirst;
    if (m_pendingCall != CallKind::None || m_calls.empty())
        return false;
    qsizetype mode = 0;
    if (!m_watches.take(s, &mode) || m_calls.back().kind != CallKind::Reads)
        return false;
    m_found = {mode, qsizetype(emptyingMode.word.size()), Check::FileEmptied, &emptyingMode, 0, t.begin, t.end};
    return true;
}

} // namespace quendorak
