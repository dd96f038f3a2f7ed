// The file handles being followed, by name, each with the place of the mode
// that emptied its file: one flat table of places in the text (open
// addressing, linear probing), so that opening a handle allocates nothing
// once the table has grown, and a name costs one hash to look up.
#pragma once

#include <QStringView>

#include "simd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quendorak {

class Watches
{
public:
    explicit Watches(QStringView text) : m_text(text) {}

    bool empty() const { return m_used == 0; }

    // The hash of `name` that set() and take() may be given, the places its
    // lookup starts at asked of the memory meanwhile: in a table larger than
    // a core's cache, while the caller reads the tokens up to the lookup.
    std::uint32_t prefetch(QStringView name) const
    {
        const std::uint32_t h = hashOf(name);
        if (!m_slots.empty()) {
            prefetchLine(&m_slots[h & mask()]);
            prefetchLine(&m_modes[h & mask()]);
        }
        return h;
    }

    // Keeps `mode` for the name text[at, at + length), in place of what was kept.
    void set(qsizetype at, qsizetype length, qsizetype mode)
    {
        set(at, length, mode, hashOf(QStringView(m_text.data() + at, length)));
    }
    void set(qsizetype at, qsizetype length, qsizetype mode, std::uint32_t h)
    {
        const QStringView name(m_text.data() + at, length);
        // Grown first, so that one probe finds the name or the free slot
        // it goes to.
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        std::size_t i = h & mask();
        for (; m_slots[i].length; i = (i + 1) & mask()) {
            const Slot &s = m_slots[i];
            if (s.hash == h && s.length == std::uint32_t(length) && same(s.at, name))
                break;
        }
        if (!m_slots[i].length)
            ++m_used;
        m_slots[i] = {at, std::uint32_t(length), h};
        m_modes[i] = mode;
    }

    // Whether `name` was kept; if so, its mode's place goes to `mode` and
    // the name is no longer kept.
    bool take(QStringView name, qsizetype *mode = nullptr) { return take(name, hashOf(name), mode); }
    bool take(QStringView name, std::uint32_t h, qsizetype *mode)
    {
        const std::size_t i = slotOf(name, h);
        if (i == none)
            return false;
        if (mode)
            *mode = m_modes[i];
        eraseSlot(i);
        return true;
    }

private:
    static void prefetchLine(const void *p)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(p);
#elif defined(QUENDORAK_SSE2)
        _mm_prefetch(static_cast<const char *>(p), _MM_HINT_T0);
#else
        (void)p;
#endif
    }

    // Sixteen bytes: the probes read no more than they need; the modes,
    // read only when a name is taken, lie beside the slots.
    struct Slot {
        qsizetype at = 0;
        std::uint32_t length = 0; // 0: free (a name is never empty)
        std::uint32_t hash = 0;
    };

    bool same(qsizetype at, QStringView name) const
    {
        const QChar *kept = m_text.data() + at;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (kept[i] != name[i])
                return false;
        return true;
    }

    static std::uint32_t hashOf(QStringView name)
    {
        std::uint32_t h = 2166136261u;
        for (QChar c : name)
            h = (h ^ c.unicode()) * 16777619u;
        // The low bits pick the slot: mixed with the high ones, in which
        // the last characters of "h1", "h2", ... differ most.
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        return h ^ (h >> 12);
    }

    static constexpr std::size_t none = ~std::size_t(0);

    std::size_t mask() const { return m_slots.size() - 1; }

    std::size_t slotOf(QStringView name, std::uint32_t h) const
    {
        if (m_used == 0)
            return none;
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot &s = m_slots[i];
            if (!s.length)
                return none;
            if (s.hash == h && s.length == std::uint32_t(name.size()) && same(s.at, name))
                return i;
        }
    }

    // The names after the hole in its run move back, so that no probe ever
    // meets a hole before its name.
    void eraseSlot(std::size_t hole)
    {
        m_slots[hole] = Slot{};
        --m_used;
        for (std::size_t i = (hole + 1) & mask(); m_slots[i].length; i = (i + 1) & mask()) {
            const std::size_t home = m_slots[i].hash & mask();
            // Moved back when its home is not in (hole, i], cyclically.
            const bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!stays) {
                m_slots[hole] = m_slots[i];
                m_modes[hole] = m_modes[i];
                m_slots[i] = Slot{};
                hole = i;
            }
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2);
        // The modes are read only where a slot is used: left uninitialised.
        std::unique_ptr<qsizetype[]> oldModes(new qsizetype[old.size()]);
        old.swap(m_slots);
        oldModes.swap(m_modes);
        for (std::size_t k = 0; k < old.size(); ++k) {
            if (!old[k].length)
                continue;
            std::size_t i = old[k].hash & mask();
            while (m_slots[i].length)
                i = (i + 1) & mask();
            m_slots[i] = old[k];
            m_modes[i] = oldModes[k];
        }
    }

    QStringView m_text;
    std::vector<Slot> m_slots;
    std::unique_ptr<qsizetype[]> m_modes; // the mode's place of each slot's name
    std::size_t m_used = 0;
};

} // namespace quendorak
