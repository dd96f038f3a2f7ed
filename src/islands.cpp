#include "islands.h"

namespace quendorak {
namespace {

std::uint64_t hashOf(std::u16string_view s)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char16_t c : s)
        h = (h ^ c) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

} // namespace

std::uint32_t Islands::resolve(std::u16string_view island, std::u16string_view &result)
{
    const auto uncachedResult = [&] {
        const std::u16string_view out = m_rewriter.rewrite(island);
        if (out.data() == island.data())
            return unchanged;
        result = out;
        return uncached;
    };
    if (island.size() > longestCached)
        return uncachedResult();
    if (m_slots.empty())
        m_slots.assign(64, empty);
    std::size_t slot = std::size_t(hashOf(island)) & (m_slots.size() - 1);
    for (; m_slots[slot] != empty; slot = (slot + 1) & (m_slots.size() - 1)) {
        const Entry &e = m_entries[m_slots[slot]];
        if (e.key == island) {
            if (!e.changed)
                return unchanged;
            result = resultOf(e);
            return m_slots[slot];
        }
    }
    if (m_entries.size() == maximumEntries)
        return uncachedResult();

    Entry e;
    e.key = island;
    const std::u16string_view out = m_rewriter.rewrite(island);
    if (out.data() != island.data()) {
        e.changed = true;
        e.result = m_results.size();
        e.resultSize = out.size();
        m_results.append(out);
    }
    const std::uint32_t index = std::uint32_t(m_entries.size());
    m_entries.push_back(e);
    m_slots[slot] = index;
    if (m_entries.size() * 2 > m_slots.size())
        rehash();
    if (!e.changed)
        return unchanged;
    result = resultOf(m_entries.back());
    return index;
}

void Islands::rehash()
{
    std::vector<std::uint32_t> slots(m_slots.size() * 2, empty);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = std::size_t(hashOf(m_entries[i].key)) & (slots.size() - 1);
        while (slots[slot] != empty)
            slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = i;
    }
    m_slots.swap(slots);
}

} // namespace quendorak
