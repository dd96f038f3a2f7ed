// Search primitives over text, used by the rewrite engine and the probe.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendorak {

// The vector instructions a search may use; every choice gives the same
// answers. Tests run each one this CPU has.
enum class Vectors { None, Sse2, Avx2 };
Vectors bestVectors();

// A search for the first exact occurrence of `pattern` in `text` at or
// after `from`, returning its position or npos. `pattern` is never empty.
// `Char` is char16_t for UTF-16 text, or char for text whose code units all
// fit in a byte (Latin-1).
template<typename Char>
using FindExact = std::size_t (*)(std::basic_string_view<Char> text, std::basic_string_view<Char> pattern,
                                  std::size_t from);

// That search in the form for `vectors`.
template<typename Char>
FindExact<Char> exactSearch(Vectors vectors = bestVectors());

} // namespace quendorak
