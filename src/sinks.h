// Where a sweep's result goes: one pass, written as the changes are found.
#pragma once

#include "largepages.h"

#include <QString>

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

// The result's storage. None is taken until something is written, so that
// an unchanged text costs no copy. A text of up to 64K characters gets room
// to grow by half, and a little; a larger one an eighth, its whole 2 MB pages
// asked to be huge pages (they then fault in a few dozen pages instead of
// tens of thousands). A result that outgrows its room grows by half (the
// allocator can usually move the pages rather than copy them), and a large
// one is cut to its size at the end.
class Output
{
public:
    explicit Output(std::size_t inputSize) : m_inputSize(inputSize) {}

    bool started() const { return m_start != nullptr; }

    // Writes `n` units from `a` (of which `readableA` may be read), then `m`
    // from `b` (`readableB`).
    void put(const char16_t *a, std::size_t n, std::size_t readableA, const char16_t *b, std::size_t m, std::size_t readableB)
    {
        if (std::size_t(m_limit - m_out) < n + m)
            grow(n + m);
        m_out = copied(m_out, a, n, readableA);
        m_out = copied(m_out, b, m, readableB);
    }

    // The result, of the size written.
    QString take()
    {
        const std::size_t size = std::size_t(m_out - m_start);
        m_result.truncate(qsizetype(size));
        if (m_capacity - size > m_capacity / 16 && m_capacity > largeText)
            m_result.squeeze();
        return std::move(m_result);
    }

private:
    static constexpr std::size_t largeText = 64 * 1024;

    void grow(std::size_t need)
    {
        const std::size_t used = std::size_t(m_out - m_start);
        std::size_t capacity = m_start == nullptr ? m_inputSize + (m_inputSize <= largeText ? m_inputSize / 2 : m_inputSize / 8)
                                                  : m_capacity + m_capacity / 2;
        if (capacity < used + need + 256)
            capacity = used + need + 256;
        const qsizetype units = qsizetype(capacity + outputSlack);
        if (m_start == nullptr) {
            m_result = QString(units, Qt::Uninitialized);
        } else {
            m_result.reserve(units);
            m_result.resize(units);
        }
        m_start = reinterpret_cast<char16_t *>(m_result.data());
        m_out = m_start + used;
        m_limit = m_start + capacity;
        m_capacity = capacity;
        if (capacity > largeText)
            preferLargePages(m_start, std::size_t(units) * sizeof(char16_t));
    }

    std::size_t m_inputSize;
    QString m_result;
    char16_t *m_start = nullptr, *m_out = nullptr, *m_limit = nullptr;
    std::size_t m_capacity = 0;
};

// One text's changes, in order, into the output: the text between them is
// copied as it stands.
class Writer
{
public:
    Writer(std::u16string_view text, Output &output) : m_text(text), m_output(output) {}

    // s[from..to) becomes `replacement`, of which `readable` units may be read.
    void change(std::size_t from, std::size_t to, std::u16string_view replacement, std::size_t readable)
    {
        m_output.put(m_text.data() + m_lastEnd, from - m_lastEnd, m_text.size() - m_lastEnd, replacement.data(),
                     replacement.size(), readable);
        m_lastEnd = to;
    }
    // The text after the last change, when anything is written at all or
    // `always` (a head is written even unchanged).
    void finish(bool always)
    {
        if (always || m_output.started())
            m_output.put(m_text.data() + m_lastEnd, m_text.size() - m_lastEnd, m_text.size() - m_lastEnd, nullptr, 0, 0);
    }
    // Where the text written so far ends: what comes before is settled.
    std::size_t written() const { return m_lastEnd; }

private:
    std::u16string_view m_text;
    Output &m_output;
    std::size_t m_lastEnd = 0;
};

} // namespace sweeping
} // namespace quendorak
