// Near-misspellings of the vocabulary, where the diagnostics are reported
// and how many are kept, and silence on ordinary C and the examples.
#include "diagnostics_util.h"
#include "warnings.h"

#include <QDir>
#include <QFile>

using quendorak::Diagnostic;

// The tests call quendorak::diagnose on texts held in memory or read from files and compare what
// comes back: the code, message, place and fix of a finding, and the total apart from the number
// kept. They share no state, so they can run in any order.
class TestSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testWarns_data();
    void testWarns();
    void testSilent_data();
    void testSilent();
    void testPositions();
    void testKeepsTheFirstOnly();
    void testDisabled();
    void testExamplesAndOrdinaryCAreSilent_data();
    void testExamplesAndOrdinaryCAreSilent();
    void testLongLineWarningsAreBounded_data();
    void testLongLineWarningsAreBounded();
    void testWordsMetAgain_data();
    void testWordsMetAgain();
};

void TestSpelling::testWarns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fixed"); // the text with the fix applied

    // These three helpers build the whole expected message, so a change of wording in the
    // diagnostics has to be made here too. Both words go into one arg() call, which does not
    // search the inserted text for place marks; this matters for markers that contain a '%'.
    auto marker = [](const char *typed, const char *meant) {
        return QStringLiteral("unknown marker '%1' left as is; did you mean '%2'?").arg(QLatin1String(typed), QLatin1String(meant));
    };
    auto keyword = [](const char *typed, const char *meant) {
        return QStringLiteral("unknown keyword '%1' left as is; did you mean '%2'?").arg(QLatin1String(typed), QLatin1String(meant));
    };
    // A keyword wrong only in its capitals has a code and a message of its own, apart from the
    // misspelled ones.
    auto keywordCase = [](const char *typed, const char *meant) {
        return QStringLiteral("'%1' is left as is: a keyword is written with its letters in their case, '%2'")
            .arg(QLatin1String(typed), QLatin1String(meant));
    };
    const QString m = QStringLiteral("unknown-marker"), k = QStringLiteral("unknown-keyword"), c = QStringLiteral("keyword-case");
    QTest::newRow("case") << QStringLiteral("[Si]") << m << marker("[Si]", "[si]") << QStringLiteral("[si]");
    QTest::newRow("spaces") << QStringLiteral("[ si ]") << m << marker("[ si ]", "[si]") << QStringLiteral("[si]");
    // Inside a string the fix replaces the marker alone: the quotes around it stay.
    QTest::newRow("plural-in-string") << QStringLiteral("\"[%entiers]\"") << m << marker("[%entiers]", "[%entier]")
                                      << QStringLiteral("\"[%entier]\"");
    QTest::newRow("missing-percent") << QStringLiteral("[entier]") << m << marker("[entier]", "[%entier]") << QStringLiteral("[%entier]");
    // The vocabulary's own spelling is [finInorrect], so the dictionary spelling is the one
    // reported. Correcting the word here would break the row.
    QTest::newRow("real-spelling") << QStringLiteral("[finIncorrect]") << m << marker("[finIncorrect]", "[finInorrect]")
                                   << QStringLiteral("[finInorrect]");
    QTest::newRow("light-blue-case") << QStringLiteral("[bleuc]") << m << marker("[bleuc]", "[bleuC]") << QStringLiteral("[bleuC]");
    // Two neighbouring letters in the wrong order, 'g' and 'u', are still close enough for a
    // suggestion.
    QTest::newRow("swap") << QStringLiteral("[rogue]") << m << marker("[rogue]", "[rouge]") << QStringLiteral("[rouge]");
    QTest::newRow("two-edits-long") << QStringLiteral("[%chaineCr]") << m << marker("[%chaineCr]", "[%chaineCar]")
                                    << QStringLiteral("[%chaineCar]");
    QTest::newRow("kw-missing-letter") << QStringLiteral("GAfiche(\"x\");") << k << keyword("GAfiche", "GAffiche")
                                       << QStringLiteral("GAffiche(\"x\");");
    QTest::newRow("kw-upper") << QStringLiteral("GAFFICHE") << c << keywordCase("GAFFICHE", "GAffiche") << QStringLiteral("GAffiche");
    QTest::newRow("kw-case") << QStringLiteral("GTantque (x)") << c << keywordCase("GTantque", "GTantQue") << QStringLiteral("GTantQue (x)");
    // Two letters are missing, the 's' of Dans and the last 'r', and the name is long enough for
    // the suggestion to be made all the same.
    QTest::newRow("kw-two-edits") << QStringLiteral("GEcrireDanFichie") << k << keyword("GEcrireDanFichie", "GEcrireDansFichier")
                                  << QStringLiteral("GEcrireDansFichier");
    QTest::newRow("kw-fin-case") << QStringLiteral("GFIN") << c << keywordCase("GFIN", "GFin") << QStringLiteral("GFin");
}

void TestSpelling::testWarns()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, fixed);
    const QList<Diagnostic> found = quendorak::diagnose(text);
    // No check is turned off, so the text must give this one finding and no other, whatever its
    // code.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().code, code);
    QCOMPARE(found.first().message, message);
    QVERIFY(found.first().fix.has_value());
    const QString repaired = applied(text, *found.first().fix);
    QCOMPARE(repaired, fixed);
    // Applying the fix has to settle the matter: the repaired text no longer gives the same code.
    QCOMPARE(withCode(quendorak::diagnose(repaired), code).size(), 0);
}

void TestSpelling::testSilent_data()
{
    QTest::addColumn<QString>("text");
    // Near misses that must stay quiet: a bracket right after a name is an index, so t[Si] is
    // silent where [Si] alone is reported; names from ordinary C that begin with a G; and keywords
    // inside comments or strings.
    const char *rows[] = {
        "a[i] = t[n+1] + m[ij];", "buf[len] = x[0];", "Garage", "GetValue()", "GL_TRUE", "Gx", "GTK",
        "GUID", "GFILE", "[si] [sinon] [%entier] [grisC]", "[%GDouble]", "\"[%GDouble]\"",
        "tab[rang]", "int v[ou2];", "printf(\"[%d]\")", "xGAfiche", "t[Si]", "m[0][Rouge]",
        "GAfiche2", "[]", "[ ]", "[%]", "[a b]", "[et\n]", "// GAfiche [Si]", "/* [rogue] */", "\"GAFICHE\"",
    };
    // The text is also the row's name, so a failure shows which one it was.
    for (const char *r : rows)
        QTest::newRow(r) << QString::fromLatin1(r);
}

void TestSpelling::testSilent()
{
    QFETCH(QString, text);
    for (const Diagnostic &d : quendorak::diagnose(text))
        if (d.code.startsWith(QLatin1String("unknown-")))
            QFAIL(qPrintable(d.message));
}

void TestSpelling::testPositions()
{
    // Columns count UTF-16 code units: the emoji is two. CR, LF and CRLF end lines.
    const QString text = QStringLiteral("GDebut\n  /* \u00E9\U0001F600 */ [Rouge]\r\n\tGPAUSE\r[Et]\nGFin\n");
    const QList<Diagnostic> found = quendorak::diagnose(text);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].line, 2);
    QCOMPARE(found[0].column, 13);
    QCOMPARE(found[0].length, 7);
    QCOMPARE(found[1].line, 3);
    QCOMPARE(found[1].column, 2);
    QCOMPARE(found[2].line, 4);
    QCOMPARE(found[2].column, 1);
    QCOMPARE(found[0].fix->line, 2);
    QCOMPARE(found[0].fix->column, 13);
}

void TestSpelling::testKeepsTheFirstOnly()
{
    // Six wrong markers, five on the first line and one on the second. The first three start at
    // columns 1, 6 and 11, hence the 11 expected of the last one kept.
    const QString text = QStringLiteral("[Si] [SI] [sI] [ si ] [si ]\n[Et]");
    qsizetype total = 0;
    const QList<Diagnostic> kept = quendorak::diagnose(text, {}, 3, &total);
    QCOMPARE(total, 6);
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept[2].column, 11);
    // A limit of 0 keeps nothing, yet the total still counts all six.
    QCOMPARE(quendorak::diagnose(text, {}, 0, &total).size(), 0);
    QCOMPARE(total, 6);
}

void TestSpelling::testDisabled()
{
    const QString text = QStringLiteral("GDebut\n[Si] GAfiche\nGAfficher\n");
    qsizetype total = 0;
    // The second argument lists the codes to leave out. That silences [Si] and the GDebut that has
    // no GFin, leaving GAfiche and GAfficher; the total counts only what is left.
    const QList<Diagnostic> found = quendorak::diagnose(text, {QStringLiteral("unknown-marker"), QStringLiteral("frame-structure")}, 10, &total);
    QCOMPARE(total, 2);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].code, QStringLiteral("unknown-keyword"));
    QCOMPARE(found[1].code, QStringLiteral("keyword-suffix"));
    QVERIFY(quendorak::diagnosticCodes().contains(QStringLiteral("keyword-suffix")));
}

void TestSpelling::testExamplesAndOrdinaryCAreSilent_data()
{
    QTest::addColumn<QString>("file");
    const QDir examples(QStringLiteral(QUENDORAK_EXAMPLES_DIR));
    // The rows come from the directory itself, so an example added there is tested without a
    // change here.
    for (const QString &name : examples.entryList({QStringLiteral("*.txt")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
    QTest::newRow("ordinary.c") << QStringLiteral(QUENDORAK_FIXTURES_DIR "/ordinary.c");
    QTest::newRow("consumer.txt") << QStringLiteral(QUENDORAK_FIXTURES_DIR "/consumer.txt");
    QTest::newRow("console_first.txt") << QStringLiteral(QUENDORAK_FIXTURES_DIR "/console_first.txt");
}

void TestSpelling::testExamplesAndOrdinaryCAreSilent()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QList<Diagnostic> found = quendorak::diagnose(text);
    // Stricter than testSilent: a finding of whatever code fails the file, and the first one is
    // shown with its place.
    if (!found.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:%2: %3 [%4]").arg(found[0].line).arg(found[0].column).arg(found[0].message, found[0].code)));
    // Pseudo-code that is silent builds.
    if (file.endsWith(QLatin1String(".txt"))) {
        // compileError gives an empty text when the program builds. ordinary.c is not pseudo-code
        // and skips this by its ending.
        const QString error = compileError(text);
        if (!error.isEmpty())
            QFAIL(qPrintable(error));
    }
}

// A warning on a long line shows an excerpt of it, and its message quotes
// at most a bounded piece of a long name.
void TestSpelling::testLongLineWarningsAreBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("warnings");
    // Seven characters 150000 times, so the warning of the middle row has over a million
    // characters on either side of it.
    const QString filler = QStringLiteral("x = 1; ").repeated(150000);
    // Each repeat holds two near misses, 80000 in all; the 1000 expected is the limit given to
    // collectWarnings.
    QTest::newRow("near-misses") << QStringLiteral("GAfiche(\"a\"); [Si] x; ").repeated(40000) << 1000;
    QTest::newRow("middle-of-line") << filler + QStringLiteral("GAfiche(\"a\");") + filler << 1;
    // Here the reported name is itself half a million characters long, so cutting the line around
    // it is not enough: the quoted name has to be cut too.
    QTest::newRow("long-glued-name") << QStringLiteral("GEntier") + QString(500000, QLatin1Char('x')) + QStringLiteral(" = 1;") << 1;
    QTest::newRow("long-name-before-marker") << QString(500000, QLatin1Char('t')) + QStringLiteral("[si] = 1;") << 1;
}

void TestSpelling::testLongLineWarningsAreBounded()
{
    QFETCH(QString, text);
    QFETCH(int, warnings);
    const Warnings w = collectWarnings(text, {QStringLiteral("long.txt"), {}, 1000});
    QCOMPARE(w.shown.size(), warnings);
    for (const QString &shown : w.shown) {
        QVERIFY2(shown.size() < 700, qPrintable(shown.left(300)));
        // U+2026 is the ellipsis that marks a cut; a short text without it would hide that
        // something was left out.
        QVERIFY(shown.contains(QChar(0x2026)));
    }
}

// A word met again gets what it got the first time, as a text of that one
// line on its own gets: words that share their first characters, longer
// words than the scan keeps whole, characters past Latin-1, markers met in
// strings and in code, keywords as written and glued to more letters.
void TestSpelling::testWordsMetAgain_data()
{
    QTest::addColumn<QStringList>("lines");
    // GEcrireDansFichie and GEcrireDansFichi9 have their first 16 characters in common and differ
    // only in the 17th, so a word recognised by its beginning alone would get the other one's
    // answer.
    QTest::newRow("shared starts") << QStringList{
        QStringLiteral("GEcrireDansFichie GEcrireDansFichi9 GAffichePlusieursFoisA GAffichePlusieursFoisB"),
        QStringLiteral("[%programmePrincipa] [%programmePrincZZZ] \"[%programmePrincip]\" [%programmePrinci]")};
    // Lengths around sixteen: GDeplaceCurseuur has exactly 16 characters, the same word with one
    // more 'r' has 17, and GSupprimeFichie has 15.
    QTest::newRow("sixteen characters and more") << QStringList{
        QStringLiteral("GDeplaceCurseuur GDeplaceCurseuurr GEcrireDansFichie GEcrireDansFichiee GSupprimeFichie"),
        QStringLiteral("GEcrireDansFichier; GEcrireDansFichierx GEcrireDansFichierxy GLireDansFichir")};
    // The last two names of the first line agree on 17 characters, then one ends past Latin-1 and
    // the other in a plain 'a'.
    QTest::newRow("past Latin-1") << QStringList{
        QStringLiteral("GAffich\u0101 GAffich\u00e9 GAffiche\u20ac GAfficheXXXXXXXXX\u4e2d GAfficheXXXXXXXXXa"),
        QStringLiteral("\"[%enti\u00e9]\" [%enti\u00e9] [%entie] GRetourn\u00e9")};
    // The same marker is met in a string and in code, in both orders, and also as an index after a
    // name, so an answer found in one place must not be reused where another is due.
    QTest::newRow("markers in strings and code") << QStringList{
        QStringLiteral("\"[si]\" [si] \"[%entie]\" [%entie] x[si] x[%entie] [bleuG] \"[bleuG]\" [bleuGG]"),
        QStringLiteral("x[finCorrect] [finCorrect] \"[finCorect]\" [finCorect]; [sinon];;")};
    QTest::newRow("keywords as written and glued") << QStringList{
        QStringLiteral("GAffiche GAfficher GAffichez( GQuitteChoix; GQuitteChoixx GSi GAFFICHE gAffiche GLire"),
        QStringLiteral("GAffiche(x) GAfficher(y) GPren GPrend GPrendre GSi")};
}

void TestSpelling::testWordsMetAgain()
{
    QFETCH(QStringList, lines);
    // Checks on the whole text rather than on its lines are left out.
    const QStringList wholeText{QStringLiteral("frame-structure"), QStringLiteral("call-before-frame"),
                                QStringLiteral("pause-without-console")};
    QList<QList<Diagnostic>> alone;
    QString text;
    qsizetype expectedTotal = 0;
    // Three rounds over the lines: from the second round on, the words in the joined text have
    // been met before, while each line in "alone" is scanned by a call of its own that has seen
    // nothing else.
    for (int round = 0; round < 3; ++round) {
        for (const QString &line : lines) {
            alone.append(quendorak::diagnose(line, wholeText, 1000));
            expectedTotal += alone.back().size();
            text += line + QLatin1Char('\n');
        }
    }
    // The limit must stay above the expected total, or findings would be dropped and the sizes
    // below would differ.
    const QList<Diagnostic> found = quendorak::diagnose(text, wholeText, 1000);
    QCOMPARE(qsizetype(found.size()), expectedTotal);
    qsizetype i = 0;
    for (qsizetype line = 0; line < alone.size(); ++line) {
        for (const Diagnostic &d : alone[line]) {
            // One index runs through the findings of the whole text while the loops go line by
            // line, which relies on the findings coming in the order of the text.
            const Diagnostic &met = found[i++];
            // The loop counts from 0 and lines from 1; the lines were joined with one '\n' each,
            // so the numbers match.
            QCOMPARE(met.line, line + 1);
            QCOMPARE(met.column, d.column);
            QCOMPARE(met.length, d.length);
            QCOMPARE(met.code, d.code);
            QCOMPARE(met.message, d.message);
            // Checked before the replacements are compared, so that met.fix is not read when it is
            // empty.
            QCOMPARE(met.fix.has_value(), d.fix.has_value());
            if (d.fix)
                QCOMPARE(met.fix->replacement, d.fix->replacement);
        }
    }
    // Past the kept ones, a word met again is still counted.
    qsizetype total = 0;
    quendorak::diagnose(text, wholeText, 2, &total);
    QCOMPARE(total, expectedTotal);
}

// diagnose and the helpers are called directly, with no event loop, so no application object is
// created.
QTEST_APPLESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
