// The console header probe: which texts get "#include <conio.c>" on top.
#include "testutil.h"

#include <QTest>

// Converts short texts and checks whether the console header comes out on top, separately from
// what the rewriting rules do to the words themselves. testHeader takes each data row twice, alone
// and between padding, and compares the complete output with the expected header and body, so a
// header too many fails as surely as a missing one. testOnlyTwoNonAsciiFoldsOntoAscii checks the
// case folding the search rests on, and testHeaderAboveFrame the order when GDebut brings an
// include of its own.
class TestProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testHeader_data();
    void testHeader();
    void testOnlyTwoNonAsciiFoldsOntoAscii();
    void testHeaderAboveFrame();
};

void TestProbe::testHeader_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("body"); // the converted text below the header

    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("none") << QStringLiteral("GPause x") << false << QStringLiteral("getch(); x");
    QTest::newRow("couleur") << QStringLiteral("GCouleurTexte(4);") << true << QStringLiteral("textcolor(4);");
    QTest::newRow("efface") << QStringLiteral("GEffaceEcran") << true << QStringLiteral("clrscr();");
    QTest::newRow("attend") << QStringLiteral("GAttend(9);") << true << QStringLiteral("sleep(9);");
    QTest::newRow("deplace-marked") << QStringLiteral("GDeplaceCurseur(1,2);") << true << QStringLiteral("gotoxy(1,2);");
    QTest::newRow("deplace-bare-in-string")
        << QStringLiteral("s = \"DeplaceCurseur\";") << true << QStringLiteral("s = \"DeplaceCurseur\";");
    // Without their G these three words bring no header, whereas DeplaceCurseur does so even bare,
    // as the row before shows.
    QTest::newRow("couleur-bare") << QStringLiteral("CouleurTexte") << false << QStringLiteral("CouleurTexte");
    QTest::newRow("efface-bare") << QStringLiteral("EffaceEcran") << false << QStringLiteral("EffaceEcran");
    QTest::newRow("attend-bare") << QStringLiteral("Attend") << false << QStringLiteral("Attend");
    // Other letter case: found by the probe, not rewritten by the rules.
    QTest::newRow("attend-lower") << QStringLiteral("gattend") << true << QStringLiteral("gattend");
    QTest::newRow("couleur-upper") << QStringLiteral("GCOULEURTEXTE") << true << QStringLiteral("GCOULEURTEXTE");
    QTest::newRow("deplace-mixed") << QStringLiteral("dEpLaCeCuRsEuR") << true << QStringLiteral("dEpLaCeCuRsEuR");
    // Qt's folding maps U+017F (long s) onto "s".
    QTest::newRow("long-s") << QStringLiteral("DeplaceCur\u017Feur") << true << QStringLiteral("DeplaceCur\u017Feur");
    // An accented capital does not fold onto its base letter, so the word is not found.
    QTest::newRow("accented") << QStringLiteral("G\u00C0ttend") << false << QStringLiteral("G\u00C0ttend");
    QTest::newRow("several") << QStringLiteral("GAttend GEffaceEcran GAttend") << true
                             << QStringLiteral("sleep clrscr(); sleep");
    QTest::newRow("split-by-line") << QStringLiteral("GAtt\nend") << false << QStringLiteral("GAtt\nend");
    QTest::newRow("at-end") << QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxGAttend") << true
                            << QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxsleep");
    QTest::newRow("prefix-only") << QStringLiteral("GAtten") << false << QStringLiteral("GAtten");
}

void TestProbe::testHeader()
{
    QFETCH(QString, input);
    QFETCH(bool, header);
    QFETCH(QString, body);

    QCOMPARE(converted(input), (header ? consoleHeader() : QString()) + body);
    // And where the words sit among long text, past the vector loop's edges.
    const QString pad = QStringLiteral("gGx").repeated(13);
    // The padding puts 39 characters of g, G and x on each side, so the search meets many false
    // starts. It must neither complete nor spoil a word: GAtten followed by g is still only a
    // prefix.
    QCOMPARE(converted(pad + input + pad), (header ? consoleHeader() : QString()) + pad + body + pad);
}

// The probe's fast search assumes that only ASCII letters, U+017F and
// U+212A fold onto ASCII letters; check that assumption against Qt itself.
void TestProbe::testOnlyTwoNonAsciiFoldsOntoAscii()
{
    // The counter wraps from 0xFFFF to 0, which ends the loop; a condition c <= 0xFFFF would hold
    // forever in 16 bits.
    for (char16_t c = 0x80; c != 0; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString s = QChar(c);
        for (char a = 'a'; a <= 'z'; ++a) {
            const bool folds = s.compare(QString(QLatin1Char(a)), Qt::CaseInsensitive) == 0;
            // Lower-case letters are enough on the ASCII side, since the comparison folds both
            // strings.
            const bool expected = (c == 0x017F && a == 's') || (c == 0x212A && a == 'k');
            if (folds != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 vs %2").arg(int(c), 4, 16, QLatin1Char('0')).arg(QLatin1Char(a))));
        }
    }
}

void TestProbe::testHeaderAboveFrame()
{
    const QString out = converted(QStringLiteral("GDebut\nGEffaceEcran\nGFin"));
    QVERIFY(out.startsWith(consoleHeader() + QStringLiteral("#include <stdio.h>\n")));
    QCOMPARE(out.count(consoleHeader()), 1);
}

QTEST_APPLESS_MAIN(TestProbe)
#include "tst_probe.moc"
