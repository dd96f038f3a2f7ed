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
    // Half a cache line: a word's first sixteen characters are kept in the
    // slot itself, one byte each, so that a lookup of a word of up to
    // sixteen characters reads nothing else, and twice as many slots stay
    // in a core's cache as with the characters kept whole.
    static constexpr qsizetype kept = 16;
    struct alignas(32) Slot {
        std::uint64_t head[2];    // the first characters, zero past the word's end
        std::uint32_t at;         // the first occurrence in the text
        std::uint32_t hash;
        std::int16_t value;       // what the caller stored
        std::uint8_t length;      // 0: an empty slot
        std::uint8_t tag;         // the family, and above it the caller's state
        std::uint8_t state() const { return std::uint8_t(tag >> 1); }
        void setState(std::uint8_t s) { tag = std::uint8_t((tag & 1) | (s << 1)); }
    };
    static_assert(sizeof(Slot) == 32, "two slots a cache line");

    // The longest word kept, and the farthest place one may start.
    static constexpr qsizetype longest = 255;
    static constexpr qsizetype farthest = qsizetype(0xffffffffu);

    explicit WordMemo(QStringView text) : m_text(text) {}

    // A word as looked up: its first characters and its hash; `ok` false for
    // a word that is not kept (too long, too far into the text, or with a
    // character past Latin-1 among its first ones).
    struct Key {
        std::uint64_t head[2];
        std::uint32_t hash;
        std::uint8_t length, family;
        bool ok;
    };

    Key key(qsizetype at, qsizetype length, std::uint8_t family) const
    {
        Key k{{0, 0}, 0, std::uint8_t(length), family, false};
        if (length <= 0 || length > longest || at > farthest)
            return k;
        const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16()) + at;
        const qsizetype n = length < kept ? length : kept;
#ifdef QUENDORAK_SSE2
        if (at + kept <= m_text.size()) {
            // Sixteen characters in two loads, packed to bytes, those past
            // the word's end cleared; a high byte set within it: not kept.
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 8));
            const __m128i within = _mm_loadu_si128(reinterpret_cast<const __m128i *>(firstBytes + kept - n));
            const __m128i high = _mm_and_si128(_mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)), within);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xffff)
                return k;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(k.head), _mm_and_si128(_mm_packus_epi16(lo, hi), within));
        } else
#endif
        {
            unsigned char bytes[kept] = {};
            for (qsizetype i = 0; i < n; ++i) {
                if (s[i] > 0xff)
                    return k;
                bytes[i] = static_cast<unsigned char>(s[i]);
            }
            std::memcpy(k.head, bytes, sizeof bytes);
        }
        constexpr std::uint64_t m1 = 0xff51afd7ed558ccdull, m2 = 0xc4ceb9fe1a85ec53ull;
        // Each half folded to its high bits, where a product gathers all of
        // a factor's bits, before the two are combined.
        std::uint64_t h = k.head[0] * m1;
        h = (h ^ (h >> 32) ^ k.head[1] ^ (std::uint64_t(length) << 1 | family)) * m2;
        // The rest of a longer word, four characters at a time: words that
        // share their first characters and length still spread.
        qsizetype i = kept;
        for (; i + 4 <= length; i += 4)
            h = (h ^ fourAt(s + i)) * m1;
        if (i < length) {
            std::uint64_t rest = 0;
            for (int shift = 0; i < length; ++i, shift += 16)
                rest |= std::uint64_t(s[i]) << shift;
            h = (h ^ rest) * m1;
        }
        k.hash = std::uint32_t(h >> 32);
        k.ok = true;
        return k;
    }

    // Whether the table has outgrown a core's cache: a lookup is then
    // mostly the read of its first slot, worth asking of the memory early.
    bool large() const { return m_slots.size() >= 16384; }

    // The slot `k` starts at asked of the memory, while the caller does
    // other work before find().
    void prefetch(const Key &k) const
    {
        if (!k.ok || m_slots.empty())
            return;
        const Slot *slot = &m_slots[k.hash & (m_slots.size() - 1)];
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(slot);
#elif defined(QUENDORAK_SSE2)
        _mm_prefetch(reinterpret_cast<const char *>(slot), _MM_HINT_T0);
#else
        (void)slot;
#endif
    }

    // The slot of the word `k` was made for at `at`: an existing one, a new
    // one with state 0, or nullptr for a word not kept or once the table is
    // full (the caller then works the word out each time).
    Slot *find(qsizetype at, const Key &k)
    {
        if (!k.ok)
            return nullptr;
        if (m_slots.empty())
            m_slots.resize(64); // grown as words come: a short text needs few
        std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = k.hash & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.length == 0) {
                if (2 * (m_used + 1) > m_slots.size()) {
                    if (m_slots.size() >= largest)
                        return nullptr;
                    grow();
                    mask = m_slots.size() - 1;
                    i = (k.hash & mask) - 1; // probe the larger table from the start
                    continue;
                }
                ++m_used;
                slot.head[0] = k.head[0];
                slot.head[1] = k.head[1];
                slot.at = std::uint32_t(at);
                slot.hash = k.hash;
                slot.value = 0;
                slot.length = k.length;
                slot.tag = k.family;
                return &slot;
            }
            if (slot.hash == k.hash && slot.head[0] == k.head[0] && slot.head[1] == k.head[1] && slot.length == k.length
                && (slot.tag & 1) == k.family && sameRest(at, slot))
                return &slot;
        }
    }

    Slot *find(qsizetype at, qsizetype length, std::uint8_t family) { return find(at, key(at, length, family)); }

private:
    static constexpr std::size_t largest = std::size_t(1) << 20;

    // Sixteen bytes of 0xff after sixteen of zero: the sixteen from
    // `kept - n` on keep the first n bytes.
    static constexpr unsigned char firstBytes[2 * kept] = {
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };

    static std::uint64_t fourAt(const char16_t *s)
    {
        std::uint64_t v;
        std::memcpy(&v, s, sizeof v);
        return v;
    }

    // The characters past the first ones, compared in the text: only words
    // longer than a slot keeps have any.
    bool sameRest(qsizetype at, const Slot &slot) const
    {
        const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16());
        const char16_t *a = s + at + kept, *b = s + slot.at + kept;
        for (qsizetype i = kept; i < slot.length; ++i, ++a, ++b)
            if (*a != *b)
                return false;
        return true;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &s : old) {
            if (s.length == 0)
                continue;
            std::size_t i = s.hash & mask;
            while (m_slots[i].length != 0)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }

    QStringView m_text;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace quendorak
