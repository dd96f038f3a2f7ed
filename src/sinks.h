// Where a sweep's changes go, and the copies that write them.
#pragma once

#include "changes.h"
#include "islands.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quendorak {
namespace sweeping {

// Room past the end of the result for the fixed-size copies below.
constexpr std::size_t outputSlack = 32;

// A copy of `n` code units from `from`, where `readable` units may be read.
// Most pieces are short: they are copied as a fixed 16 or 32 units, and the
// units written past `n` are overwritten by the next piece or fall in the
// output's slack.
inline char16_t *copied(char16_t *out, const char16_t *from, std::size_t n, std::size_t readable)
{
    if (n <= 16 && readable >= 16)
        std::memcpy(out, from, 16 * sizeof(char16_t));
    else if (n <= 32 && readable >= 32)
        std::memcpy(out, from, 32 * sizeof(char16_t));
    else if (n > 0)
        std::memcpy(out, from, n * sizeof(char16_t));
    return out + n;
}

// Where a sweep's changes go. A recorder keeps them, four bytes each, for a
// write once the result's size is known; a writer copies the result as it
// goes into storage of a size guessed in advance, and gives up (returns
// false) if the result outgrows it.
class Recorder
{
public:
    explicit Recorder(Islands &islands) : m_islands(islands) {}

    bool change(std::size_t from, std::size_t to, std::uint32_t code, std::u16string_view replacement, std::size_t)
    {
        // An uncached island's result is kept for the write, unless it is
        // so large that keeping it would hold a second copy of much of the
        // result (a run of pattern characters tens of thousands long).
        std::size_t kept = ChangeList::notKept;
        if (code == ChangeList::again && replacement.size() <= keptLimit)
            kept = m_islands.keep(replacement);
        m_changes.add(from - m_lastEnd, code, to - from, kept);
        m_lastEnd = to;
        m_growth += std::ptrdiff_t(replacement.size()) - std::ptrdiff_t(to - from);
        return true;
    }
    bool changed() const { return !m_changes.empty(); }
    std::ptrdiff_t growth() const { return m_growth; }
    const ChangeList &changes() const { return m_changes; }

private:
    static constexpr std::size_t keptLimit = 64 * 1024;
    Islands &m_islands;
    ChangeList m_changes;
    std::size_t m_lastEnd = 0;
    std::ptrdiff_t m_growth = 0;
};

class Writer
{
public:
    // Writes `text`'s result at `out`, which it advances, up to `limit`;
    // `limit` is followed by the output's slack.
    Writer(std::u16string_view text, char16_t *&out, char16_t *limit) : m_text(text), m_out(out), m_limit(limit) {}

    bool change(std::size_t from, std::size_t to, std::uint32_t, std::u16string_view replacement, std::size_t readable)
    {
        const std::size_t gap = from - m_lastEnd;
        if (gap + replacement.size() > std::size_t(m_limit - m_out))
            return false;
        m_out = copied(m_out, m_text.data() + m_lastEnd, gap, m_text.size() - m_lastEnd);
        m_out = copied(m_out, replacement.data(), replacement.size(), readable);
        m_lastEnd = to;
        m_changed = true;
        return true;
    }
    // The text after the last change; false if it does not fit.
    bool finish()
    {
        const std::size_t rest = m_text.size() - m_lastEnd;
        if (rest > std::size_t(m_limit - m_out))
            return false;
        m_out = copied(m_out, m_text.data() + m_lastEnd, rest, rest);
        return true;
    }
    bool changed() const { return m_changed; }

private:
    std::u16string_view m_text;
    char16_t *&m_out;
    char16_t *m_limit;
    std::size_t m_lastEnd = 0;
    bool m_changed = false;
};

} // namespace sweeping
} // namespace quendorak
