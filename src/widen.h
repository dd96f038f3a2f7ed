// A compile-time UTF-16 copy of an ASCII text.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendorak {

template<std::size_t N>
struct WideText {
    char16_t chars[N > 0 ? N : 1] {};
    std::size_t size = 0;
    constexpr std::u16string_view view() const { return {chars, size}; }
};

template<std::size_t N>
constexpr WideText<N> widen(std::string_view text)
{
    WideText<N> out {};
    for (char c : text)
        out.chars[out.size++] = char16_t(c);
    return out;
}

} // namespace quendorak
