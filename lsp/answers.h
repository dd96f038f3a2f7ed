// What the server answers about one document, each in its own file:
// diagnostics and their quick fixes (lint.cpp), hover (hover.cpp),
// completion (completion.cpp) and semantic tokens (tokens.cpp).
#pragma once

#include "documents.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace lsp {

// Diagnostics are looked for again whenever the text changes; at most this
// many are published.
constexpr qsizetype publishedDiagnostics = 1000;

void refreshDiagnostics(Document &document);
// A closed document (null) is published with no diagnostics and no version.
QJsonObject publishDiagnosticsParams(const QString &uri, const Document *document);
QJsonArray codeActions(const QString &uri, const Document &document, Position from, Position to);

QJsonValue hover(const Document &document, Position at);
// `context` is the request's CompletionContext (may be empty).
QJsonObject completion(const Document &document, Position at, const QJsonObject &context);

QJsonArray semanticTokenTypes();
// Five numbers for each keyword or marker that starts in [from, to):
// line and start relative to the previous token, length, type, modifiers.
std::vector<quint32> semanticTokens(const Document &document, qsizetype from, qsizetype to);
QJsonArray tokensJson(const std::vector<quint32> &data);
// The edit that turns `before` into `now` (one, possibly empty).
QJsonArray tokensDelta(const std::vector<quint32> &before, const std::vector<quint32> &now);

// A document's last semantic tokens, for answering the next request with
// the difference only.
struct CachedTokens {
    QString resultId;
    std::vector<quint32> data;
};

} // namespace lsp
