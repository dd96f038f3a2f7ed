// quendorak-lsp: the Language Server Protocol over standard input and output,
// for every editor: diagnostics, hover, completion, quick fixes, semantic
// tokens and the C preview.
#include "serve.h"
#include "translator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak-lsp"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Lsp", "The Quendorak language server: speaks the Language Server Protocol on standard input and output.\n"
               "Editors start it themselves; see the README for each editor's settings."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("stdio"), QCoreApplication::translate("Lsp", "Use standard input and output (the only transport).")});
    parser.process(app);
    return lsp::serveStandardStreams();
}
