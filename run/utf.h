// Strict UTF-16 and UTF-32: every invalid unit refused, byte order from the
// name or, for "UTF-16" and "UTF-32" alone, from the byte-order mark.
#pragma once

#include "codec.h"

namespace utf {

enum class Form { None, Utf8, Utf16, Utf16LE, Utf16BE, Utf32, Utf32LE, Utf32BE };

std::unique_ptr<Codec> codec(Form form);

} // namespace utf
