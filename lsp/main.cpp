// quendorak-lsp: the Language Server Protocol over standard input and output,
// for every editor: diagnostics, hover, completion, quick fixes, semantic
// tokens and the C preview.
#include "serve.h"
#include "translator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

int print(const QString &text, std::FILE *to, int status)
{
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to) == std::size_t(bytes.size());
    return std::fflush(to) == 0 && written ? status : 1;
}

// "name" for "--name", "--name=value" and "-name"; empty for others.
QString optionName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || argument == QLatin1String("--"))
        return {};
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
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
    // Clients pass these; the server needs neither (it stops at the end of
    // its input when the client goes).
    const QCommandLineOption clientProcessId(QStringLiteral("clientProcessId"),
                                             QCoreApplication::translate("Lsp", "The editor's process (accepted; the server ends with its input)."),
                                             QStringLiteral("pid"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("Lsp", "Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QCoreApplication::translate("Lsp", "Displays version information."));
    parser.addOptions({stdio, clientProcessId, help, version});
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // "-name" as "--name"
    // An option it does not know is told and left aside: an editor may pass
    // options for other servers, and a server that does not start is worse.
    QStringList arguments = QCoreApplication::arguments();
    while (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return print(QStringLiteral("quendorak-lsp: %1\n").arg(parser.errorText()), stderr, 2);
        const qsizetype before = arguments.size();
        for (const QString &name : unknown) {
            print(QStringLiteral("quendorak-lsp: %1\n").arg(QCoreApplication::translate("Lsp", "unknown option '%1' ignored").arg(name)), stderr, 0);
            arguments.erase(std::remove_if(arguments.begin() + 1, arguments.end(), [&](const QString &a) { return optionName(a) == name; }),
                            arguments.end());
        }
        if (arguments.size() == before)
            return print(QStringLiteral("quendorak-lsp: %1\n").arg(parser.errorText()), stderr, 2);
    }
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
