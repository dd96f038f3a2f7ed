// quendorak-flowchart: the flowcharts of a pseudo-code file as SVG, PNG or
// PDF. `quendorak flowchart` runs it, so that the command line's own start
// does not load libclang and Qt's GUI module for every conversion.
#include "chart.h"
#include "input.h"
#include "options.h"
#include "paint.h"
#include "paths.h"
#include "text.h"
#include "translator.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace fc = quendorak::flowchart;

namespace {

// Each branch leaves its failure text in one shared string, and an empty string means success. The
// exit status and the single error message both follow from it, so a new format has to fill it in
// on failure too.
int write(const QVector<fc::Chart> &charts, const QString &output, const QString &name)
{
    // The suffix is what follows the last dot, lower-cased: "a.b.PNG" gives "png", and "chart"
    // gives an empty suffix, which ends in the usage error.
    const QString suffix = QFileInfo(output).suffix().toLower();
    QString error;
    if (output.isEmpty() || output == QLatin1String("-")) {
        const QByteArray svg = fc::svg(charts);
        // The output is buffered, so a full disk or closed pipe may show only at the flush; a
        // complete fwrite alone does not prove the chart went out.
        if (std::fwrite(svg.constData(), 1, size_t(svg.size()), stdout) != size_t(svg.size()) || std::fflush(stdout) != 0)
            error = Text::tr("cannot write the standard output");
    } else if (suffix == QLatin1String("png")) {
        error = fc::writePng(charts, output);
    } else if (suffix == QLatin1String("pdf")) {
        error = fc::writePdf(charts, output);
    } else if (suffix == QLatin1String("svg")) {
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves an earlier chart as it was.
        QSaveFile file(output);
        const QByteArray svg = fc::svg(charts);
        if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit())
            error = file.errorString();
    } else {
        // This branch relies on usageError not returning: the error string is still empty here,
        // and falling through would report success.
        usageError(Text::tr("%1: the chart is written as .svg, .png or .pdf").arg(paths::display(output)));
    }
    if (!error.isEmpty()) {
        printError(Text::tr("%1: cannot write %2: %3").arg(name, paths::display(output), error));
        return Failure;
    }
    return Success;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs fonts, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak flowchart"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    // Comes before the parser is set up, because the option descriptions are translated as they
    // are built.
    installTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr("Draws the flowcharts of a pseudo-code program."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("Write the charts to FILE (.svg, .png or .pdf); SVG on standard output without it."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption function(QStringLiteral("function"), Text::tr("Only the chart of function NAME."), QStringLiteral("NAME"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      Text::tr("Encoding of the file (default utf-8)."), QStringLiteral("NAME"), QStringLiteral("utf-8"));
    parser.addOptions({output, function, encoding});
    parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("The pseudo-code file."));
    QStringList arguments = paths::arguments(argc, argv);
    // Unlike process(), parse() neither prints nor exits, so errors, help and version are handled
    // here by hand. Help and version come before the count of files, so that "--help" alone is
    // accepted.
    if (!parser.parse(arguments))
        usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.positionalArguments().size() != 1)
        usageError(Text::tr("give one pseudo-code file"));

    const QString file = parser.positionalArguments().first();
    const QString name = paths::display(file);
    QString text;
    if (!readPseudoCode(file, parser.value(encoding), name, &text))
        return Failure;
    QVector<fc::Chart> charts = fc::charts(text, name);
    if (parser.isSet(function)) {
        const QString wanted = parser.value(function);
        // Names must match exactly, including letter case; if several charts carry the wanted
        // name, all of them stay.
        charts.erase(std::remove_if(charts.begin(), charts.end(), [&](const fc::Chart &c) { return c.function != wanted; }),
                     charts.end());
        if (charts.isEmpty()) {
            printError(Text::tr("%1: no function named '%2'").arg(name, wanted));
            return Failure;
        }
    }
    // Without -o the value is empty, which selects SVG on standard output.
    return write(charts, parser.value(output), name);
}
