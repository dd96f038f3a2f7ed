// quendorak-studio: the desktop editor that hosts the converter: pseudo-code
// with its diagnostics, the C beside it, and Run.
#include "mainwindow.h"
#include "translator.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quendorak"));
    QApplication::setApplicationName(QStringLiteral("quendorak-studio"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quendorak Studio"));
    QApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate("MainWindow", "Quendorak Studio: write pseudo-code, see its C, run it."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      QApplication::translate("MainWindow", "Encoding of the files named (default: found from their bytes)."),
                                      QStringLiteral("NAME"));
    parser.addOption(encoding);
    parser.addPositionalArgument(QStringLiteral("FILE"), QApplication::translate("MainWindow", "Pseudo-code files to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);

    MainWindow window;
    window.show();
    for (const QString &file : parser.positionalArguments())
        window.openFile(file, parser.value(encoding));
    if (window.tabs()->count() == 0)
        window.newDocument();
    return app.exec();
}
