// How rules meet: step order, a rule never going back, doubled markers,
// patterns inside longer words, strings and other bracketed text.
#include "testutil.h"

#include <QTest>

// testInterplay compares one conversion with its exact result; testSecondCall feeds the output
// back in to see what a repeated conversion changes.
class TestRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testInterplay_data();
    void testInterplay();
    void testSecondCall_data();
    void testSecondCall();
};

void TestRules::testInterplay_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // A keyword replacement completing a later marker.
    QTest::newRow("completes-marker") << QStringLiteral("[%GDouble]") << QStringLiteral("%lf");
    // A later marker completing an earlier keyword is not rewritten again.
    QTest::newRow("never-back") << QStringLiteral("GAffich[sinon]") << QStringLiteral("GAffichelse");
    QTest::newRow("trailing-letters") << QStringLiteral("GAffichez(") << QStringLiteral("printfz(");
    // Keywords are replaced without regard to word boundaries, so letters on either side stay
    // attached to the result.
    QTest::newRow("inside-word") << QStringLiteral("abcGEntierxyz") << QStringLiteral("abcintxyz");
    QTest::newRow("doubled-marker") << QStringLiteral("GGAffiche") << QStringLiteral("Gprintf");
    // Only the second G belongs to the keyword; the first is left as plain text in front of the
    // replacement.
    QTest::newRow("doubled-debut") << QStringLiteral("GGDebut") << QStringLiteral("G") + frameOpening();
    QTest::newRow("quitte-choix") << QStringLiteral("GQuitteChoix") << QStringLiteral("break;");
    QTest::newRow("ouvrir-fichier") << QStringLiteral("GOuvrirFichier") << QStringLiteral("fopen");
    QTest::newRow("fin-letters") << QStringLiteral("GFinal") << frameClosing() + QStringLiteral("al");
    QTest::newRow("fin-only") << QStringLiteral("x;\nGFin") << QStringLiteral("x;\n") + frameClosing();
    QTest::newRow("debut-mid-line") << QStringLiteral("a GDebut b") << QStringLiteral("a ") + frameOpening() + QStringLiteral(" b");
    QTest::newRow("two-debut") << QStringLiteral("GDebut\nGDebut") << frameOpening() + QLatin1Char('\n') + frameOpening();
    QTest::newRow("no-frame") << QStringLiteral("int x;") << QStringLiteral("int x;");
    // Matching is exact: an accented letter does not stand for the plain one, and the whole word
    // passes through unchanged.
    QTest::newRow("accented") << QStringLiteral("GAffich\u00E9 GD\u00E9but") << QStringLiteral("GAffich\u00E9 GD\u00E9but");
    QTest::newRow("upper") << QStringLiteral("GAFFICHE GaFFiche") << QStringLiteral("GAFFICHE GaFFiche");
    // The closing bracket is part of the pattern, so "[gris]" cannot match inside "[grisC]". The
    // two become 7 and 8, run together because nothing separates them in the input.
    QTest::newRow("grey") << QStringLiteral("[grisC][gris]") << QStringLiteral("78");
    QTest::newRow("blues") << QStringLiteral("[bleu][bleuG][bleuC]") << QStringLiteral("139");
    QTest::newRow("si-sinon") << QStringLiteral("[si][sinon][si]") << QStringLiteral("ifelseif");
    QTest::newRow("nested-brackets") << QStringLiteral("[[si]]") << QStringLiteral("[if]");
    // The first "[si]" is used up by its replacement, and the remaining "si]" has no opening
    // bracket left to form another marker.
    QTest::newRow("overlap-first-wins") << QStringLiteral("[si]si]") << QStringLiteral("ifsi]");
    QTest::newRow("format-string") << QStringLiteral("\"n=[%entier] nom=[%chaineCar]\\n\"")
                                   << QStringLiteral("\"n=%d nom=%s\\n\"");
    QTest::newRow("in-comment") << QStringLiteral("/* [rouge] GPause */") << QStringLiteral("/* 4 getch(); */");
    // Array subscripts share the brackets with markers, so bracketed text that is no known marker
    // must survive, even "[si1]", which begins like one.
    QTest::newRow("subscripts") << QStringLiteral("a[i] = t[n+1] + m[si1];") << QStringLiteral("a[i] = t[n+1] + m[si1];");
    QTest::newRow("fichier-anywhere") << QStringLiteral("[%fichier]") << QStringLiteral("w+");
    QTest::newRow("fichier-fopen") << QStringLiteral("GFichier f = GOuvrirFichier(\"a.txt\", \"[%fichier]\");")
                                   << QStringLiteral("FILE* f = fopen(\"a.txt\", \"w+\");");
    // "[rougeC]" is no marker, although other colours have such a form, and it stays whole while
    // "[rouge]" beside it becomes 4.
    QTest::newRow("no-twelve") << QStringLiteral("[rougeC][rouge]") << QStringLiteral("[rougeC]4");
    QTest::newRow("lone-marker") << QStringLiteral("G") << QStringLiteral("G");
    // Carriage returns are kept, and each frame replacement fits in front of the line ending it
    // finds.
    QTest::newRow("crlf") << QStringLiteral("GDebut\r\nGPause\r\nGFin\r\n")
                          << frameOpening() + QStringLiteral("\r\ngetch();\r\n") + frameClosing() + QStringLiteral("\r\n");
}

void TestRules::testInterplay()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(converted(input), expected);
}

void TestRules::testSecondCall_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("headers"); // console header lines after two calls

    // The first call leaves nothing to replace and no console word, so the second has nothing to
    // do.
    QTest::newRow("nothing-left") << QStringLiteral("GDebut\nGAffiche(\"[%entier]\", 1);\nGFin") << 0;
    // The header comes with the first call, and its output gives the second no reason to add
    // another.
    QTest::newRow("marked-console") << QStringLiteral("GEffaceEcran") << 1;
    // Without its marker the name survives conversion, so each call finds it again and adds a
    // header: one after the first, two after the second.
    QTest::newRow("bare-deplace") << QStringLiteral("DeplaceCurseur") << 2;
    // The wrong case keeps the keyword from being replaced, yet the word still brings in a header
    // at each call.
    QTest::newRow("other-case") << QStringLiteral("GATTEND") << 2;
}

void TestRules::testSecondCall()
{
    QFETCH(QString, input);
    QFETCH(int, headers);

    const QString once = converted(input);
    const QString twice = converted(once);
    QCOMPARE(twice.count(consoleHeader()), headers);
    // Below two headers the second call must change nothing at all. With two, the only change
    // allowed is one more header in front, with the rest of the first output intact byte for byte.
    if (headers < 2)
        QCOMPARE(twice, once);
    else
        QCOMPARE(twice, consoleHeader() + once);
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
