// quendorak-studio: the desktop editor that hosts the converter: pseudo-code
// with its diagnostics, the C beside it, and Run.
#include "mainwindow.h"
#include "translator.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

namespace {

// Whether the command line asks for --help, --help-all or --version. Those
// are answered without a window system, so that they work over ssh and for
// help2man. Each Qt option (-platformtheme, -reverse) is read as one word
// here, so that its letters are never taken for -h or -v.
bool asksForText(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?"),
                                         QStringLiteral("help-all"), QStringLiteral("v"), QStringLiteral("version")}));
    parser.addOption(QCommandLineOption({QStringLiteral("e"), QStringLiteral("encoding")}, QString(), QStringLiteral("NAME")));
    parser.parse(arguments); // other options are the full parse's business
    return parser.isSet(QStringLiteral("h"));
}

} // namespace

int main(int argc, char **argv)
{
    const bool textOnly = asksForText(argc, argv);
    const std::unique_ptr<QCoreApplication> app(textOnly ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Quendorak"));
    QCoreApplication::setApplicationName(QStringLiteral("quendorak-studio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    if (!textOnly)
        QApplication::setApplicationDisplayName(QStringLiteral("Quendorak Studio"));
    installTranslations(*app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("MainWindow", "Quendorak Studio: write pseudo-code, see its C, run it."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      QCoreApplication::translate("MainWindow", "Encoding of the files named (default: found from their bytes)."),
                                      QStringLiteral("NAME"));
    parser.addOption(encoding);
    parser.addPositionalArgument(QStringLiteral("FILE"), QCoreApplication::translate("MainWindow", "Pseudo-code files to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(*app); // prints the help, the version or an error, and exits
    if (textOnly)
        return 0; // no window without a QApplication

    MainWindow window;
    window.show();
    for (const QString &file : parser.positionalArguments())
        window.openFile(file, parser.value(encoding));
    if (window.tabs()->count() == 0)
        window.newDocument();
    return app->exec();
}
