// The islands a conversion has met, and what the rules make of each.
#pragma once

#include "rewrite.h"
#include "rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendorak {

// A word met a million times is rewritten once. Keys are views into the
// texts being converted, which outlive this object.
class Islands
{
public:
    struct Entry {
        std::u16string_view key;
        std::uint64_t hash = 0;
        std::size_t result = 0, resultSize = 0; // in the results' storage
        bool changed = false;
    };

    // What the rules make of `island`, whose patterns as it stands are in
    // `mask`: `unchanged`, the index of an entry that holds its result, or
    // `uncached` when there is no entry for it (too long, or met once the
    // table is full). `result` is set when it changes, and stays valid
    // until the next call.
    static constexpr std::uint32_t unchanged = std::uint32_t(-1), uncached = std::uint32_t(-2);
    std::uint32_t resolve(std::u16string_view island, overlaps::RuleMask mask, std::u16string_view &result);

    const Entry &entry(std::uint32_t i) const { return m_entries[i]; }
    std::u16string_view resultOf(const Entry &e) const { return {m_results.data() + e.result, e.resultSize}; }

    // Keeps an uncached result for a later write, so that no island is
    // rewritten twice; `kept` gives it back.
    std::size_t keep(std::u16string_view result)
    {
        m_kept.push_back({m_results.size(), result.size()});
        m_results.append(result);
        return m_kept.size() - 1;
    }
    std::u16string_view kept(std::size_t i) const { return {m_results.data() + m_kept[i].at, m_kept[i].size}; }

    // The rules over an island, without the table; valid until the next call.
    std::u16string_view rewrite(std::u16string_view island)
    {
        return m_rewriter.rewrite(island, overlaps::rulesIn(island.data(), island.size()));
    }

    // Entries stay below this; a change's code holds any of them.
    static constexpr std::size_t maximumEntries = (std::size_t(1) << 17) - rules.size() - 1;

private:
    static constexpr std::uint32_t empty = std::uint32_t(-1);
    static constexpr std::size_t longestCached = 256;

    void rehash();

    Rewriter m_rewriter;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;
    std::u16string m_results;
    struct Kept {
        std::size_t at, size;
    };
    std::vector<Kept> m_kept;
};

} // namespace quendorak
