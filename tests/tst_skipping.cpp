// The diagnostics' scan passing over the code no check needs, against the
// same scan looking at every token: the same findings on generated texts
// full of the places where skipping could go wrong (a 'G' inside a name or a
// number, comments and literals across lines, an "=" after a comment, file
// handles opened, used and closed, directives after blanks and comments).
#include "scan.h"
#include "skip.h"

#include <QString>
#include <QTest>

#include <iterator>
#include <random>
#include <tuple>

using namespace quendorak;

namespace {

QString describe(const ScanResult &r)
{
    QString out = QStringLiteral("%1 found:").arg(r.total);
    for (const Finding &f : r.findings)
        out += QStringLiteral(" %1+%2/%3/%4").arg(f.at).arg(f.length).arg(int(f.check)).arg(f.handleAt);
    return out;
}

bool same(const ScanResult &a, const ScanResult &b)
{
    if (a.total != b.total || a.findings.size() != b.findings.size())
        return false;
    for (std::size_t i = 0; i < a.findings.size(); ++i) {
        const Finding &x = a.findings[i], &y = b.findings[i];
        if (std::tie(x.at, x.length, x.check, x.rule, x.detail, x.handleAt, x.handleEnd)
            != std::tie(y.at, y.length, y.check, y.rule, y.detail, y.handleAt, y.handleEnd))
            return false;
    }
    return true;
}

const char *const pieces[] = {
    "GAffiche", "GAffich", "GAfiche", "GPause", "GDebut", "GFin", "GEntier", "GFichier", "GOuvrirFichier",
    "GEcrireDansFichier", "GLireDansFichier", "GFermeFichier", "GQuitteChoix", "GCouleurTexte", "fopen", "fscanf",
    "fprintf", "fclose", "f", "g", "x", "aG", "1.", "2", "0x1G", ".", "_", "[si]", "[sinon]", "[sino]", "[%entier]",
    "[%fichier]", "[ou]", "[", "]", "\"", "'", "\\", "/", "*", "//", "/*", "*/", "#", "#include", "<conio.c>",
    "\"conio.c\"", "<stdio.h>", "=", "==", "(", ")", ";", ";;", ",", "&", " ", "  ", "\t", "\n", "\r\n", "\r",
    "\u00e9", "G\u00e9", "\"[%fichier]\"", "\"w+\"", "GAttend",
    // Whole steps of a file handle's life, so that handles get followed.
    "f = GOuvrirFichier(\"a\", \"[%fichier]\");", "g = fopen(\"b\", \"[%fichier]\");",
    "f /* c */ = GOuvrirFichier(\"a\", \"[%fichier]\");", "GFichier f = GOuvrirFichier((\"a\"), \"[%fichier]\");",
    "GLireDansFichier(f, \"[%entier]\", &x);", "fscanf(g, \"%d\", &x);", "GEcrireDansFichier(f, \"x\");",
    "fprintf(g, \"x\");", "GFermeFichier(f);", "fclose(g);", "GAffiche(f);", "f", " = ", "x = f;",
    // Calls whose handle is not first, or is nested, and C names read while handles are followed.
    "fgets(b, 9, f);", "fputs(s, g);", "GLireDansFichier((f), x);", "GLireDansFichier(h(f, g), x);", "getc(f)",
    "fgetc", "fputc", "putc(c, f)", "fread(p, 1, 2, g)", "gf", "pf", "ff",
    // The guesses: words after the marker, condition words without brackets, names holding pairs.
    "si", "si (", "sinon", "sinon {", "Si", "sinus", "xsi", "GSi", "GSinon", "Gaffiche", "gAffiche", "gA", "GLire",
    "GFinSi", "GPour", "aGaGaG", "gGgG", "sisi", ":", "}", "{",
    // What may stand before an "=": a number, a name after a dot, a name in a comment.
    "1x", ".5f", "// f\n", "/* f */ g", "h\u00e9",
};

QString generated(std::mt19937 &rng, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8(pieces[rng() % (sizeof pieces / sizeof *pieces)]);
    return text;
}

} // namespace

class TestSkipping : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testSameFindings_data();
    void testSameFindings();
    void testLongRuns_data();
    void testLongRuns();
    void testChunkEdges_data();
    void testChunkEdges();
    void testVectorsAgree();
};

void TestSkipping::testSameFindings_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("pieces");
    QTest::newRow("short") << 1u << 40000 << 12;
    QTest::newRow("medium") << 2u << 10000 << 60;
    QTest::newRow("long") << 3u << 1000 << 600;
}

void TestSkipping::testSameFindings()
{
    QFETCH(unsigned, seed);
    QFETCH(int, texts);
    QFETCH(int, pieces);
    Enabled all;
    all.fill(true);
    std::mt19937 rng(seed);
    for (int i = 0; i < texts; ++i) {
        const QString text = generated(rng, 1 + int(rng() % unsigned(pieces)));
        const ScanResult skipped = scan(text, all, 1000, true);
        const ScanResult every = scan(text, all, 1000, false);
        if (!same(skipped, every))
            QFAIL(qPrintable(QStringLiteral("\"%1\": skipping %2, every token %3")
                                 .arg(text, describe(skipped), describe(every))));
    }
}

// Long stretches with no stop, where the parentheses passed over are
// counted in bulk; the depth they leave decides what a later open matches.
void TestSkipping::testLongRuns_data()
{
    QTest::addColumn<QString>("text");
    const QString use = QStringLiteral("f = GOuvrirFichier(\"a\", \"[%fichier]\"); GLireDansFichier(f, x);\n");
    QTest::newRow("many opened") << QString(300000, QLatin1Char('(')) + use;
    QTest::newRow("many closed") << QString(300000, QLatin1Char(')')) + use;
    QTest::newRow("one closed") << QStringLiteral(")") + use;
    // The code token before an "=", found backwards where no comment can hide it.
    const QString open = QStringLiteral(" = GOuvrirFichier(\"a\", \"[%fichier]\"); GLireDansFichier(h, x);\n");
    QTest::newRow("a name in a line comment before") << QStringLiteral("h // f\n") + open;
    QTest::newRow("a name in a block comment before") << QStringLiteral("h /* f */\n") + open;
    QTest::newRow("a comment before the name") << QStringLiteral("/* f */ h") + open;
    QTest::newRow("a number with a dot") << QStringLiteral("1.h") + open;
    QTest::newRow("a number") << QStringLiteral("2h") + open;
    QTest::newRow("a member") << QStringLiteral("x.h") + open;
    QTest::newRow("a name beyond ASCII") << QStringLiteral("\u00e9h") + open;
    QTest::newRow("balanced, long") << QStringLiteral("(x) ").repeated(70000) + use + QStringLiteral("((x ").repeated(9000) + use;
}

void TestSkipping::testLongRuns()
{
    QFETCH(QString, text);
    Enabled all;
    all.fill(true);
    const ScanResult skipped = scan(text, all, 1000, true), every = scan(text, all, 1000, false);
    QVERIFY2(same(skipped, every), qPrintable(describe(skipped) + QStringLiteral(" / ") + describe(every)));
}

// The stops are found 256 characters at a time, 64 to a mask: a stop, a
// pair of characters that is one, a parenthesis or a non-ASCII character
// just before, across or just after those edges, and at the text's end.
void TestSkipping::testChunkEdges_data()
{
    QTest::addColumn<QString>("text");
    const QString pieces[] = {
        QStringLiteral("si (x)"), QStringLiteral("gAffiche(1);"), QStringLiteral("GAffich(1);"), QStringLiteral("\n#include <conio.c>\n"),
        QStringLiteral("f = GOuvrirFichier(\"a\", \"[%fichier]\"); GLireDansFichier(f, x);"), QStringLiteral("(\"[%entie]\")"),
        QStringLiteral("\u0147\u015b\u0173i xG"), QStringLiteral("/* G */ // [si]\n")};
    const QString fillers[] = {QStringLiteral(" "), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\u00e9")};
    const int offsets[] = {0, 1, 31, 32, 62, 63, 64, 65, 127, 128, 254, 255, 256, 257, 511, 512, 513};
    for (std::size_t k = 0; k < std::size(pieces); ++k)
        for (std::size_t f = 0; f < std::size(fillers); ++f)
            for (int at : offsets) {
                const QString before = fillers[f].repeated(at);
                QTest::addRow("piece %d after %d of filler %d", int(k), at, int(f)) << before + pieces[k];
                QTest::addRow("piece %d after %d of filler %d, then more", int(k), at, int(f))
                    << before + pieces[k] + fillers[f].repeated(300) + pieces[(k + 1) % std::size(pieces)];
            }
}

void TestSkipping::testChunkEdges()
{
    testLongRuns();
}

// The stops found with each kind of vector the processor has, against the
// plain loop over the characters: the same places and parentheses, on
// texts of the characters that are stops, halves of pairs, parentheses and
// letters of calls, and of characters beyond ASCII whose low byte is one.
void TestSkipping::testVectorsAgree()
{
    const QString alphabet = QStringLiteral("G[\"'/#=()sigApfx _\n\u0147\u015b\u0169\uff47\u00e9");
    std::vector<Vectors> kinds = {Vectors::Sse2};
    if (bestVectors() == Vectors::Avx2)
        kinds.push_back(Vectors::Avx2);
    std::mt19937 rng(5);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int k = int(rng() % 1200); k > 0; --k)
            text += alphabet[int(rng() % unsigned(alphabet.size()))];
        for (bool watching : {false, true}) {
            auto stops = [&](Vectors v) {
                StopFinder finder(text, v);
                std::vector<std::pair<qsizetype, qsizetype>> found;
                qsizetype depth = 0;
                for (qsizetype from = 0, p; (p = finder.next(from, depth, watching)) < text.size(); from = p + 1 + qsizetype(rng() % 3))
                    found.emplace_back(p, depth);
                found.emplace_back(text.size(), depth);
                return found;
            };
            const unsigned seed = rng();
            rng.seed(seed);
            const auto plain = stops(Vectors::None);
            for (Vectors v : kinds) {
                rng.seed(seed);
                QVERIFY2(stops(v) == plain, qPrintable(QStringLiteral("vectors %1 on \"%2\"").arg(int(v)).arg(text)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestSkipping)
#include "tst_skipping.moc"
