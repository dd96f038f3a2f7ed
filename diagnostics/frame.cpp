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

namespace {

constexpr std::string_view consoleStem = consoleFile.substr(0, consoleFile.find('.') + 1);

// The first letters of the names an include line may give that change what
// the checks know: the frame's headers and the console's.
constexpr std::array<bool, 128> firstOfIncluded = [] {
    std::array<bool, 128> t {};
    for (std::size_t h = 0; h < frameHeaders.count; ++h)
        t[std::size_t(frameHeaders.name[h].front()) & 127] = true;
    t[std::size_t(consoleStem.front()) & 127] = true;
    t[std::size_t(consoleFile.front()) & 127] = true;
    return t;
}();

constexpr std::string_view includeWord = "include";

bool isSpaceOrTab(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

void Scanner::directive(qsizetype hash)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16());
    const qsizetype n = m_text.size();
    qsizetype i = hash + 1;
    while (i < n && isSpaceOrTab(s[i]))
        ++i;
    if (n - i < qsizetype(includeWord.size()))
        return;
    for (char k : includeWord)
        if (s[i++] != char16_t(k))
            return;
    while (i < n && isSpaceOrTab(s[i]))
        ++i;
    if (i >= n)
        return;
    const char16_t open = s[i];
    const char16_t close = open == u'<' ? u'>' : open == u'"' ? open : 0;
    if (!close)
        return;
    qsizetype from = i + 1;
    // Most names change nothing: told by their first letter, unless a blank.
    const auto changesNothing = [&](char16_t first) { return first >= 128 || !firstOfIncluded[first]; };
    if (from < n && !QChar(s[from]).isSpace() && changesNothing(s[from]))
        return;
    const char16_t ends[] = {close, u'\n'};
    qsizetype to = findAnyOf(m_text, from, std::min(n, from + 256), {ends, 2});
    // The name without the blanks around it, as QStringView::trimmed() cuts them.
    while (from < to && m_text[from].isSpace())
        ++from;
    if (from == to || changesNothing(s[from]))
        return;
    while (to > from && m_text[to - 1].isSpace())
        --to;
    const QStringView name(m_text.data() + from, to - from);
    for (std::size_t h = 0; h < frameHeaders.count; ++h)
        m_included[h] = m_included[h] || spelt(name, frameHeaders.name[h]);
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
