// A message body read into JSON. Long strings (a document's text) are
// decoded straight from the body into a QString and left out of the JSON
// tree, so that a large message never lives as several copies at once.
// Bytes that are not UTF-8 are read as U+FFFD.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <vector>

namespace lsp {

struct Incoming {
    QJsonDocument json;
    QJsonParseError error {};
    // Set when some bytes were not UTF-8 and were read as U+FFFD.
    bool repaired = false;

    // A string member's text, a long one taken out of the tree included.
    QString string(const QJsonValue &value) const;

    std::vector<QString> longStrings; // what the tree's placeholders stand for
};

// Strings longer than this many bytes are kept out of the JSON tree. (The
// fuzzer builds the server with a small length, to reach that path often.)
#ifndef QUENDORAK_LSP_LONG_STRING
#define QUENDORAK_LSP_LONG_STRING (64 * 1024)
#endif
constexpr qsizetype longString = QUENDORAK_LSP_LONG_STRING;

// Takes the body (its memory is reused for the JSON text).
Incoming parseMessage(QByteArray body);

class FrameReader;

// Every message whole in `reader`, in order, given to `deliver`; the
// reader's problems go to `log`.
void readMessages(FrameReader &reader, const std::function<void(Incoming &&)> &deliver,
                  const std::function<void(const QString &)> &log);

} // namespace lsp
