// What the scan worked out for each distinct word it compared with the
// vocabulary, so that a word met again costs one hash lookup: a text of
// near-misses repeats the same few words, and even a class's worth of typos
// is a few thousand. The words are kept as places in the text itself.
#pragma once

#include <QStringView>

#include "simd.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quendorak {

class WordMemo
{
public:
    // One cache line: a short word is kept in the slot itself, so that a
    // lookup reads nothing else.
    static constexpr qsizetype kept = 20;
    struct Slot {
        qsizetype at = -1;        // the first occurrence in the text; -1: empty
        std::uint32_t hash = 0;
        std::int32_t value = 0;   // what the caller stored
        std::uint16_t length = 0;
        std::uint8_t family = 0;
        std::uint8_t state = 0;   // the caller's: 0 nothing worked out yet
        char16_t word[kept];
    };

    explicit WordMemo(QStringView text) : m_text(text) {}

    // The slot of text[at, at + length) in `family` (keywords, markers): an
    // existing one, a new one with state 0, or nullptr once the table is
    // full (the caller then works the word out each time).
    Slot *find(qsizetype at, qsizetype length, std::uint8_t family)
    {
        return find(at, length, family, hashOf(reinterpret_cast<const char16_t *>(m_text.utf16()) + at, length, family));
    }

    // Whether the table has outgrown a core's cache: a lookup is then
    // mostly the read of its first slot, worth asking of the memory early.
    bool large() const { return m_slots.size() >= 8192; }

    // The hash find() takes, the slot it starts at asked of the memory
    // meanwhile, while the caller does other work.
    std::uint32_t prefetch(qsizetype at, qsizetype length, std::uint8_t family) const
    {
        const std::uint32_t h = hashOf(reinterpret_cast<const char16_t *>(m_text.utf16()) + at, length, family);
        const Slot *slot = &m_slots[h & (m_slots.size() - 1)];
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(slot);
#elif defined(QUENDORAK_SSE2)
        _mm_prefetch(reinterpret_cast<const char *>(slot), _MM_HINT_T0);
#endif
        return h;
    }

    Slot *find(qsizetype at, qsizetype length, std::uint8_t family, std::uint32_t h)
    {
        if (length > 0xffff)
            return nullptr;
        const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16()) + at;
        if (m_slots.empty())
            m_slots.resize(64); // grown as words come: a short text needs few
        std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.at < 0) {
                if (2 * (m_used + 1) > m_slots.size()) {
                    if (m_slots.size() >= largest)
                        return nullptr;
                    grow();
                    mask = m_slots.size() - 1;
                    i = (h & mask) - 1; // probe the larger table from the start
                    continue;
                }
                ++m_used;
                slot.at = at;
                slot.hash = h;
                slot.value = 0;
                slot.length = std::uint16_t(length);
                slot.family = family;
                slot.state = 0;
                for (qsizetype k = 0; k < length && k < kept; ++k)
                    slot.word[k] = s[k];
                return &slot;
            }
            if (slot.hash == h && slot.length == length && slot.family == family && same(s, slot, length))
                return &slot;
        }
    }

private:
    static constexpr std::size_t largest = std::size_t(1) << 20;

    // Four characters at a time: a chain of one multiplication per
    // character would cost more than the rest of the lookup.
    static std::uint32_t hashOf(const char16_t *s, qsizetype length, std::uint8_t family)
    {
        constexpr std::uint64_t k = 0xff51afd7ed558ccdull;
        std::uint64_t h = 0x9e3779b97f4a7c15ull ^ (std::uint64_t(length) << 8) ^ family;
        qsizetype i = 0;
        for (; i + 4 <= length; i += 4) {
            h = (h ^ fourAt(s + i)) * k;
            h ^= h >> 32;
        }
        if (i < length) {
            // Put together in a register: bytes copied into memory and read
            // back whole would stall the load.
            std::uint64_t rest = 0;
            for (int shift = 0; i < length; ++i, shift += 16)
                rest |= std::uint64_t(s[i]) << shift;
            h = (h ^ rest) * k;
        }
        h ^= h >> 29;
        return std::uint32_t(h ^ (h >> 32));
    }

    static std::uint64_t fourAt(const char16_t *s)
    {
        std::uint64_t v;
        std::memcpy(&v, s, sizeof v);
        return v;
    }

    // Compared here rather than through memcmp: the words are short.
    bool same(const char16_t *s, const Slot &slot, qsizetype length) const
    {
        const char16_t *k = length <= kept ? slot.word : reinterpret_cast<const char16_t *>(m_text.utf16()) + slot.at;
        qsizetype i = 0;
        for (; i + 4 <= length; i += 4)
            if (fourAt(s + i) != fourAt(k + i))
                return false;
        for (; i < length; ++i)
            if (s[i] != k[i])
                return false;
        return true;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &s : old) {
            if (s.at < 0)
                continue;
            std::size_t i = s.hash & mask;
            while (m_slots[i].at >= 0)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }

    QStringView m_text;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace quendorak
