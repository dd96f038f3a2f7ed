// The flowcharts: the structure of small programs checked as graphs against
// fixtures (nodes with their kinds, lines and texts; edges with their
// labels), and the SVG, PNG and PDF files.
#include "chart.h"
#include "paint.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace fc = quendorak::flowchart;

// Charts small programs and checks the result in two ways: as a text description compared with
// stored fixtures, and as drawn output in SVG, PNG and PDF. Most tests follow one path, from a
// file through read() to fc::charts, and then look at the nodes, edges and bounds or pass the
// charts to a writer. Fixtures and example programs come from folders whose paths are compiled in
// as string literals.
class TestFlowchart : public QObject {
    Q_OBJECT

    static QString read(const QString &path)
    {
        // Opened without text mode, so line breaks arrive as they are in the file. A file that
        // cannot be opened gives a null string; as described() always ends with a line feed, a
        // missing .chart file can never match.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    // Joins the descriptions with a blank line between charts. The source name is the same for all
    // fixtures, so two texts can be compared whatever file they came from.
    static QString described(const QString &text)
    {
        QStringList out;
        for (const fc::Chart &c : fc::charts(text, QStringLiteral("prog.txt")))
            out << fc::describe(c);
        return out.join(QLatin1String("\n\n")) + QLatin1Char('\n');
    }

private Q_SLOTS:
    void structure_data();
    void structure();
    void lineBreaks_data();
    void lineBreaks();
    void svgHasOneElementPerNode();
    void filesAreWritten();
    void everyExampleCharts();
    void edgesStayInsideTheChart();
};

void TestFlowchart::structure_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"seq", "ifelse", "nested", "dowhile", "switch", "function", "broken"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each fixture NAME.txt has its chart in NAME.chart; QUENDORAK_UPDATE_FIXTURES=1 rewrites them.
void TestFlowchart::structure()
{
    QFETCH(QString, name);
    const QDir dir(QStringLiteral(QUENDORAK_FIXTURES_DIR "/flowchart"));
    const QString got = described(read(dir.filePath(name + QLatin1String(".txt"))));
    // The variable only has to be set; its value is not looked at.
    if (qEnvironmentVariableIsSet("QUENDORAK_UPDATE_FIXTURES")) {
        // The file object lives in this block, so it is flushed and closed before the comparison
        // below reads the same path.
        QFile out(dir.filePath(name + QLatin1String(".chart")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(got.toUtf8());
    }
    QCOMPARE(got, read(dir.filePath(name + QLatin1String(".chart"))));
}

void TestFlowchart::lineBreaks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lineBreak");
    for (const char *name : {"ifelse", "nested", "switch", "function"}) {
        QTest::addRow("%s CRLF", name) << QString::fromLatin1(name) << QStringLiteral("\r\n");
        QTest::addRow("%s CR", name) << QString::fromLatin1(name) << QStringLiteral("\r");
    }
}

// A program whose lines end with CRLF or a lone CR is charted as with LF:
// the same boxes, lines and texts (a condition without its marker).
void TestFlowchart::lineBreaks()
{
    QFETCH(QString, name);
    QFETCH(QString, lineBreak);
    const QString text = read(QStringLiteral(QUENDORAK_FIXTURES_DIR "/flowchart/") + name + QLatin1String(".txt"));
    // replace() changes the string in place, so it works on a copy and the original stays as the
    // reference. The fixtures must use LF: a CRLF already there would become CR CR LF.
    QCOMPARE(described(QString(text).replace(QLatin1Char('\n'), lineBreak)), described(text));
}

void TestFlowchart::svgHasOneElementPerNode()
{
    const QString text = read(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/boucles.txt"));
    const QVector<fc::Chart> charts = fc::charts(text, QStringLiteral("boucles.txt"));
    QDomDocument doc;
    QVERIFY(doc.setContent(fc::svg(charts)));
    // All charts go into one SVG document, so the nodes are summed over the charts before
    // comparing.
    int nodes = 0;
    for (const fc::Chart &c : charts)
        nodes += c.nodes.size();
    int groups = 0;
    const QDomNodeList gs = doc.elementsByTagName(QStringLiteral("g"));
    for (int i = 0; i < gs.size(); ++i) {
        const QDomElement g = gs.at(i).toElement();
        // The trailing space matters: it matches a class list that starts with node and goes on,
        // and leaves other groups out of the count.
        if (!g.attribute(QStringLiteral("class")).startsWith(QLatin1String("node ")))
            continue;
        ++groups;
        QVERIFY(g.hasAttribute(QStringLiteral("data-first-line")));
    }
    QCOMPARE(groups, nodes);
}

void TestFlowchart::filesAreWritten()
{
    QTemporaryDir dir;
    const QVector<fc::Chart> charts = fc::charts(read(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/boucles.txt")), QStringLiteral("b"));
    const QString png = dir.filePath(QStringLiteral("b.png")), pdf = dir.filePath(QStringLiteral("b.pdf"));
    // The writers return an error message, so an empty string means success.
    QCOMPARE(fc::writePng(charts, png), QString());
    QCOMPARE(fc::writePdf(charts, pdf), QString());
    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.height() > image.width());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // One page per chart. The character after Page is part of each pattern so that the /Type
    // /Pages entry of the page tree is not counted as a page.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>"), charts.size());
    // A folder that cannot be written: a message, nothing left.
    QVERIFY(!fc::writePng(charts, dir.filePath(QStringLiteral("missing/b.png"))).isEmpty());
}

void TestFlowchart::everyExampleCharts()
{
    const QDir examples(QStringLiteral(QUENDORAK_EXAMPLES_DIR));
    for (const QString &name : examples.entryList({QStringLiteral("*.txt")})) {
        const QVector<fc::Chart> charts = fc::charts(read(examples.filePath(name)), name);
        // Also protects the call to first() below, which needs at least one chart.
        QVERIFY2(!charts.isEmpty(), qPrintable(name));
        QCOMPARE(charts.first().function, QStringLiteral("main"));
        for (const fc::Chart &c : charts)
            for (const fc::Node &n : c.nodes)
                QVERIFY2(n.kind != fc::Kind::Unreadable, qPrintable(name + QLatin1Char(' ') + n.text));
    }
}

// Every edge joins two nodes of its chart and is drawn inside the chart.
void TestFlowchart::edgesStayInsideTheChart()
{
    const QDir dir(QStringLiteral(QUENDORAK_FIXTURES_DIR "/flowchart"));
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")})) {
        for (const fc::Chart &c : fc::charts(read(dir.filePath(name)), name)) {
            // Starts empty for each chart, and is filled completely before the edges are looked
            // at, since an edge may lead to a node on either side of its start.
            QSet<int> ids;
            for (const fc::Node &n : c.nodes) {
                ids.insert(n.id);
                QVERIFY(c.bounds.contains(n.box));
            }
            for (const fc::Edge &e : c.edges) {
                QVERIFY2(ids.contains(e.from) && ids.contains(e.to), qPrintable(name));
                // Checks the bends as well as the ends. Between two points inside a rectangle, a
                // straight line cannot leave it.
                for (const QPointF &p : e.points)
                    QVERIFY2(c.bounds.contains(p), qPrintable(name));
            }
        }
    }
}

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // With offscreen the tests draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestFlowchart test;
    // qExec returns the number of failed tests, so the process exits with zero when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_flowchart.moc"
