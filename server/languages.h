// The languages of the pages: French or English, chosen as the page chooses
// its own (French when the browser's languages name French), and the
// programs' translation for each, loaded once and only read afterwards.
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkRequest;
class QHttpServerRequest;
class QTranslator;

namespace quendorak::serve {

// "fr" or "en": `asked` when it names one (the page says so), else from an
// Accept-Language header.
QString chooseLanguage(const QString &asked, const QByteArray &acceptLanguage);
// The language of a WebSocket's handshake (?lang=, else Accept-Language).
QString languageOf(const QNetworkRequest &handshake);
// The language of an HTTP request (its Accept-Language).
QString languageOf(const QHttpServerRequest &request);

// The translator of "fr" or "en" (English: one with no translation, so the
// source texts whatever the server's own language).
const QTranslator *translator(const QString &language);

} // namespace quendorak::serve
