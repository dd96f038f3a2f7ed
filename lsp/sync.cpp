// The notifications: the documents opened, changed and closed, each change
// followed by the document's diagnostics.
#include "protocol.h"
#include "server.h"

namespace lsp {

void Server::notification(const Incoming &in, const QString &method, const QJsonValue &params)
{
    // Honoured in any state, even before "initialize"; it only sets the flag that the caller reads
    // through exitRequested().
    if (method == QLatin1String("exit")) {
        m_exit = true;
        return;
    }
    if (m_state != State::Running) // dropped, as the protocol says
        return;
    // A notification has no id to reply to, so failures end as log lines. Exceptions other than
    // the two kinds caught here reach the caller of receive().
    try {
        if (method == QLatin1String("textDocument/didOpen"))
            open(in, params.toObject());
        else if (method == QLatin1String("textDocument/didChange"))
            change(in, params.toObject());
        else if (method == QLatin1String("textDocument/didClose"))
            close(params.toObject());
        // initialized, $/cancelRequest (see arrived()) and the rest need nothing here.
    } catch (const BadParams &bad) {
        m_log(Text::tr("%1 ignored: %2").arg(method, bad.why));
    } catch (const std::bad_alloc &) {
        m_log(Text::tr("%1 ignored: out of memory").arg(method));
    }
}

Document &Server::documentFor(const QJsonObject &params)
{
    const QString uri = uriParam(params);
    const auto it = m_documents.find(uri);
    if (it == m_documents.end())
        throw BadParams {Text::tr("'%1' is not an open document").arg(uri)};
    // The reference stays good while other documents are opened or closed, as std::map does not
    // move its entries, but ends when this one is closed.
    return it->second;
}

void Server::open(const Incoming &in, const QJsonObject &params)
{
    const QJsonObject item = params.value(QLatin1String("textDocument")).toObject();
    const QJsonValue uri = item.value(QLatin1String("uri")), text = item.value(QLatin1String("text"));
    if (!uri.isString() || !text.isString())
        throw BadParams {Text::tr("didOpen needs a uri and a text")};
    // Reached only after both checks, so a bad didOpen creates no entry. A uri that is already
    // open keeps its entry and gets the new text.
    Document &document = m_documents[uri.toString()];
    document.setText(in.string(text), qint64(item.value(QLatin1String("version")).toDouble()));
    // Counted across the whole server, not per document, so a document closed and opened again
    // does not get an old number back.
    document.revision = ++m_revisions;
    {
        const std::lock_guard<std::mutex> hold(m_tokensLock);
        m_tokens[uri.toString()] = {};
    }
    refreshDiagnostics(document);
    publish(uri.toString(), &document);
}

void Server::change(const Incoming &in, const QJsonObject &params)
{
    Document &document = documentFor(params);
    const qint64 version = qint64(params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("version")).toDouble());
    // All are read before any is applied: a bad one leaves the text as it was.
    const QJsonArray list = params.value(QLatin1String("contentChanges")).toArray();
    std::vector<Change> changes;
    changes.reserve(std::size_t(list.size()));
    for (const QJsonValue &value : list) {
        const QJsonObject change = value.toObject();
        const QJsonValue text = change.value(QLatin1String("text"));
        if (!text.isString())
            throw BadParams {Text::tr("a change needs a text")};
        Change c {std::nullopt, in.string(text)};
        // No range means the change replaces the whole text. A range that is present but
        // unreadable throws instead of being taken for that.
        if (change.contains(QLatin1String("range"))) {
            const QJsonObject range = change.value(QLatin1String("range")).toObject();
            c.range = std::make_pair(positionParam(range, "start"), positionParam(range, "end"));
        }
        changes.push_back(std::move(c));
    }
    // An empty or absent list still gets here: the version is passed on, the revision goes up and
    // diagnostics are sent again.
    document.apply(changes, version);
    document.revision = ++m_revisions;
    refreshDiagnostics(document);
    publish(uriParam(params), &document);
}

void Server::close(const QJsonObject &params)
{
    const QString uri = uriParam(params);
    if (m_documents.erase(uri) == 0)
        throw BadParams {Text::tr("'%1' is not an open document").arg(uri)};
    {
        const std::lock_guard<std::mutex> hold(m_tokensLock);
        m_tokens.erase(uri);
    }
    // A client shows the last diagnostics it got until others replace them, so a close is
    // announced too, with null for the document.
    publish(uri, nullptr);
}

void Server::publish(const QString &uri, const Document *document)
{
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("method"), QStringLiteral("textDocument/publishDiagnostics")},
            {QStringLiteral("params"), publishDiagnosticsParams(uri, document)}});
}

} // namespace lsp
