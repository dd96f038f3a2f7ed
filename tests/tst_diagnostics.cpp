// Warnings on misspelt vocabulary, and silence on ordinary C.
#include "diagnostics.h"

#include <QTest>

// Feeds short pieces of source text to findDiagnostics and checks what comes back: the message,
// the line and column, and the count when a limit is given. The two _data functions fill tables,
// and Qt Test runs the function of the same stem once per row, with the columns fetched by name.
// The tests share no state, so rows can be added or reordered freely.
class TestDiagnostics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testWarns_data();
    void testWarns();
    void testSilent_data();
    void testSilent();
    void testPositions();
    void testKeepsTheFirstOnly();
};

void TestDiagnostics::testWarns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // Builds the full expected wording, so a change to the message has to be made here too. Both
    // arguments go in with a single arg() call, so a percent sign inside a marker is not taken for
    // a place marker.
    auto marker = [](const char *typed, const char *meant) {
        return QStringLiteral("unknown marker '%1' left as is; did you mean '%2'?")
            .arg(QLatin1String(typed), QLatin1String(meant));
    };
    auto keyword = [](const char *typed, const char *meant) {
        return QStringLiteral("unknown keyword '%1' left as is; did you mean '%2'?")
            .arg(QLatin1String(typed), QLatin1String(meant));
    };
    QTest::newRow("case") << QStringLiteral("[Si]") << marker("[Si]", "[si]");
    QTest::newRow("spaces") << QStringLiteral("[ si ]") << marker("[ si ]", "[si]");
    QTest::newRow("plural") << QStringLiteral("\"[%entiers]\"") << marker("[%entiers]", "[%entier]");
    QTest::newRow("missing-percent") << QStringLiteral("[entier]") << marker("[entier]", "[%entier]");
    QTest::newRow("real-spelling") << QStringLiteral("[finIncorrect]") << marker("[finIncorrect]", "[finInorrect]");
    QTest::newRow("light-blue-case") << QStringLiteral("[bleuc]") << marker("[bleuc]", "[bleuC]");
    QTest::newRow("swap") << QStringLiteral("[rogue]") << marker("[rogue]", "[rouge]");
    QTest::newRow("two-edits-long") << QStringLiteral("[%chaineCr]") << marker("[%chaineCr]", "[%chaineCar]");
    QTest::newRow("kw-missing-letter") << QStringLiteral("GAfiche(\"x\");") << keyword("GAfiche", "GAffiche");
    QTest::newRow("kw-upper") << QStringLiteral("GAFFICHE") << keyword("GAFFICHE", "GAffiche");
    QTest::newRow("kw-case") << QStringLiteral("GTantque (x)") << keyword("GTantque", "GTantQue");
    // Two letters are missing here, the s of Dans and the final r, and the suggestion is still
    // expected.
    QTest::newRow("kw-two-edits") << QStringLiteral("GEcrireDanFichie") << keyword("GEcrireDanFichie", "GEcrireDansFichier");
    QTest::newRow("kw-fin-case") << QStringLiteral("GFIN") << keyword("GFIN", "GFin");
}

void TestDiagnostics::testWarns()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QList<Diagnostic> found = findDiagnostics(text).kept;
    // Exactly one: a second warning on the same text fails the row, and an empty list stops here
    // before first() is called.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().message, message);
}

void TestDiagnostics::testSilent_data()
{
    QTest::addColumn<QString>("text");
    const char *rows[] = {
        "a[i] = t[n+1] + m[ij];", "buf[len] = x[0];", "Garage", "GetValue()", "GL_TRUE", "Gx", "GTK",
        "GUID", "GFILE", "[si] [sinon] [%entier] [grisC]", "GAffiche GFinal GEntiers", "[%GDouble]",
        "tab[rang]", "int v[ou2];", "GAfficheur", "printf(\"[%d]\")", "GDebut\nGFin", "xGAfiche",
        "GAfiche2", "[]", "[ ]", "[%]", "[a b]", "[et\n]",
    };
    // The text is also the row name, so a failure shows which input set off a warning.
    for (const char *r : rows)
        QTest::newRow(r) << QString::fromLatin1(r);
}

void TestDiagnostics::testSilent()
{
    QFETCH(QString, text);
    const QList<Diagnostic> found = findDiagnostics(text).kept;
    if (!found.isEmpty())
        QFAIL(qPrintable(found.first().message));
}

void TestDiagnostics::testPositions()
{
    // Columns count characters: the accented letter and the emoji are one each.
    const QString text = QStringLiteral("GDebut\n  /* \u00E9\U0001F600 */ [Rouge]\r\n\tGPAUSE\n");
    const QList<Diagnostic> found = findDiagnostics(text).kept;
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].line, 2);
    // Two spaces, the comment opener and a space fill columns 1 to 5, the letter is 6, the emoji
    // 7, and the bracket lands on 12. Counting UTF-16 units would give 13.
    QCOMPARE(found[0].column, 12);
    // CR LF counts as one line break, and the tab before the keyword as one column.
    QCOMPARE(found[1].line, 3);
    QCOMPARE(found[1].column, 2);
}

void TestDiagnostics::testKeepsTheFirstOnly()
{
    const Diagnostics found = findDiagnostics(QStringLiteral("[Si] [SI] [sI] [ si ] [si ]\n[Et]"), 3);
    // The limit of 3 cuts the kept list, not the total, which still counts the marker on the
    // second line.
    QCOMPARE(found.total, 6);
    QCOMPARE(found.kept.size(), 3);
    QCOMPARE(found.kept[2].column, 11);
}

QTEST_APPLESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
