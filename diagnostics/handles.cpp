#include "handles.h"

#include "vocabulary.h"

#include <array>
#include <cstring>
#include <string_view>

namespace quendorak {

namespace {

// A name or a literal as it is written, in UTF-16: a token is compared
// with it in one memcmp.
struct WrittenName {
    char16_t c[32] {};
    std::size_t size = 0;
};

constexpr WrittenName writtenAs(std::string_view before, std::string_view word, std::string_view after)
{
    WrittenName w;
    if (before.size() + word.size() + after.size() > std::size(w.c))
        throw "a name is longer than its written form holds";
    for (std::string_view part : {before, word, after})
        for (char ch : part)
            w.c[w.size++] = char16_t(ch);
    return w;
}

bool isWritten(QStringView a, const WrittenName &w)
{
    return std::size_t(a.size()) == w.size && std::memcmp(a.utf16(), w.c, w.size * sizeof(char16_t)) == 0;
}

// Each call's name: a keyword's marker before its word.
template<std::size_t N>
constexpr std::array<WrittenName, N> written(const CallName (&names)[N])
{
    std::array<WrittenName, N> out {};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = writtenAs(names[i].marked ? std::string_view(&keywordMarker, 1) : std::string_view(), names[i].word, {});
    return out;
}

constexpr auto writtenOpeners = written(openers);
constexpr auto writtenReaders = written(readers);
constexpr auto writtenWriters = written(writers);
constexpr auto writtenClosers = written(closers);

// The first name of `names` (written as `forms`) that `a` is, or nullptr.
template<std::size_t N>
const CallName *namedAny(QStringView a, const CallName (&names)[N], const std::array<WrittenName, N> &forms)
{
    for (std::size_t i = 0; i < N; ++i)
        if (isWritten(a, forms[i]))
            return &names[i];
    return nullptr;
}

constexpr const Rule &emptyingMode = ruleWith<Role::EmptyingMode>();
// The mode's string literal: the marker alone between quotes.
constexpr WrittenName emptyingLiteral = writtenAs("\"", emptyingMode.word, "\"");

} // namespace

void HandleTracker::idleAssign(const Token &t)
{
    step(t);
}

void HandleTracker::literal(const Token &t)
{
    m_pendingCall = CallKind::None;
    m_assignPending = false;
    if (m_openingInside && t.kind == TokenKind::String && isWritten(QStringView(m_text.data() + t.begin, t.end - t.begin), emptyingLiteral)) {
        m_openingHasMode = true;
        m_openingMode = t.begin + 1;
    }
}

void HandleTracker::opened()
{
    // Followed if its file was emptied.
    if (m_openingHasMode)
        m_watches.set(m_opening.data() - m_text.data(), m_opening.size(), m_openingMode, m_openingHash);
    else
        m_watches.take(m_opening, m_openingHash, nullptr);
    m_opening = QStringView();
    m_openingInside = false;
    m_openingHasMode = false;
}

// Follows each handle opened with "[%fichier]" to its first read or write:
// the names (punctuation is punct()'s, literals literal()'s).
bool HandleTracker::follow(const Token &t)
{
    // Nothing watched, nothing being opened and no "NAME =" pending: only an
    // assignment can start anything.
    if (m_watches.empty() && m_opening.isEmpty() && !m_assignPending && m_calls.empty()) {
        m_pendingCall = CallKind::None;
        return false;
    }
    const QStringView s(m_text.data() + t.begin, t.end - t.begin);
    m_pendingCall = CallKind::None;
    const bool assign = m_assignPending;
    m_assignPending = false;

    // The name of a call on files is a keyword or starts with one of the
    // letters of the C names.
    const char16_t first = s[0].unicode();
    const bool mayCall = first == char16_t(keywordMarker) || isCallStart(first);

    if (assign && mayCall && namedAny(s, openers, writtenOpeners)) {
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
    else if ((n = namedAny(s, readers, writtenReaders)))
        m_pendingCall = CallKind::Reads;
    else if ((n = namedAny(s, writers, writtenWriters)))
        m_pendingCall = CallKind::Writes;
    else if ((n = namedAny(s, closers, writtenClosers)))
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
