// A large text converted, encoded and written piece by piece, on several
// threads, with only a few pieces' results held at once.
//
// The text is cut just after characters that are in no pattern of the rule
// table and, with letter case ignored, in no probe word (a space, a line
// feed, a semicolon, ...; never a carriage return, so a CRLF stays whole).
// No rule's match can hold such a character at any step of the chain, and
// no probe word can, so the text on either side converts alone: the whole
// text's conversion is the console header line, when any piece needs it,
// followed by each piece's conversion without it. Each piece is converted
// with the character before it in front, which tells from its result
// whether the library put the header line above it.
#pragma once

#include "codec.h"

#include <QByteArray>
#include <QStringView>

#include <functional>

// Takes the next bytes of the output; false once they cannot be written
// (nothing more is then converted).
using ByteSink = std::function<bool(const QByteArray &)>;

// Writes `text`'s conversion, as myQuendorakClass::conversion gives it,
// encoded by `codec` (CRLF line breaks when all of `text`'s are), `bom`
// first, to `sink` in order. Pieces of about `pieceSize` characters (0: up
// to 512K, fewer for a smaller text) are converted on up to `threads`
// threads (four at most), with at most two per thread converted ahead of
// the one being written. False when a piece's
// result does not have the form described above or the sink refused bytes;
// what was written is then to be thrown away.
bool convertAndWriteInPieces(QStringView text, const Codec &codec, const QByteArray &bom, int threads,
                             const ByteSink &sink, qsizetype pieceSize = 0);
