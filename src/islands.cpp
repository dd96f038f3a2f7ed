/*
 * Keeps the rewriter's answer for each short island, so that a repeat costs a hash, a probe and
 * one comparison. The table is open-addressed and holds indices into the entries, which locate
 * changed results in one shared string. A miss rewrites the island and takes the free slot where
 * its probe ended, so the table may grow only after that slot is filled.
 */
#include "islands.h"

#include <cstring>

namespace quendorak {
namespace {

// Eight bytes at a time, the last eight overlapping: islands are words.
std::uint64_t hashOf(std::u16string_view s)
{
    const std::size_t bytes = s.size() * sizeof(char16_t);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s.data());
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes;
    const auto mix = [&](std::uint64_t v) {
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    if (bytes < 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, bytes);
        mix(v);
        return h;
    }
    // The strict bound leaves the last eight bytes to the read below: 10 bytes are read as 0 to 7
    // and 2 to 9.
    for (std::size_t i = 0; i + 8 < bytes; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        mix(v);
    }
    std::uint64_t v;
    std::memcpy(&v, p + bytes - 8, 8);
    mix(v);
    return h;
}

} // namespace

bool Islands::resolve(std::u16string_view island, overlaps::RuleMask mask, std::u16string_view &result)
{
    const auto rewritten = [&] {
        result = m_rewriter.rewrite(island, mask);
        // Change is told by address, without comparing the texts.
        return result.data() != island.data();
    };
    if (island.size() > longestCached)
        return rewritten();
    if (m_slots.empty())
        m_slots.assign(64, empty);
    const std::uint64_t hash = hashOf(island);
    std::size_t slot = std::size_t(hash) & (m_slots.size() - 1);
    for (; m_slots[slot] != empty; slot = (slot + 1) & (m_slots.size() - 1)) {
        const Entry &e = m_entries[m_slots[slot]];
        if (e.hash == hash && e.key.size() == island.size()
            && std::memcmp(e.key.data(), island.data(), island.size() * sizeof(char16_t)) == 0) {
            result = resultOf(e);
            return e.changed;
        }
    }
    if (m_entries.size() == maximumEntries)
        return rewritten();

    Entry e;
    e.key = island;
    e.hash = hash;
    const std::u16string_view out = m_rewriter.rewrite(island, mask);
    if (out.data() != island.data()) {
        e.changed = true;
        // An offset, not a pointer, since a later append may move the storage.
        e.result = m_results.size();
        e.resultSize = out.size();
        m_results.append(out);
    }
    m_entries.push_back(e);
    m_slots[slot] = std::uint32_t(m_entries.size() - 1);
    // At most half full, so every probe meets an empty slot: the 33rd entry (66 > 64) doubles 64
    // slots to 128.
    if (m_entries.size() * 2 > m_slots.size())
        rehash();
    result = resultOf(m_entries.back());
    return e.changed;
}

void Islands::rehash()
{
    std::vector<std::uint32_t> slots(m_slots.size() * 2, empty);
    // Keys are distinct, so the stored hash and a free slot suffice.
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = std::size_t(m_entries[i].hash) & (slots.size() - 1);
        while (slots[slot] != empty)
            slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = i;
    }
    m_slots.swap(slots);
}

} // namespace quendorak
