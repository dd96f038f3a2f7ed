// The engine against the plain chain of QString::replace calls, on many
// generated texts, around block edges and on a few large texts.
#include "../bench/corpus_hard.h"
#include "reference_chain.h"
#include "testutil.h"
#include "textgen.h"

#include <QTest>

namespace {

bool agrees(const QString &input)
{
    QString a = input, b = input;
    return myQuendorakClass::conversion(a) == reference::conversion(b) && a == b;
}

// Shrinks a failing input while it still fails, so the report is short.
QString minimised(QString input)
{
    for (int chunk = input.size() / 2; chunk >= 1; chunk /= 2) {
        for (int at = 0; at + chunk <= input.size();) {
            QString shorter = input;
            shorter.remove(at, chunk);
            if (!agrees(shorter))
                input = shorter;
            else
                at += chunk;
        }
    }
    return input;
}

// Printable form of a text: runs of one character are counted, and the
// report is cut at 2000 characters.
QString escaped(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size() && out.size() < 2000;) {
        int run = 1;
        while (i + run < s.size() && s.at(i + run) == s.at(i))
            ++run;
        const QChar c = s.at(i);
        const QString one = c.unicode() >= 0x20 && c.unicode() < 0x7F
            ? QString(c)
            : QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        out += run > 8 ? QStringLiteral("{%1 x%2}").arg(one).arg(run) : one.repeated(run);
        i += run;
    }
    return out.size() < 2000 ? out : out + QStringLiteral("...");
}

void check(const QString &input)
{
    if (!agrees(input))
        QFAIL(qPrintable(QStringLiteral("engine and chain differ on \"%1\"").arg(escaped(minimised(input)))));
}

} // namespace

class TestOracle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testGenerated_data();
    void testGenerated();
    void testBlockEdges_data();
    void testBlockEdges();
    void testLarge();
    void testManyWords_data();
    void testManyWords();
    void testHardCorpora_data();
    void testHardCorpora();
    void testIslandsPastBlock_data();
    void testIslandsPastBlock();
};

void TestOracle::testGenerated_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("maxPieces");

    QTest::newRow("short") << 1u << 60000 << 12;
    QTest::newRow("medium") << 2u << 35000 << 60;
    QTest::newRow("long") << 3u << 5000 << 400;
}

void TestOracle::testGenerated()
{
    QFETCH(unsigned, seed);
    QFETCH(int, texts);
    QFETCH(int, maxPieces);

    TextGenerator gen(seed);
    for (int i = 0; i < texts; ++i)
        check(gen.text(maxPieces));
}

// Patterns just before, across and after the edges of the 64-unit blocks
// the engine reads (in texts whose length is near a multiple of 64, the last
// block, read as the 64 units that end the text, overlaps the one before
// it), lines far longer than a block, and texts with no line feed at all.
void TestOracle::testBlockEdges_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("64") << 64;
    QTest::newRow("4096") << 4096;
    QTest::newRow("8192") << 8192;
    QTest::newRow("16384") << 16384;
}

void TestOracle::testBlockEdges()
{
    QFETCH(int, base);
    TextGenerator gen(base);
    const QStringList around = {QStringLiteral("GDebut"), QStringLiteral("[%GDouble]"), QStringLiteral("GAffich[sinon]"),
                                QStringLiteral("GAttend"), QStringLiteral("[rouge]"), QStringLiteral("GFin")};
    for (int offset = -24; offset <= 24; ++offset) {
        for (const QString &p : around) {
            const int length = base + offset;
            // A pattern at the end of a line that ends near the edge, and one
            // starting the next line.
            check(TextGenerator::filler(length - int(p.size()) - 1) + p + QLatin1Char('\n') + p + QLatin1Char('\n'));
            // The pattern itself straddling the edge, on one long line.
            check(TextGenerator::filler(length - int(p.size()) / 2) + p + TextGenerator::filler(50));
            // Many short lines, then the pattern near the edge.
            check((TextGenerator::filler(9) + QLatin1Char('\n')).repeated(length / 10) + gen.text(8) + p + gen.text(8));
        }
        // A line feed exactly at the edge, with a line longer than a block after it.
        check(TextGenerator::filler(base + offset - 1) + QLatin1Char('\n') + gen.text(30)
              + TextGenerator::filler(3 * base) + QStringLiteral("GPause\n[si]"));
    }
    // No line feed at all, patterns all along.
    QString noBreak;
    while (noBreak.size() < 5 * base)
        noBreak += gen.text(20).remove(QLatin1Char('\n'));
    check(noBreak);
}

void TestOracle::testLarge()
{
    TextGenerator gen(7);
    for (int round = 0; round < 3; ++round) {
        QString text;
        while (text.size() < 600000)
            text += gen.text(40);
        check(text);
    }
}

// Texts with more distinct changing words than the engine remembers, words
// too long to remember, and words met again once its memory is full.
void TestOracle::testManyWords_data()
{
    QTest::addColumn<QString>("text");

    // Distinct words made of pattern characters, each holding a marker.
    const QString letters = QStringLiteral("abcdefghijlmnoprstuvxy");
    auto word = [&](int n) {
        QString w = QStringLiteral("[si]");
        for (; n > 0; n /= int(letters.size()))
            w += letters.at(n % letters.size());
        return w;
    };
    QString distinct, again;
    for (int i = 0; i < 140000; ++i)
        distinct += word(i) + QLatin1Char(' ');
    for (int i = 0; i < 2000; ++i)
        again += word(i * 37) + QStringLiteral("GAffiche ") + word(150000 + i) + QLatin1Char(' ');
    QTest::newRow("more words than remembered") << distinct;
    QTest::newRow("words met again once full") << distinct + again;

    QString longWords;
    for (int i = 0; i < 50; ++i)
        longWords += QStringLiteral("[%GDouble]").repeated(30 + i) + QStringLiteral("GAffich[sinon]").repeated(i) + QLatin1Char('\n');
    QTest::newRow("words too long to remember") << longWords + longWords;

    // Short texts whose result outgrows the room first guessed for it.
    QTest::newRow("short text that grows") << QStringLiteral("GDebut\n").repeated(1000);
    QTest::newRow("grows at the very end") << QString(3000, QLatin1Char(' ')) + QStringLiteral("GDebut GDebut GDebut");
    QTest::newRow("grows around the size limit") << QStringLiteral("GDebut [%GDouble] x\n").repeated(65536 / 20);

    QTest::newRow("changes far apart") << QStringLiteral("[si]") + QString(40000, QLatin1Char(' ')) + QStringLiteral("[et]x")
            + QString(70000, QLatin1Char('\n')) + QStringLiteral("[%GDouble]") + QString(33000, QLatin1Char(' ')) + QStringLiteral("GFin");
    // In a text large enough for its changes to be recorded: two changes
    // exactly as far apart as a recorded change can say without escaping,
    // and one character nearer or farther.
    for (int gap : {32766, 32767, 32768})
        QTest::addRow("changes %d apart", gap) << QStringLiteral("[si]") + QString(gap, QLatin1Char(' ')) + QStringLiteral("[et]")
                + QString(70000, QLatin1Char('\n'));
}

void TestOracle::testManyWords()
{
    QFETCH(QString, text);
    check(text);
}

// The benchmark's hard corpora: the vocabulary glued into one word, more
// distinct changing words than the engine remembers (2.2M characters), long
// words, one-edit near-misses, marker words that start no keyword, and array
// subscripts.
void TestOracle::testHardCorpora_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("glued, one line") << hard::glued(300000, 0);
    QTest::newRow("glued, 300-character lines") << hard::glued(300000, 300);
    QTest::newRow("glued, short") << hard::glued(5000, 0);
    QTest::newRow("distinct changing words") << hard::distinctWords(2200000);
    QTest::newRow("300-letter words") << hard::longWords(400000);
    QTest::newRow("one-edit near-misses") << hard::nearMisses(400000);
    QTest::newRow("one-edit near-misses, short") << hard::nearMisses(20000);
    QTest::newRow("marker words") << hard::markerWords(300000);
    QTest::newRow("subscripts") << hard::subscripts(300000);

    // Occurrences of rules whose replacement can help make a later pattern,
    // at every distance around the reach of the longest pattern, with the
    // pieces of the patterns they can make around them.
    QString near;
    const QStringList seeds = {QStringLiteral("GEntier"), QStringLiteral("GDouble"), QStringLiteral("GRetourne"),
                               QStringLiteral("GBoucler"), QStringLiteral("[%entier]"), QStringLiteral("[%caractere]")};
    const QStringList sides = {QStringLiteral("GF"), QStringLiteral("[%"), QStringLiteral("GAtten"), QStringLiteral("["),
                               QStringLiteral("ouble]"), QStringLiteral("haineCar]"), QStringLiteral("Fichier"), QStringLiteral("]")};
    for (int d = 0; d < 30; ++d)
        for (const QString &a : seeds)
            for (const QString &b : seeds)
                for (const QString &side : sides)
                    near += side + a + QString(d, QLatin1Char('q')) + b + side + QLatin1Char(d % 3 == 0 ? ' ' : 'x');
    QTest::newRow("occurrences near each other") << near;
}

void TestOracle::testHardCorpora()
{
    QFETCH(QString, text);
    check(text);
}

// An occurrence of a rule whose replacement can help make a later pattern,
// at every place around the end of the block it starts in, its island going
// on past that end: by a few letters or many, with a pattern start, a
// marker that starts no keyword or another occurrence just past it, and up
// to the end of the text; and texts ending with the marker or '['.
void TestOracle::testIslandsPastBlock_data()
{
    QTest::addColumn<QString>("seed");
    for (const char *seed : {"GEntier", "GDouble", "GRetourne", "[%entier]", "[%caractere]"})
        QTest::newRow(seed) << QString::fromLatin1(seed);
}

void TestOracle::testIslandsPastBlock()
{
    QFETCH(QString, seed);
    const QStringList befores = {QStringLiteral(" "), QStringLiteral("GF"), QStringLiteral("[%"), QStringLiteral("x")};
    const QStringList afters = {QStringLiteral("abc"), QStringLiteral("abcdefghijklmnopqrstuv"), QStringLiteral("abGFin"),
                                QStringLiteral("ab[si]"), QStringLiteral("aGx"), QStringLiteral("aGAffiche"), QStringLiteral("[%entier]"),
                                QStringLiteral("ouble]"), QStringLiteral("haineCar]"), QString()};
    for (int at = 40; at < 140; ++at) {
        const QString space(at, QLatin1Char(' '));
        for (const QString &before : befores) {
            for (const QString &after : afters) {
                const QString word = before + seed + after;
                check(space + word + QStringLiteral(" x"));
                check(space + word);
                check(space + word + QStringLiteral("GAffiche(x);"));
            }
        }
        for (const char *end : {"G", "[", "GE", "[%", "GEntier", "xG", "x["})
            check(space + QLatin1String(end));
    }
}

QTEST_APPLESS_MAIN(TestOracle)
#include "tst_oracle.moc"
