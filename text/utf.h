// Strict UTF-16 and UTF-32: every invalid unit refused, byte order from the
// name or, for "UTF-16" and "UTF-32" alone, from the byte-order mark.
#pragma once

#include "codec.h"

namespace utf {

enum class Form { None, Utf8, Utf16, Utf16LE, Utf16BE, Utf32, Utf32LE, Utf32BE };

std::unique_ptr<Codec> codec(Form form);

// The UTF-16 or UTF-32 codec for bytes that begin with its byte-order mark
// (a UTF-32 mark is looked for first: it begins as a UTF-16 one does).
std::unique_ptr<Codec> codecForMark(const QByteArray &bytes);

struct WideGuess {
    QString name, display; // "utf-16le", "UTF-16LE"; empty when the bytes do not look so
};
// UTF-16 or UTF-32 without a mark, going by where the NUL bytes are: a text
// in those forms that is mostly Latin has one at every other byte (or three
// in every four), and no other text does.
WideGuess guessWide(const QByteArray &bytes);

} // namespace utf
