// Follows each file handle opened in the emptying mode (the table's
// "[%fichier]", "w+") to its first read or write: a read first means the
// file's contents were lost when it was opened.
#pragma once

#include "findings.h"
#include "lexer.h"
#include "watches.h"

#include <QStringView>

#include <iterator>
#include <vector>

namespace quendorak {

// A call that opens, reads, writes or closes a file: a keyword's pattern
// (the marker and its word) or a C name, and whether its handle is its
// first argument (else it may be any, as the last of fgets).
struct CallName {
    std::string_view word;
    bool marked;
    bool handleFirst;
};

// The keywords by their roles, their C, and the other C calls on files.
inline constexpr CallName openers[] = {{ruleWith<Role::OpenFile>().word, true, false},
                                       {ruleWith<Role::OpenFile>().replacement, false, false}};
inline constexpr CallName readers[] = {{ruleWith<Role::ReadFile>().word, true, true},
                                       {ruleWith<Role::ReadFile>().replacement, false, true},
                                       {"fgets", false, false}, {"fgetc", false, true}, {"getc", false, true},
                                       {"fread", false, false}};
inline constexpr CallName writers[] = {{ruleWith<Role::WriteFile>().word, true, true},
                                       {ruleWith<Role::WriteFile>().replacement, false, true},
                                       {"fputs", false, false}, {"fputc", false, false}, {"putc", false, false},
                                       {"fwrite", false, false}};
inline constexpr CallName closers[] = {{ruleWith<Role::CloseFile>().word, true, true},
                                       {ruleWith<Role::CloseFile>().replacement, false, true}};

// The letters the C names start with: where a scan that skips must stop
// while a handle is followed.
struct CallStarts {
    char16_t letter[3] {};
    std::size_t count = 0;
    constexpr void add(const CallName *names, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            if (names[i].marked)
                continue;
            const char16_t c = char16_t(names[i].word[0]);
            bool known = false;
            for (std::size_t k = 0; k < count; ++k)
                known = known || letter[k] == c;
            if (!known) {
                if (count == 3)
                    throw "the C calls on files start with more than three letters";
                letter[count++] = c;
            }
        }
    }
    constexpr CallStarts()
    {
        add(openers, std::size(openers));
        add(readers, std::size(readers));
        add(writers, std::size(writers));
        add(closers, std::size(closers));
    }
};
inline constexpr CallStarts callStarts{};

inline bool isCallStart(char16_t c)
{
    for (std::size_t k = 0; k < callStarts.count; ++k)
        if (c == callStarts.letter[k])
            return true;
    return false;
}

class HandleTracker
{
public:
    explicit HandleTracker(QStringView text) : m_text(text), m_watches(text) {}
    // Takes the code tokens in order (no comments); true at a handle's
    // first read, whose file-emptied finding found() then gives.
    bool next(const Token &t)
    {
        if (idle()) {
            // Nothing watched or being opened: only parentheses and an
            // assignment matter, and they find nothing.
            if (t.kind == TokenKind::Punct) {
                const char16_t p = m_text[t.begin].unicode();
                if (p == u'(' || p == u')')
                    m_depth += p == u'(' ? 1 : -1;
                else if (p == u'=')
                    idleAssign(t);
            }
            remember(t);
            return false;
        }
        const bool found = step(t);
        remember(t);
        return found;
    }
    const Finding &found() const { return m_found; }

    // Nothing watched, nothing being opened, nothing pending: then only
    // parentheses and an assignment matter, and only the code token just
    // before an "=" needs to be known (given with setPrevious).
    bool idle() const { return m_idle; }
    // Nothing being opened, no call read, nothing pending: handles may be
    // watched, but only an assignment and the names of calls on files
    // (a keyword, or a C name starting with one of `callStarts`) matter.
    bool calm() const { return m_calm; }
    // Parentheses passed over while idle: they only move the depth, since
    // no call and no open is waiting for its closing one.
    void addDepth(qsizetype delta) { m_depth += int(delta); }
    void setPrevious(const Token &t) { remember(t); }

private:
    // The code token before the next: only whether it is a name, and where.
    // Kept field by field: a token copied whole just after it was written
    // costs a stalled load.
    void remember(const Token &t)
    {
        m_previousName = t.kind == TokenKind::Identifier;
        m_previousBegin = t.begin;
        m_previousEnd = t.end;
    }
    // An "=" met while idle, out of line: step() inlined in next() twice
    // would slow the idle path of every text.
    void idleAssign(const Token &t);
    // Follows the token, then notes whether that left the tracker idle.
    // Punctuation, most of the tokens while a handle is followed, is
    // followed inline; a name or a literal out of line.
    bool step(const Token &t)
    {
        bool found = false;
        if (t.kind == TokenKind::Punct)
            punct(t.begin);
        else if (t.kind != TokenKind::Identifier)
            literal(t);
        else
            found = follow(t);
        m_calm = m_opening.isEmpty() && !m_assignPending && m_calls.empty() && m_pendingCall == CallKind::None;
        m_idle = m_calm && m_watches.empty();
        return found;
    }
    // The punctuation at `at`: parentheses open and close calls and opens,
    // a comma ends a call whose handle comes first, "NAME =" (not "==")
    // starts an assignment; any punctuation ends a pending call name.
    void punct(qsizetype at)
    {
        const char16_t p = m_text[at].unicode();
        const CallKind call = m_pendingCall;
        m_pendingCall = CallKind::None;
        m_assignPending = false;
        if (p == u'(') {
            ++m_depth;
            if (call != CallKind::None)
                m_calls.push_back({call, m_depth, m_pendingFirstOnly});
            if (!m_opening.isEmpty() && !m_openingInside) {
                m_openingDepth = m_depth;
                m_openingInside = true;
            }
        } else if (p == u')') {
            if (!m_calls.empty() && m_calls.back().depth == m_depth)
                m_calls.pop_back();
            if (m_openingInside && m_openingDepth == m_depth)
                opened();
            --m_depth;
        } else if (p == u',') {
            if (!m_calls.empty() && m_calls.back().firstOnly && m_calls.back().depth == m_depth)
                m_calls.pop_back();
        } else if (p == u'=' && m_previousName && (at + 1 >= m_text.size() || m_text[at + 1].unicode() != u'=')) {
            m_assignPending = true;
            m_assigned = QStringView(m_text.data() + m_previousBegin, m_previousEnd - m_previousBegin);
        }
    }
    // A literal or a number ends a pending call name and an assignment; a
    // string inside an open call's parentheses may be its emptying mode.
    void literal(const Token &t);
    // The open call's closing parenthesis: the handle now holds its file.
    void opened();
    bool follow(const Token &t); // a name

    QStringView m_text;
    // Handles opened in the emptying mode, not yet used, by name.
    Watches m_watches;
    Finding m_found; // the last file-emptied finding
    bool m_previousName = false;
    qsizetype m_previousBegin = 0, m_previousEnd = 0;
    bool m_assignPending = false; // "NAME =" just seen
    QStringView m_assigned;
    QStringView m_opening;        // the handle of the open call being read
    std::uint32_t m_openingHash = 0; // its hash in the watches
    // The depth of its parentheses, once they are open: kept apart, as a
    // text with more closing parentheses than opening ones goes below 0.
    int m_openingDepth = 0;
    bool m_openingInside = false;
    qsizetype m_openingMode = 0; // where its mode's marker is
    bool m_openingHasMode = false;
    // What a call name just read does with the handle in its parentheses.
    enum class CallKind { None, Reads, Writes, Closes };
    CallKind m_pendingCall = CallKind::None; // the name just read, before its "("
    bool m_pendingFirstOnly = false;
    struct Call {
        CallKind kind;
        int depth;      // of its parentheses
        bool firstOnly; // done at its first comma
    };
    std::vector<Call> m_calls;
    int m_depth = 0;
    bool m_idle = true, m_calm = true;
};

} // namespace quendorak
