// The pieces of islands a conversion has met, and what the rules make of each.
#pragma once

#include "rewrite.h"
#include "rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendorak {

// A piece met a million times is rewritten once. Keys are views into the
// texts being converted, which outlive this object.
class Islands
{
public:
    // What the rules make of `island`, whose patterns as it stands are in
    // `mask`: false when it does not change, else true with `result` set,
    // valid until the next call. Islands of up to 256 characters are
    // remembered, up to maximumEntries of them; the others are rewritten
    // each time they are met.
    bool resolve(std::u16string_view island, overlaps::RuleMask mask, std::u16string_view &result);

    static constexpr std::size_t maximumEntries = std::size_t(1) << 17;

private:
    struct Entry {
        std::u16string_view key;
        std::uint64_t hash = 0;
        std::size_t result = 0, resultSize = 0; // in the results' storage
        bool changed = false;
    };
    static constexpr std::uint32_t empty = std::uint32_t(-1);
    static constexpr std::size_t longestCached = 256;

    std::u16string_view resultOf(const Entry &e) const { return {m_results.data() + e.result, e.resultSize}; }
    void rehash();

    Rewriter m_rewriter;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;
    std::u16string m_results;
};

} // namespace quendorak
