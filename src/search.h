// Search primitives over text, used by the rewrite engine and the probe.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendorak {

// The vector instructions a search may use; every choice gives the same
// answers. Tests run each one this CPU has.
enum class Vectors { None, Sse2, Avx2 };
Vectors bestVectors();

// A search for the first exact occurrence of `pattern` in UTF-16 `text` at
// or after `from`, returning its position or npos. `pattern` is never empty.
using FindExact = std::size_t (*)(std::u16string_view text, std::u16string_view pattern, std::size_t from);

// That search in the form for `vectors`.
FindExact exactSearch(Vectors vectors = bestVectors());

} // namespace quendorak
