// The library's conversion of a large text on several threads. The text is
// cut just after line feeds: no pattern holds a line feed and no probe word
// spans one, so the whole text's conversion is the console header line, if
// any piece needs it, followed by the pieces' conversions without it.
#pragma once

#include <QString>

#include "codec.h"

constexpr qsizetype smallestPieceByDefault = 2 * 1024 * 1024;

// myQuendorakClass::conversion's result for `text`.
QString convertedText(QString text);

// The header line as the conversion writes it, learnt from the library: a
// text that is the line itself holds no probe word, so it comes back as the
// rules make it. Empty when that does not hold, and then no pieces are cut.
QString headerLine();

// `text`'s conversion, as myQuendorakClass::conversion gives it, in at most
// `threads` pieces of at least `smallestPiece` characters.
QString convertInPieces(const QString &text, int threads, qsizetype smallestPiece = smallestPieceByDefault);

// `crlf ? codec.encodeCrlf(c, bom) : codec.encode(c, bom)` for `text`'s
// conversion `c`. When the codec allows it (it decodes in pieces), each
// piece is encoded on the thread that converted it, the mark first.
QByteArray convertAndEncodeInPieces(const QString &text, const Codec &codec, const QByteArray &bom, bool crlf,
                                    int threads, qsizetype smallestPiece = smallestPieceByDefault);

// `codec.decode(bytes)`, in pieces cut after line feeds when the codec
// allows it. Bytes that fail to decode are decoded whole again, so that the
// error names the place in the whole text.
Codec::Decoded decodeInPieces(const Codec &codec, const QByteArray &bytes, int threads,
                              qsizetype smallestPiece = smallestPieceByDefault);
