// Asks the system to back a large buffer with huge pages where it can: a
// fresh result of tens of megabytes then faults in a few dozen pages
// instead of tens of thousands.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quendorak {

// Only the part of [data, data + bytes) that whole huge pages cover is
// advised: madvise needs page-aligned ranges, and the ends belong to the
// allocator's neighbours. Where transparent huge pages are off, or always
// on, the advice changes nothing; a failure is of no consequence.
inline void preferLargePages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    if (bytes < 2 * huge)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace quendorak
