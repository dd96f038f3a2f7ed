// What the server answers about one document, each in its own file:
// diagnostics and their quick fixes (lint.cpp), hover (hover.cpp),
// completion (completion.cpp) and semantic tokens (tokens.cpp).
#pragma once

#include "documents.h"

#include <QJsonArray>
#include <QJsonObject>

namespace lsp {

// Diagnostics are looked for again whenever the text changes; at most this
// many are published.
constexpr qsizetype publishedDiagnostics = 1000;

void refreshDiagnostics(Document &document);
QJsonObject publishDiagnosticsParams(const QString &uri, const Document &document);
QJsonArray codeActions(const QString &uri, const Document &document, Position from, Position to);

QJsonValue hover(const Document &document, Position at);
QJsonObject completion(const Document &document, Position at);

QJsonArray semanticTokenTypes();
QJsonObject semanticTokens(const Document &document);

} // namespace lsp
