#include "translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void install(QCoreApplication &app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace

// The translator installed last is asked first: the programs' own texts,
// then the few Qt texts bundled with them (the command-line parser's), then
// all of Qt's own (buttons, file dialogs, context menus) from the system's
// Qt translations.
void installTranslations(QCoreApplication &app)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    install(app, QStringLiteral("qtbase"), qtFolder);
    install(app, QStringLiteral("qt"), QStringLiteral(":/translations"));
    install(app, QStringLiteral("quendorak"), QStringLiteral(":/translations"));
}
