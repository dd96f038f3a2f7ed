/*
 * Settles on French or English for a request and supplies the matching translator. Both
 * languageOf() overloads end in chooseLanguage(), which lets an explicit choice win over the
 * header.
 */
#include "languages.h"
#include "access.h"
#include "servetext.h"

#include <QHttpServerRequest>
#include <QNetworkRequest>
#include <QTranslator>
#include <QUrlQuery>

namespace quendorak::serve {

QString ServeText::tr(const char *source, const char *disambiguation, int n)
{
    return run::translatedHere("quendorak", source, disambiguation, n);
}

QString chooseLanguage(const QString &asked, const QByteArray &acceptLanguage)
{
    if (asked == QLatin1String("fr") || asked == QLatin1String("en"))
        return asked;
    // Order and weights are ignored: "en-GB,fr;q=0.5" gives "fr", as does "fr-CA".
    for (const QByteArray &part : acceptLanguage.split(','))
        if (part.trimmed().toLower().startsWith("fr"))
            return QStringLiteral("fr");
    return QStringLiteral("en");
}

QString languageOf(const QNetworkRequest &handshake)
{
    return chooseLanguage(QUrlQuery(handshake.url()).queryItemValue(QStringLiteral("lang")), handshake.rawHeader("Accept-Language"));
}

QString languageOf(const QHttpServerRequest &request)
{
    // The empty string names no language, so the header decides.
    return chooseLanguage(QString(), header(request.headers(), "Accept-Language"));
}

const QTranslator *translator(const QString &language)
{
    // If the French file does not load, its translator stays empty and the source texts appear.
    struct Loaded {
        QTranslator english, french;
        Loaded() { [[maybe_unused]] const bool found = french.load(QStringLiteral("quendorak_fr"), QStringLiteral(":/translations")); }
    };
    static const Loaded loaded; // made once, on first use; only read after
    return language == QLatin1String("fr") ? &loaded.french : &loaded.english;
}

} // namespace quendorak::serve
