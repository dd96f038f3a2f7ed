// The record of where a sweep changes its text, and how.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quendorak {

// Four bytes per change: a large text has millions. A word holds the
// distance from the end of the previous change (15 bits) and a code
// (17 bits); a larger distance is escaped and follows in two more words.
// The code `again` stands for an island with no entry: its length and the
// index of its kept result (or `notKept`, and the writer rewrites that
// island once more) follow in two words each.
// The words live in blocks: the first inside the object, so that a small
// text allocates nothing, then blocks that double up to a cap, so that no
// word is ever copied and at most one block is partly empty.
class ChangeList
{
public:
    static constexpr std::uint32_t codeBits = 17, escaped = 0x7FFF, again = (1u << codeBits) - 1;
    static constexpr std::size_t notKept = std::size_t(std::uint32_t(-1));

    ChangeList() = default;
    ChangeList(const ChangeList &) = delete;
    ChangeList &operator=(const ChangeList &) = delete;

    // `code` <= `again`; `length` and `kept` only with `again`.
    void add(std::size_t gap, std::uint32_t code, std::size_t length = 0, std::size_t kept = notKept)
    {
        if (m_capacity - m_used < 7)
            nextBlock();
        if (gap < escaped) {
            m_current[m_used++] = std::uint32_t(gap) << codeBits | code;
        } else {
            m_current[m_used++] = escaped << codeBits | code;
            addWide(gap);
        }
        if (code == again) {
            addWide(length);
            addWide(kept);
        }
    }

    bool empty() const { return m_used == 0 && m_full.empty(); }

    // Calls `visit(gap, code, length, kept)` for each change, in order.
    template<typename Visit>
    void forEach(Visit visit) const
    {
        for (const Block &b : m_full)
            walk(b.words, b.used, visit);
        walk(m_current, m_used, visit);
    }

private:
    static constexpr std::size_t firstBlock = 256, largestBlock = std::size_t(1) << 16;
    struct Block {
        const std::uint32_t *words;
        std::size_t used;
    };

    void addWide(std::size_t n)
    {
        m_current[m_used++] = std::uint32_t(n);
        m_current[m_used++] = std::uint32_t(std::uint64_t(n) >> 32);
    }
    static std::size_t wide(const std::uint32_t *w) { return w[0] | std::size_t(std::uint64_t(w[1]) << 32); }

    void nextBlock()
    {
        m_full.push_back({m_current, m_used});
        const std::size_t capacity = m_capacity < largestBlock ? m_capacity * 2 : largestBlock;
        m_owned.emplace_back(new std::uint32_t[capacity]);
        m_current = m_owned.back().get();
        m_used = 0;
        m_capacity = capacity;
    }

    template<typename Visit>
    static void walk(const std::uint32_t *w, std::size_t used, Visit &visit)
    {
        for (std::size_t i = 0; i < used; ++i) {
            const std::uint32_t code = w[i] & ((1u << codeBits) - 1);
            std::size_t gap = w[i] >> codeBits;
            if (gap == escaped) {
                gap = wide(w + i + 1);
                i += 2;
            }
            std::size_t length = 0, kept = notKept;
            if (code == again) {
                length = wide(w + i + 1);
                kept = wide(w + i + 3);
                i += 4;
            }
            visit(gap, code, length, kept);
        }
    }

    std::array<std::uint32_t, firstBlock> m_first;
    std::uint32_t *m_current = m_first.data();
    std::size_t m_used = 0, m_capacity = firstBlock;
    std::vector<Block> m_full;
    std::vector<std::unique_ptr<std::uint32_t[]>> m_owned;
};

} // namespace quendorak
