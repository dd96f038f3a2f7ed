// quendorak-lsp: the Language Server Protocol over standard input and output,
// for every editor: diagnostics, hover, completion, quick fixes, semantic
// tokens and the C preview.
#include "serve.h"
#include "translator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

int print(const QString &text, std::FILE *to, int status)
{
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to) == std::size_t(bytes.size());
    return std::fflush(to) == 0 && written ? status : 1;
}

} // namespace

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
    const QCommandLineOption stdio(QStringLiteral("stdio"), QCoreApplication::translate("Lsp", "Use standard input and output (the only transport)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("Lsp", "Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QCoreApplication::translate("Lsp", "Displays version information."));
    parser.addOptions({stdio, help, version});
    if (!parser.parse(QCoreApplication::arguments()))
        return print(QStringLiteral("quendorak-lsp: %1\n").arg(parser.errorText()), stderr, 2);
    if (parser.isSet(help)) {
        // The usage line names the program, not the path it was started by.
        QString text = parser.helpText();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const qsizetype at = text.left(lineEnd).indexOf(QCoreApplication::arguments().value(0));
        if (at >= 0)
            text.replace(at, QCoreApplication::arguments().value(0).size(), QStringLiteral("quendorak-lsp"));
        return print(text, stdout, 0);
    }
    if (parser.isSet(version))
        return print(QStringLiteral("quendorak-lsp %1\n").arg(QCoreApplication::applicationVersion()), stdout, 0);
    return lsp::serveStandardStreams();
}
