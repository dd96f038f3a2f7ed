// The scan's state, shared by its parts: scan.cpp (the walk over the
// tokens, literals and comments), words.cpp (keywords, markers and the
// guesses made for them) and frame.cpp (the frame, includes and console).
#pragma once

#include "handles.h"
#include "lexer.h"
#include "memo.h"
#include "runtimes.h"
#include "scan.h"

#include <QString>

#include <array>
#include <vector>

namespace quendorak {

class Scanner
{
public:
    Scanner(QStringView text, const Enabled &enabled, qsizetype keep, bool skipping)
        : m_text(text), m_enabled(enabled), m_keep(keep), m_skipping(skipping), m_handles(text), m_memo(text)
    {
    }

    ScanResult run();

private:
    // scan.cpp
    bool nextToken(Lexer &lexer, Token &t);
    bool assignsOpening(qsizetype p) const;
    void token(const Token &t);
    // Inline: asked for each finding, of which a text may hold millions.
    void emit(const Finding &f)
    {
        if (!m_enabled[std::size_t(f.check)])
            return;
        ++m_result.total;
        if (detailWanted())
            m_result.findings.push_back(f);
    }
    void emitLate(const Finding &f);
    bool detailWanted() const { return qsizetype(m_result.findings.size()) < m_keep; }
    void literalOrComment(const Token &t, Check where);

    // words.cpp
    void identifier(const Token &t);
    void replayWord(qsizetype at, qsizetype length, int value);
    Finding guessedWord(const Token &t);
    void emitWord(qsizetype at, qsizetype length, Check check, int index);
    void bareMarkerWord(const Token &t);
    void bracket(const Token &t);
    void markerUse(const Rule &r, qsizetype at, bool afterName);
    int bracketedWord(qsizetype open, qsizetype close, WordMemo::Slot *slot, bool nearWanted);
    void semicolonAfter(const Rule &r, qsizetype end);
    void spelling(qsizetype open);
    // Whether a slot holds what is needed: the best match while findings
    // are kept, whether there is one past them.
    bool known(const WordMemo::Slot &s) const { return s.state() == 2 || (s.state() == 1 && !detailWanted()); }

    // frame.cpp
    void keywordUse(const Rule &r, qsizetype at, qsizetype end);
    void directive(qsizetype hash);
    void finish();
    bool included(std::size_t frameHeader) const;

    QStringView m_text;
    const Enabled &m_enabled;
    qsizetype m_keep;
    bool m_skipping;
    ScanResult m_result;
    std::vector<Finding> m_late; // findings whose place is behind the scan

    // The frame.
    qsizetype m_openings = 0, m_closings = 0;
    qsizetype m_firstOpening = -1, m_secondOpening = -1, m_firstClosing = -1, m_secondClosing = -1;

    // Which of the frame's headers are included so far, whether a console
    // header or the console file itself is, the first call above the frame
    // for each of the frame's headers, and the first pause with no console
    // header.
    std::array<bool, HeaderList::most> m_included{};
    bool m_consoleIncluded = false, m_consoleFileIncluded = false;
    std::array<Finding, HeaderList::most> m_beforeFrame{};
    std::array<bool, HeaderList::most> m_beforeFrameSeen{};
    bool m_pauseSeen = false;
    Finding m_pause;

    HandleTracker m_handles;
    qsizetype m_handedEnd = 0; // where the last token given to the handles ends
    WordMemo m_memo;           // the words compared with the vocabulary so far
};

} // namespace quendorak
