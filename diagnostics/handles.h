// Follows each file handle opened in the emptying mode (the table's
// "[%fichier]", "w+") to its first read or write: a read first means the
// file's contents were lost when it was opened.
#pragma once

#include "findings.h"
#include "lexer.h"

#include <QStringView>

#include <QHashFunctions>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quendorak {

class HandleTracker
{
public:
    explicit HandleTracker(QStringView text) : m_text(text) {}
    // Takes the code tokens in order (no comments); gives the file-emptied
    // finding of a handle at its first read.
    std::optional<Finding> next(const Token &t)
    {
        if (idle()) {
            // Nothing watched or being opened: only parentheses and an
            // assignment matter, and they find nothing.
            if (t.kind == TokenKind::Punct)
                idleStep(t);
            m_previous = t;
            m_hasPrevious = true;
            return std::nullopt;
        }
        std::optional<Finding> found = step(t);
        m_previous = t;
        m_hasPrevious = true;
        return found;
    }

    // Nothing watched, nothing being opened, nothing pending: then only
    // parentheses and an assignment matter, and only the code token just
    // before an "=" needs to be known (given with setPrevious).
    bool idle() const { return m_idle; }
    // Parentheses passed over while idle: they only move the depth, since
    // no call and no open is waiting for its closing one.
    void addDepth(qsizetype delta) { m_depth += int(delta); }
    void setPrevious(const Token &t)
    {
        m_previous = t;
        m_hasPrevious = true;
    }

private:
    void idleStep(const Token &t);
    // Follows the token, then notes whether that left the tracker idle.
    std::optional<Finding> step(const Token &t)
    {
        std::optional<Finding> found = follow(t);
        m_idle = m_watches.empty() && m_opening.isEmpty() && !m_assignPending && m_calls.empty() && m_pendingCall == 0;
        return found;
    }
    std::optional<Finding> follow(const Token &t);

    struct NameHash {
        std::size_t operator()(QStringView s) const { return std::size_t(qHash(s)); }
    };

    QStringView m_text;
    // Handles opened in the emptying mode, not yet used, by name.
    std::unordered_map<QStringView, Finding, NameHash> m_watches;
    Token m_previous{};
    bool m_hasPrevious = false;
    bool m_assignPending = false; // "NAME =" just seen
    QStringView m_assigned;
    QStringView m_opening;        // the handle of the open call being read
    int m_openingDepth = -1;
    Finding m_openingMode;
    bool m_openingHasMode = false;
    int m_pendingCall = 0;        // 1 a reading call name, -1 a writing one, 2 a closing one
    std::vector<std::pair<int, int>> m_calls; // (read, write or close, depth)
    int m_depth = 0;
    bool m_idle = true;
};

} // namespace quendorak
