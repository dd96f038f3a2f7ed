// The requests that may take long on a large document: semantic tokens, the
// C preview and the flowchart. Each works on a copy of the document as it was when the
// request came, checks between its stages whether
// the client cancelled it, and runs on the thread of long requests when the
// server has one.
#include "protocol.h"
#include "server.h"

#include "chart.h"

#include <quendorak/quendorak.h>

#include <QUrl>

namespace lsp {

void Server::startLong(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    // The text as it is now, in a copy of its own.
    auto run = [this, id, method, params, document = documentFor(params).copyForThread()] {
        answering(id, [&] { reply(id, answerLong(id, method, params, document)); });
    };
    if (m_longWork)
        m_longWork->start(std::move(run));
    else
        run();
}

QJsonValue Server::answerLong(const QJsonValue &id, const QString &method, const QJsonObject &params, const Document &document)
{
    const auto stage = [&] {
        if (m_requests.cancelled(id))
            throw Cancelled {};
    };
    stage();
    const QString resultId = QString::number(document.revision);
    const QString previous = params.value(QLatin1String("previousResultId")).toString();
    const QString uri = uriParam(params);

    if (method == QLatin1String("quendorak/convert")) {
        // A client that still holds the C of this very text is told so.
        if (previous == resultId)
            return QJsonObject {{QStringLiteral("unchanged"), true}, {QStringLiteral("resultId"), resultId}};
        QString text = document.text(); // this request's own copy, converted in place
        myQuendorakClass::conversion(text);
        stage();
        return QJsonObject {{QStringLiteral("text"), text}, {QStringLiteral("resultId"), resultId}};
    }
    if (method == QLatin1String("quendorak/flowchart")) {
        // The charts as one SVG whose boxes carry their pseudo-code lines.
        if (previous == resultId)
            return QJsonObject {{QStringLiteral("unchanged"), true}, {QStringLiteral("resultId"), resultId}};
        const QString name = QUrl(uri).fileName();
        const QByteArray svg = quendorak::flowchart::svg(quendorak::flowchart::charts(document.text(), name.isEmpty() ? uri : name));
        stage();
        return QJsonObject {{QStringLiteral("svg"), QString::fromUtf8(svg)}, {QStringLiteral("resultId"), resultId}};
    }
    if (method == QLatin1String("textDocument/semanticTokens/range")) {
        const QJsonObject range = params.value(QLatin1String("range")).toObject();
        const qsizetype from = document.offsetOf(positionParam(range, "start")), to = document.offsetOf(positionParam(range, "end"));
        const std::vector<quint32> data = semanticTokens(document, from, to);
        stage();
        return QJsonObject {{QStringLiteral("data"), tokensJson(data)}};
    }
    std::vector<quint32> data = semanticTokens(document, 0, document.text().size());
    stage();
    CachedTokens before;
    {
        const std::lock_guard<std::mutex> hold(m_tokensLock);
        const auto it = m_tokens.find(uri);
        if (it != m_tokens.end()) {
            before = std::move(it->second);
            it->second = {resultId, data};
        }
    }
    if (method == QLatin1String("textDocument/semanticTokens/full/delta") && !before.resultId.isEmpty() && before.resultId == previous)
        return QJsonObject {{QStringLiteral("resultId"), resultId}, {QStringLiteral("edits"), tokensDelta(before.data, data)}};
    return QJsonObject {{QStringLiteral("resultId"), resultId}, {QStringLiteral("data"), tokensJson(data)}};
}

} // namespace lsp
