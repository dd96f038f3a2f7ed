#include "translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void install(QCoreApplication &app, const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace

// The translator installed last is asked first: the programs' own texts,
// then the few Qt texts bundled with them (the command-line parser's), then
// all of Qt's own (buttons, file dialogs, context menus) from the system's
// Qt translations. Qt's are taken in the language the programs' own texts
// were found in, and only then, so that no screen mixes two languages.
void installTranslations(QCoreApplication &app)
{
    auto *own = new QTranslator(&app);
    if (!own->load(QLocale(), QStringLiteral("quendorak"), QStringLiteral("_"), QStringLiteral(":/translations"))) {
        delete own;
        return;
    }
    const QLocale language(own->language());
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    install(app, language, QStringLiteral("qtbase"), qtFolder);
    install(app, language, QStringLiteral("qt"), QStringLiteral(":/translations"));
    app.installTranslator(own);
}
