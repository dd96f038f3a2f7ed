// The library's conversion of a large text on several threads. The text is
// cut just after line feeds: no pattern holds a line feed and no probe word
// spans one, so the whole text's conversion is the console header line, if
// any piece needs it, followed by the pieces' conversions without it.
#pragma once

#include <QString>

// `text`'s conversion, as myQuendorakClass::conversion gives it, in at most
// `threads` pieces of at least `smallestPiece` characters.
QString convertInPieces(const QString &text, int threads, qsizetype smallestPiece = 2 * 1024 * 1024);
