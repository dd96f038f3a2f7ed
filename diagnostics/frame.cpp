// The scan's checks on the program frame: its opening and closing, the
// calls above it, the include lines and the console header.
#include "scanner.h"
#include "vocabulary.h"

#include "probe.h"

#include <algorithm>
#include <array>

namespace quendorak {

namespace {

// Which of the frame's headers declares each rule's replacement, by the
// rule's index; -1 for none.
constexpr std::array<int, rules.size()> frameHeaderOf = [] {
    std::array<int, rules.size()> of {};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        of[i] = -1;
        for (std::size_t h = 0; h < frameHeaders.count && !rules[i].header.empty(); ++h)
            if (rules[i].header == frameHeaders.name[h] && of[i] < 0)
                of[i] = int(h);
    }
    return of;
}();

} // namespace

bool Scanner::included(std::size_t frameHeader) const
{
    return m_included[frameHeader] || (m_consoleFileIncluded && everyRuntimeBrings(frameHeaders.name[frameHeader]));
}

void Scanner::keywordUse(const Rule &r, qsizetype at, qsizetype end)
{
    if (r.role == Role::FrameOpening) {
        if (m_openings == 0)
            m_firstOpening = at;
        else if (m_openings == 1)
            m_secondOpening = at;
        ++m_openings;
    } else if (r.role == Role::FrameClosing) {
        if (m_closings == 0)
            m_firstClosing = at;
        else if (m_closings == 1)
            m_secondClosing = at;
        ++m_closings;
    }
    if (m_openings == 0) {
        const int h = frameHeaderOf[std::size_t(r.step - 1)];
        if (h >= 0 && !m_beforeFrameSeen[std::size_t(h)] && !included(std::size_t(h))) {
            m_beforeFrameSeen[std::size_t(h)] = true;
            m_beforeFrame[std::size_t(h)] = {at, end - at, Check::CallBeforeFrame, &r};
        }
    }
    if (r.role == Role::Pause && !m_pauseSeen && !m_consoleIncluded) {
        m_pauseSeen = true;
        m_pause = {at, end - at, Check::PauseWithoutConsole, &r};
    }
    semicolonAfter(r, end);
}

void Scanner::directive(qsizetype hash)
{
    qsizetype i = hash + 1;
    auto skipBlanks = [&] {
        while (i < m_text.size() && (m_text[i] == QLatin1Char(' ') || m_text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (!spelt(m_text.mid(i, 7), "include"))
        return;
    i += 7;
    skipBlanks();
    if (i >= m_text.size())
        return;
    const QChar open = m_text[i];
    const QChar close = open == QLatin1Char('<') ? QLatin1Char('>') : open == QLatin1Char('"') ? open : QChar();
    if (close.isNull())
        return;
    qsizetype from = i + 1;
    const char16_t ends[] = {close.unicode(), u'\n'};
    qsizetype to = findAnyOf(m_text, from, std::min(m_text.size(), from + 256), {ends, 2});
    // The name without the blanks around it, as QStringView::trimmed() cuts them.
    while (from < to && m_text[from].isSpace())
        ++from;
    while (to > from && m_text[to - 1].isSpace())
        --to;
    const QStringView name(m_text.data() + from, to - from);
    for (std::size_t h = 0; h < frameHeaders.count; ++h)
        m_included[h] = m_included[h] || spelt(name, frameHeaders.name[h]);
    static constexpr std::string_view consoleStem = consoleFile.substr(0, consoleFile.find('.') + 1);
    m_consoleIncluded = m_consoleIncluded || spelt(name.left(qsizetype(consoleStem.size())), consoleStem);
    m_consoleFileIncluded = m_consoleFileIncluded || spelt(name, consoleFile);
}

void Scanner::finish()
{
    auto frame = [&](qsizetype at, FrameFault fault) {
        const bool opening = fault == FrameFault::Unclosed || fault == FrameFault::SecondOpening;
        const Rule &r = opening ? ruleWith<Role::FrameOpening>() : ruleWith<Role::FrameClosing>();
        emitLate({at, qsizetype(patternLength(r)), Check::FrameStructure, &r, qsizetype(fault)});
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

    bool probedYet = false, probed = false;
    // Whether the conversion puts the console header above everything.
    auto consoleFirst = [&] {
        if (!probedYet)
            probed = needsConsoleHeader(m_text);
        probedYet = true;
        return probed;
    };

    if (m_openings > 0)
        for (std::size_t h = 0; h < frameHeaders.count; ++h) {
            if (!m_beforeFrameSeen[h])
                continue;
            // Under the console header, what every runtime's console file
            // includes is declared; the rest is said per runtime.
            Finding f = m_beforeFrame[h];
            if (consoleFirst()) {
                if (everyRuntimeBrings(frameHeaders.name[h]))
                    continue;
                f.detail = 1;
            }
            emitLate(f);
        }

    if (m_pauseSeen && !consoleFirst())
        emitLate(m_pause);
}

} // namespace quendorak
