#include "translator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

void installTranslations(QCoreApplication &app)
{
    for (const char *name : {"quendorak", "qt"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLocale(), QString::fromLatin1(name), QStringLiteral("_"), QStringLiteral(":/translations")))
            app.installTranslator(translator);
        else
            delete translator;
    }
}
