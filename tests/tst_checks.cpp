// The checks for what breaks the C: for each, the cases that must warn (at
// their line and column, with a fix that gives C that builds) and the near
// cases that must stay silent.
#include "diagnostics_util.h"

using quendorak::Diagnostic;

class TestChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testKeywordSuffix_data();
    void testKeywordSuffix() { verify(); }
    void testMarkerAfterName_data();
    void testMarkerAfterName() { verify(); }
    void testVocabularyInComment_data();
    void testVocabularyInComment() { verify(); }
    void testVocabularyInString_data();
    void testVocabularyInString() { verify(); }
    void testDoubleSemicolon_data();
    void testDoubleSemicolon() { verify(); }
    void testCallBeforeFrame_data();
    void testCallBeforeFrame() { verify(); }
    void testPauseWithoutConsole_data();
    void testPauseWithoutConsole() { verify(); }
    void testFileEmptied_data();
    void testFileEmptied() { verify(); }
    void testFrameStructure_data();
    void testFrameStructure() { verify(); }

private:
    static void columns();
    // A row that must warn with `code` at (line, column); `fixed` says
    // whether it has a fix (which must then build and leave no diagnostic).
    static void warns(const char *name, const QString &text, int line, int column, bool fixed = true);
    static void silent(const char *name, const QString &text);
    static QString s_code;
    void verify();
};

QString TestChecks::s_code;

void TestChecks::columns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("line"); // 0: silent
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("fixed");
}

void TestChecks::warns(const char *name, const QString &text, int line, int column, bool fixed)
{
    QTest::newRow(name) << text << s_code << line << column << fixed;
}

void TestChecks::silent(const char *name, const QString &text)
{
    QTest::newRow(name) << text << s_code << 0 << 0 << false;
}

void TestChecks::verify()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, fixed);
    const QList<Diagnostic> found = withCode(quendorak::diagnose(text), code);
    if (line == 0) {
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1:%2: %3").arg(found[0].line).arg(found[0].column).arg(found[0].message)));
        return;
    }
    QVERIFY2(!found.isEmpty(), "no diagnostic");
    const Diagnostic &d = found.first();
    QCOMPARE(d.line, qsizetype(line));
    QCOMPARE(d.column, qsizetype(column));
    QVERIFY(d.length > 0);
    QVERIFY(!d.message.isEmpty());
    QCOMPARE(d.fix.has_value(), fixed);
    if (!fixed)
        return;
    const QString repaired = applied(text, *d.fix);
    const QList<Diagnostic> left = quendorak::diagnose(repaired);
    if (!left.isEmpty())
        QFAIL(qPrintable(QStringLiteral("after the fix: %1 [%2]\n%3").arg(left[0].message, left[0].code, repaired)));
    const QString error = compileError(repaired);
    if (!error.isEmpty())
        QFAIL(qPrintable(error));
}

void TestChecks::testKeywordSuffix_data()
{
    columns();
    s_code = QStringLiteral("keyword-suffix");
    warns("plural", program("    GEntiers x = 0;\n    GAffiche(\"[%entier]\", x);"), 2, 5);
    warns("verb-ending", program("    GAfficher(\"a\");"), 2, 5);
    warns("verb-re", program("    GEntier n;\n    GPrendre(\"[%entier]\", &n);"), 3, 5);
    warns("return", program("    GRetourner 0;"), 2, 5);
    warns("fin-glued", QStringLiteral("GDebut\nGFinir\n"), 2, 1);
    warns("longer-name", program("    GEntier GEntierMax = 3;"), 2, 13, false);
    warns("digit", program("    GEntier2 = 1;"), 2, 5, false);
    silent("plain", program("    GAffiche(\"a\");\n    GAffiche (\"b\");"));
    silent("pointer", program("    GEntier* p = 0;\n    GEntier t[3];"));
    silent("glued-before", QStringLiteral("xGAffiche"));
    silent("not-a-keyword", QStringLiteral("GetValue Gentier GDoublon"));
}

void TestChecks::testMarkerAfterName_data()
{
    columns();
    s_code = QStringLiteral("marker-after-name");
    warns("colour-variable", program("    GEntier couleur = 1;\n    GEntier palette[2];\n    palette[couleur] = 0;"), 4, 12);
    warns("after-subscript", program("    GEntier noir = 0;\n    GEntier t[2][2];\n    t[0][noir] = 1;"), 4, 9);
    warns("if-glued", program("    GEntier si = 1;\n    GEntier v[2];\n    v[si] = si;"), 4, 6);
    silent("operators", QStringLiteral("x = a[ou]b; y = n[et]m;"));
    silent("format-in-string", program("    GAffiche(\"x[%entier]\", 1);"));
    silent("after-paren", QStringLiteral("(a)[si]"));
    silent("spaced", QStringLiteral("palette[ couleur ]"));
    silent("argument", program("    GCouleurTexte([rouge]);"));
}

void TestChecks::testVocabularyInComment_data()
{
    columns();
    s_code = QStringLiteral("vocabulary-in-comment");
    warns("frame-opening", QStringLiteral("// GDebut ouvre le programme.\n") + program("    GAffiche(\"x\");"), 1, 4);
    warns("frame-closing", program("    /* GFin le ferme */"), 2, 8);
    warns("marker", program("    GEntier n = 1;\n    /* [si] positif */\n    [si] (n > 0) n = 0;"), 3, 8);
    warns("keyword", program("    // on GAffiche le total"), 2, 11);
    silent("format-marker", program("    // [%entier] un nombre, [couleur] et [supprime]"));
    silent("misspelt", program("    /* GAfiche [Si] */"));
    silent("unmarked", program("    // Debut, Fin, G Fin"));
}

void TestChecks::testVocabularyInString_data()
{
    columns();
    s_code = QStringLiteral("vocabulary-in-string");
    warns("frame-closing", program("    GAffiche(\"Tapez GFin pour finir\");"), 2, 21);
    warns("keyword", program("    GAffiche(\"GAffiche affiche\");"), 2, 15);
    warns("marker", program("    GAffiche(\"[si] oui\");"), 2, 15);
    warns("colour-number", program("    GAffiche(\"rouge = [rouge]\");"), 2, 23);
    silent("format-markers", program("    GAffiche(\"[%entier] [%double] [%caractere] [%chaineCar]\", 1, 2.0, 'c', \"s\");"));
    silent("shell-words", program("    GSysteme(\"[couleur] 0F\");\n    GSysteme(\"[supprime] x.txt\");"));
    silent("completed-marker", program("    GAffiche(\"[%GDouble]\", 1.0);"));
    silent("split", program("    GAffiche(\"G\" \"Fin \" \"[\" \"si]\");"));
    silent("char", QStringLiteral("c = 'G';"));
    silent("misspelt", program("    GAffiche(\"GFIN\");"));
}

void TestChecks::testDoubleSemicolon_data()
{
    columns();
    s_code = QStringLiteral("double-semicolon");
    warns("if-else", program("    [si] (1)\n        GRevenirLigne;\n    [sinon]\n        GSauteLigne"), 3, 22);
    warns("spaced", program("    GEffaceEcran ;"), 2, 18);
    warns("tabbed", program("    GRevenirLigne\t;"), 2, 19);
    warns("break", program("    GChoix (1) {\n    case 1:\n        GQuitteChoix;\n    }"), 4, 21);
    warns("main-call", QStringLiteral("GEntier main();\nGVide f(GVide) { [%programmePrincipal]; }\n") + program(""), 2, 39);
    silent("none", program("    [si] (1)\n        GRevenirLigne\n    [sinon]\n        GSauteLigne"));
    silent("statements", program("    GEntier x;\n    GAffiche(\"x\");"));
}

void TestChecks::testCallBeforeFrame_data()
{
    columns();
    s_code = QStringLiteral("call-before-frame");
    warns("printf", QStringLiteral("GVide salut(GVide)\n{\n    GAffiche(\"salut\");\n}\n") + program("    salut();"), 3, 5);
    warns("file-type", QStringLiteral("GVide f(GFichier g) { (GVide)g; }\n") + program(""), 1, 9);
    warns("system", QStringLiteral("GVide f(GVide) { GSysteme(\"cls\"); }\n") + program("    f();"), 1, 18);
    silent("included", QStringLiteral("#include <stdio.h>\nGVide f(GVide) { GAffiche(\"x\"); }\n") + program(""));
    silent("fragment", QStringLiteral("GVide f(GVide) { GAffiche(\"x\"); }"));
    silent("after-frame", program("    GAffiche(\"x\");"));
    silent("console-call", QStringLiteral("GVide f(GVide) { GEffaceEcran }\n") + program("    f();"));
}

void TestChecks::testPauseWithoutConsole_data()
{
    columns();
    s_code = QStringLiteral("pause-without-console");
    warns("alone", program("    GPause"), 2, 5);
    warns("crlf", QStringLiteral("GDebut\r\n    GAffiche(\"x\");\r\n    GPause\r\nGFin\r\n"), 3, 5);
    silent("console-word", program("    GEffaceEcran\n    GPause"));
    silent("probe-in-any-case", program("    /* gattend */\n    GPause"));
    silent("cursor-word", program("    GAffiche(\"DeplaceCurseur\");\n    GPause"));
    silent("included", QStringLiteral("#include <conio.h>\n") + program("    GPause"));
    silent("comment", program("    // GPause"));
}

void TestChecks::testFileEmptied_data()
{
    columns();
    s_code = QStringLiteral("file-emptied");
    warns("read-first", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"notes.txt\", \"[%fichier]\");\n"
                                "    GLireDansFichier(f, \"[%entier]\", &n);\n    GFermeFichier(f);"),
          4, 38);
    warns("fgets", program("    GCaractere buf[10];\n    GFichier f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                           "    GTantQue (fgets(buf, 10, f)) {}"),
          3, 43);
    silent("written-then-read", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                                        "    GEcrireDansFichier(f, \"1\");\n    rewind(f);\n    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("read-mode", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"r\");\n"
                                "    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("other-handle", program("    GFichier f, g;\n    GEntier n;\n    f = GOuvrirFichier(\"a\", \"[%fichier]\");\n"
                                   "    g = GOuvrirFichier(\"b\", \"r\");\n    GLireDansFichier(g, \"[%entier]\", &n);"));
    silent("closed-then-reopened-to-read", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                                                   "    GFermeFichier(f);\n    f = GOuvrirFichier(\"n.txt\", \"r\");\n"
                                                   "    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("only-written", program("    GFichier f = GOuvrirFichier(\"a\", \"[%fichier]\");\n    GEcrireDansFichier(f, \"x\");"));
}

void TestChecks::testFrameStructure_data()
{
    columns();
    s_code = QStringLiteral("frame-structure");
    warns("unclosed", QStringLiteral("GDebut\n    GAffiche(\"x\");\n"), 1, 1);
    warns("unclosed-no-final-line-break", QStringLiteral("GDebut\n    GAffiche(\"x\");"), 1, 1);
    warns("unopened", QStringLiteral("GAffiche(\"x\");\nGFin\n"), 2, 1, false);
    warns("second-opening", QStringLiteral("GDebut\nGDebut\nGFin\n"), 2, 1, false);
    warns("second-closing", QStringLiteral("GDebut\nGFin\nGFin\n"), 3, 1, false);
    warns("closed-first", QStringLiteral("GFin\nGDebut\n"), 1, 1, false);
    silent("fragment", QStringLiteral("GEntier f(GVide) { GRetourne 1; }"));
    silent("whole", program("    GAffiche(\"x\");"));
    silent("in-comment", QStringLiteral("// GFin\n") + program(""));
}

// The diagnostics never change what the conversion gives.
QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
