// quendorak-studio: the desktop editor that hosts the converter: pseudo-code
// with its diagnostics, the C beside it, and Run.
#include "mainwindow.h"
#include "translator.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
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

// Whether no window system can be reached: nothing names a display or a
// platform (as over ssh or from cron). The command line is then read without
// one, so that a wrong option gets its usage message, not Qt's abort.
bool noDisplay(int argc, char **argv)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return false;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0 || qstrcmp(argv[i], "-display") == 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool headless = noDisplay(argc, argv), asksText = asksForText(argc, argv);
    const bool textOnly = headless || asksText;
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
    if (headless && !asksText) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("MainWindow", "quendorak-studio: no display to open a window on (DISPLAY is not set): "
                                                                          "start it from a desktop session")));
        return 1;
    }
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
