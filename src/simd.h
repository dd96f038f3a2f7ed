// What the vector code may use on this target, decided in one place: SSE2
// (every x86-64, so also MSVC's x64, which defines no __SSE2__), AVX2 behind
// a target attribute where GCC or Clang build for x86-64, and the index of a
// mask's lowest set bit on every compiler.
#pragma once

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUENDORAK_SSE2 1
#endif
#if defined(QUENDORAK_SSE2) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define QUENDORAK_AVX2 1
#endif
#if defined(_MSC_VER) && !defined(__clang__) && (defined(_M_X64) || defined(_M_ARM64))
#include <intrin.h>
#define QUENDORAK_BITSCAN64 1
#endif

namespace quendorak {

// The index of the lowest set bit of a mask that is not zero.
inline unsigned lowestBit(std::uint64_t mask)
{
#if defined(__GNUC__) || defined(__clang__)
    return unsigned(__builtin_ctzll(mask));
#elif defined(QUENDORAK_BITSCAN64)
    unsigned long index = 0;
    _BitScanForward64(&index, mask);
    return unsigned(index);
#else
    unsigned bit = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

} // namespace quendorak
