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
// Most pieces are short: they are copied as a fixed 32 units, and the units
// written past `n` are overwritten by the next piece or fall in the output's
// slack.
inline char16_t *copied(char16_t *out, const char16_t *from, std::size_t n, std::size_t readable)
{
    if (n <= 32 && readable >= 32)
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
// one is cut to its size at the end. The sweep writes at `out` up to `limit`
// (and the slack past it) with its own copy of both, and hands them back.
class Output
{
public:
    explicit Output(std::size_t inputSize) : m_inputSize(inputSize) {}

    bool started() const { return m_start != nullptr; }
    char16_t *out() const { return m_out; }
    char16_t *limit() const { return m_limit; }
    void setOut(char16_t *out) { m_out = out; }

    // Room for `need` more units at `out()`.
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

    std::size_t m_inputSize;
    QString m_result;
    char16_t *m_start = nullptr, *m_out = nullptr, *m_limit = nullptr;
    std::size_t m_capacity = 0;
};

} // namespace sweeping
} // namespace quendorak
