// Every keyword and every marker, alone, to its C text. The expected texts
// are written out here, not read from the rule table.
#include "testutil.h"

#include <QTest>

// Converts one word or marker at a time and compares the whole result, then does the same with a
// small program. The tables give the C text expected for each entry, and the test functions build
// the variants around it: prefixed, bare, in a statement, in another letter case. Only the text of
// the conversion is checked; nothing is compiled or run.
class TestVocabulary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testKeyword_data();
    void testKeyword();
    void testMarker_data();
    void testMarker();
    void testKeywordInContext();
};

void TestVocabulary::testKeyword_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("header");

    // Words stand here without their G, which testKeyword() adds. An entry that is a full
    // statement, such as "break;", has its own semicolon, so a program writes GQuitteChoix with
    // none; an entry such as "printf" still needs its parentheses. "header" says that the console
    // header is expected in front of the converted text.
    const struct {
        const char *word, *c;
        bool header;
    } rows[] = {
        {"Affiche", "printf", false},
        {"Prend", "scanf", false},
        {"Systeme", "system", false},
        {"Entier", "int", false},
        {"Double", "double", false},
        {"Caractere", "char", false},
        {"Vide", "void", false},
        {"Retourne", "return", false},
        {"Boucler", "do", false},
        {"TantQue", "while", false},
        {"Choix", "switch", false},
        {"QuitteChoix", "break;", false},
        {"RevenirLigne", "printf(\"\\n\");", false},
        {"SauteLigne", "printf(\"\\n\\n\");", false},
        {"Pause", "getch();", false},
        {"EffaceEcran", "clrscr();", true},
        {"CouleurTexte", "textcolor", true},
        {"DeplaceCurseur", "gotoxy", true},
        {"Attend", "sleep", true},
        {"NomProgramme", "SetConsoleTitle", false},
        {"Fichier", "FILE*", false},
        {"OuvrirFichier", "fopen", false},
        {"EcrireDansFichier", "fprintf", false},
        {"LireDansFichier", "fscanf", false},
        {"FermeFichier", "fclose", false},
        {"SupprimeFichier", "remove", false},
    };
    for (const auto &r : rows)
        QTest::newRow(r.word) << QString::fromLatin1(r.word) << QString::fromLatin1(r.c) << r.header;
    // The frame texts come from helpers as QString, so these two rows cannot sit in the table of
    // plain C strings.
    QTest::newRow("Debut") << QStringLiteral("Debut") << frameOpening() << false;
    QTest::newRow("Fin") << QStringLiteral("Fin") << frameClosing() << false;
}

void TestVocabulary::testKeyword()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QFETCH(bool, header);

    // GAttend, for example, must give the console header followed by "sleep", and GEntier just
    // "int".
    QCOMPARE(converted(QLatin1Char('G') + word), (header ? consoleHeader() : QString()) + expected);
    // Without the marker, or after a lower-case "g", the word is left alone.
    // The probe ignores case, so "g" still counts as its marker, and it finds
    // "DeplaceCurseur", which carries no marker of its own, anywhere.
    const bool bareHeader = word == QLatin1String("DeplaceCurseur");
    // For most words this means no change at all: "Attend" stays "Attend". "DeplaceCurseur" also
    // stays as it is, but with the header before it.
    QCOMPARE(converted(word), (bareHeader ? consoleHeader() : QString()) + word);
    // "gAttend" is not converted, yet it brings the header in; "gEntier" comes back exactly as it
    // was.
    QCOMPARE(converted(QLatin1Char('g') + word), (header ? consoleHeader() : QString()) + QLatin1Char('g') + word);
}

void TestVocabulary::testMarker_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expected");

    // Markers are given with their brackets, since these are part of what is matched. The colour
    // names become console colour numbers: "[rouge]" gives 4, the number the terminal test expects
    // for red.
    const struct {
        const char *marker, *c;
    } rows[] = {
        {"[%fichier]", "w+"},
        {"[%programmePrincipal]", "main(0, 0);"},
        {"[%entier]", "%d"},
        {"[%double]", "%lf"},
        {"[%caractere]", "%c"},
        {"[%chaineCar]", "%s"},
        {"[finInorrect]", "0"},
        {"[finCorrect]", "1"},
        {"[ou]", "||"},
        {"[et]", "&&"},
        {"[si]", "if"},
        {"[sinon]", "else"},
        {"[couleur]", "color"},
        {"[noir]", "0"},
        {"[bleu]", "1"},
        {"[vert]", "2"},
        {"[bleuG]", "3"},
        {"[rouge]", "4"},
        {"[violet]", "5"},
        {"[marron]", "6"},
        {"[grisC]", "7"},
        {"[gris]", "8"},
        {"[bleuC]", "9"},
        {"[vertC]", "10"},
        {"[cyan]", "11"},
        {"[rose]", "13"},
        {"[jaune]", "14"},
        {"[blanc]", "15"},
        {"[supprime]", "DEL"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.marker) << QString::fromLatin1(r.marker) << QString::fromLatin1(r.c);
}

void TestVocabulary::testMarker()
{
    QFETCH(QString, marker);
    QFETCH(QString, expected);

    // Alone first, then inside a statement, where the text around the marker must survive: "x =
    // [rouge];" becomes "x = 4;".
    QCOMPARE(converted(marker), expected);
    QCOMPARE(converted(QStringLiteral("x = ") + marker + QStringLiteral(";\n")),
             QStringLiteral("x = ") + expected + QStringLiteral(";\n"));
    // Other letter case, or a space inside the brackets, is not the marker.
    const QString upper = marker.toUpper();
    QCOMPARE(converted(upper), upper);
    QString spaced = marker;
    // Position 1 is just after the opening bracket: "[ou]" becomes "[ ou]".
    spaced.insert(1, QLatin1Char(' '));
    QCOMPARE(converted(spaced), spaced);
}

// A whole small program, to see the frame, keywords and markers together.
void TestVocabulary::testKeywordInContext()
{
    // Two markers stand inside string literals, because formats such as "[%entier]" are meant to
    // be converted there too. GRevenirLigne has no semicolon of its own, and GFin ends the text
    // without a line break.
    const QString program = QStringLiteral(
        "GDebut\n"
        "    GEntier n;\n"
        "    GAffiche(\"n ? \");\n"
        "    GPrend(\"[%entier]\", &n);\n"
        "    [si] (n < 0 [ou] n > 9) GAffiche(\"[%entier] hors limites\", n);\n"
        "    GRevenirLigne\n"
        "GFin");
    // Indentation, line breaks and ordinary text such as "hors limites" pass through unchanged,
    // and the frame texts replace GDebut and GFin in place. No console header is expected, since
    // none of these words needs it.
    const QString expected = frameOpening() + QStringLiteral(
        "\n"
        "    int n;\n"
        "    printf(\"n ? \");\n"
        "    scanf(\"%d\", &n);\n"
        "    if (n < 0 || n > 9) printf(\"%d hors limites\", n);\n"
        "    printf(\"\\n\");\n") + frameClosing();
    QCOMPARE(converted(program), expected);
}

QTEST_APPLESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
