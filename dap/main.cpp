// quendorak-dap: the Debug Adapter Protocol over standard input and output,
// for stepping through a pseudo-code program in VS Code, Neovim and other
// editors.
#include "serve.h"
#include "streams.h"
#include "translator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using protocol::print;

// Reads the command line and takes one of two roles: the adapter serving its client on the
// standard streams, or, with --terminal, the holder that askForTerminal has the client start in a
// terminal. Help, version and a wrong option are answered before either role begins.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak-dap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    // Must come before the options are built, since their descriptions are translated on the spot.
    installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Dap", "The Quendorak debug adapter: speaks the Debug Adapter Protocol on standard input and output, "
               "to step through a pseudo-code program line by line (gdb runs it).\n"
               "Editors start it themselves; see the README for each editor's settings."));
    const QCommandLineOption terminal(QStringLiteral("terminal"),
                                      QCoreApplication::translate("Dap", "Hold the terminal the editor opened for the program (the adapter starts this itself)."),
                                      QStringLiteral("FOLDER"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("Dap", "Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QCoreApplication::translate("Dap", "Displays version information."));
    parser.addOptions({terminal, help, version});
    // parse leaves errors to the caller, where process would report them and exit by itself. The
    // message goes to stderr with status 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return print(QStringLiteral("quendorak-dap: %1\n").arg(parser.errorText()), stderr, 2);
    // Tested first, so help wins when version is given too.
    if (parser.isSet(help))
        return print(protocol::helpText(parser, QStringLiteral("quendorak-dap")), stdout, 0);
    if (parser.isSet(version))
        return print(QStringLiteral("quendorak-dap %1\n").arg(QCoreApplication::applicationVersion()), stdout, 0);
    // The folder is the build folder, where askForTerminal made the pipes tty and hold.
    if (parser.isSet(terminal))
        return dap::holdTerminal(parser.value(terminal));
    return dap::serveStandardStreams();
}
