// Compile-time UTF-16 copies of the ASCII vocabulary, so that the engine
// compares and copies code units with no conversion at run time.
#pragma once

#include "rules.h"

#include <string_view>

namespace quendorak {

template<std::size_t N>
struct WideText {
    char16_t chars[N > 0 ? N : 1] {};
    std::size_t size = 0;
    constexpr std::u16string_view view() const { return {chars, size}; }
};

template<std::size_t N>
constexpr WideText<N> widen(std::string_view prefix, std::string_view text)
{
    WideText<N> out {};
    for (char c : prefix)
        out.chars[out.size++] = char16_t(c);
    for (char c : text)
        out.chars[out.size++] = char16_t(c);
    return out;
}

} // namespace quendorak
