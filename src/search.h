// Search primitives over UTF-16 text, used by the probe and the rewrite engine.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendorak {

// Position of the first exact occurrence of `pattern` in `text` at or after
// `from`, or npos. `pattern` is never empty.
std::size_t findExact(std::u16string_view text, std::u16string_view pattern, std::size_t from);

// The fastest form of findExact this CPU runs (the same answers).
using FindExact = std::size_t (*)(std::u16string_view, std::u16string_view, std::size_t);
FindExact exactSearch();

// Whether `text` holds the ASCII `word` compared with Qt's case folding, the
// answer of QString::indexOf(word, 0, Qt::CaseInsensitive) >= 0.
bool containsFolded(std::u16string_view text, std::string_view word);

} // namespace quendorak
