// The checks for what breaks the C: for each, the cases that must warn (at
// their line and column, with a fix that gives C that builds) and the near
// cases that must stay silent.
#include "diagnostics_util.h"
#include "runtimes.h"
#include "vocabulary.h"

#include <QRegularExpression>

using quendorak::Diagnostic;

class TestChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the slots by name: it calls testX_data() once, then testX() once for each row.
    // Renaming one of a pair without the other leaves verify() with no columns to fetch.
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
    void testMarkerAsKeyword_data();
    void testMarkerAsKeyword() { verify(); }
    void testKeywordCase_data();
    void testKeywordCase() { verify(); }
    void testMarkerWithoutBrackets_data();
    void testMarkerWithoutBrackets() { verify(); }
    void testGuessedKeyword_data();
    void testGuessedKeyword() { verify(); }
    void testMessagesNameTheRuntime();
    void testRuntimesIncludeWhatTheTableSays();

private:
    // Must run before the first row of a table, because QTest::newRow() needs its columns to
    // exist.
    static void columns();
    // A row that must warn with `code` at (line, column); `fixed` says
    // whether it has a fix (which must then build and leave no diagnostic).
    static void warns(const char *name, const QString &text, int line, int column, bool fixed = true);
    // Expects no diagnostic with the current code. Diagnostics with other codes may still be
    // raised on the same text, since verify() filters by code first.
    static void silent(const char *name, const QString &text);
    // The code that warns() and silent() copy into each row they add. A _data function sets it
    // before its first row; verify() reads the copy in the row, so a later table changing this
    // value does no harm.
    static QString s_code;
    void verify();
};

QString TestChecks::s_code;

// The order here is the order in which warns() and silent() stream their values, and the names and
// types are those that verify() fetches. A change in one place needs the same change in the
// others.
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
    // Narrowed to the code under test, so a row need not be free of other diagnostics unless it
    // has a fix.
    const QList<Diagnostic> found = withCode(quendorak::diagnose(text), code);
    if (line == 0) {
        // The place and message of the unwanted diagnostic go into the failure, since a bare
        // comparison would not tell which word set it off.
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1:%2: %3").arg(found[0].line).arg(found[0].column).arg(found[0].message)));
        return;
    }
    QVERIFY2(!found.isEmpty(), "no diagnostic");
    // Just the first match is compared. A second one with the same code goes unnoticed in a row
    // without a fix, but in a row with one it would show up in the diagnosis after the repair.
    const Diagnostic &d = found.first();
    QCOMPARE(d.line, qsizetype(line));
    QCOMPARE(d.column, qsizetype(column));
    QVERIFY(d.length > 0);
    QVERIFY(!d.message.isEmpty());
    // Both directions count: a fix that appears where the row expects none fails as much as a
    // missing one.
    QCOMPARE(d.fix.has_value(), fixed);
    if (!fixed)
        return;
    // One fix is applied and then the whole text must be free of diagnostics, whatever their code.
    // A row with a fix can therefore hold a single problem, and its text must otherwise be
    // complete C once converted, which is why the rows declare the variables they use.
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
    // The glued ending hides the closing word, so the fix must also give the frame its end back:
    // verify() accepts no diagnostic of another kind after the repair.
    warns("fin-glued", QStringLiteral("GDebut\nGFinir\n"), 2, 1);
    // No fix here, because the word may be a name the user chose: GEntierMax is declared as a
    // variable. It starts at column 13, after four spaces, the seven letters of GEntier and one
    // space.
    warns("longer-name", program("    GEntier GEntierMax = 3;"), 2, 13, false);
    warns("digit", program("    GEntier2 = 1;"), 2, 5, false);
    silent("plain", program("    GAffiche(\"a\");\n    GAffiche (\"b\");"));
    silent("pointer", program("    GEntier* p = 0;\n    GEntier t[3];"));
    // A keyword with a letter right before it is part of a longer word and is left to other
    // checks.
    silent("glued-before", QStringLiteral("xGAffiche"));
    silent("not-a-keyword", QStringLiteral("GetValue Gentier GDoublon"));
}

void TestChecks::testMarkerAfterName_data()
{
    columns();
    s_code = QStringLiteral("marker-after-name");
    // The reported place is the bracket, not the name: palette fills columns 5 to 11 and the
    // bracket stands at 12. The subscript is a variable whose name is also a colour marker.
    warns("colour-variable", program("    GEntier couleur = 1;\n    GEntier palette[2];\n    palette[couleur] = 0;"), 4, 12);
    // A closing bracket before the marker counts like a name, so the second subscript of
    // t[0][noir] is caught at column 9.
    warns("after-subscript", program("    GEntier noir = 0;\n    GEntier t[2][2];\n    t[0][noir] = 1;"), 4, 9);
    warns("if-glued", program("    GEntier si = 1;\n    GEntier v[2];\n    v[si] = si;"), 4, 6);
    // The operator markers are meant to stand between two operands, so a name right before them is
    // their normal place.
    silent("operators", QStringLiteral("x = a[ou]b; y = n[et]m;"));
    silent("format-in-string", program("    GAffiche(\"x[%entier]\", 1);"));
    silent("after-paren", QStringLiteral("(a)[si]"));
    // Spaces inside the brackets are enough to keep the subscript from being read as a marker.
    silent("spaced", QStringLiteral("palette[ couleur ]"));
    silent("argument", program("    GCouleurTexte([rouge]);"));
}

void TestChecks::testVocabularyInComment_data()
{
    columns();
    s_code = QStringLiteral("vocabulary-in-comment");
    // The comment stands above the frame, so this row also shows that text outside the frame is
    // looked at.
    warns("frame-opening", QStringLiteral("// GDebut ouvre le programme.\n") + program("    GAffiche(\"x\");"), 1, 4);
    warns("frame-closing", program("    /* GFin le ferme */"), 2, 8);
    warns("marker", program("    GEntier n = 1;\n    /* [si] positif */\n    [si] (n > 0) n = 0;"), 3, 8);
    warns("keyword", program("    // on GAffiche le total"), 2, 11);
    // Markers that belong in strings, such as formats and shell words, don't set this check off in
    // a comment.
    silent("format-marker", program("    // [%entier] un nombre, [couleur] et [supprime]"));
    // The match is exact in spelling and case: GAfiche lacks an f and [Si] has a capital, so
    // neither is vocabulary here.
    silent("misspelt", program("    /* GAfiche [Si] */"));
    silent("unmarked", program("    // Debut, Fin, G Fin"));
}

void TestChecks::testVocabularyInString_data()
{
    columns();
    s_code = QStringLiteral("vocabulary-in-string");
    // Columns count the characters of the Quendorak text, not the escapes of this C++ literal: the
    // opening quote is at 14, Tapez takes 15 to 19 and GFin starts at 21.
    warns("frame-closing", program("    GAffiche(\"Tapez GFin pour finir\");"), 2, 21);
    warns("keyword", program("    GAffiche(\"GAffiche affiche\");"), 2, 15);
    warns("marker", program("    GAffiche(\"[si] oui\");"), 2, 15);
    warns("colour-number", program("    GAffiche(\"rouge = [rouge]\");"), 2, 23);
    silent("format-markers", program("    GAffiche(\"[%entier] [%double] [%caractere] [%chaineCar]\", 1, 2.0, 'c', \"s\");"));
    // These two markers are shell words meant for the string given to GSysteme, so inside a string
    // they are in their place.
    silent("shell-words", program("    GSysteme(\"[couleur] 0F\");\n    GSysteme(\"[supprime] x.txt\");"));
    silent("completed-marker", program("    GAffiche(\"[%GDouble]\", 1.0);"));
    // Cut across neighbouring literals, which C joins again when it compiles, no single literal
    // holds a whole keyword or marker.
    silent("split", program("    GAffiche(\"G\" \"Fin \" \"[\" \"si]\");"));
    silent("char", QStringLiteral("c = 'G';"));
    silent("misspelt", program("    GAffiche(\"GFIN\");"));
}

void TestChecks::testDoubleSemicolon_data()
{
    columns();
    s_code = QStringLiteral("double-semicolon");
    // Some keywords bring their own semicolon, as GEffaceEcran becomes clrscr(); in the C. One
    // more is an empty statement, and between an if branch and its else it cuts the else off, so
    // the C doesn't build. The place is that of the semicolon: the keyword fills columns 9 to 21,
    // the semicolon is at 22.
    warns("if-else", program("    [si] (1)\n        GRevenirLigne;\n    [sinon]\n        GSauteLigne"), 3, 22);
    warns("spaced", program("    GEffaceEcran ;"), 2, 18);
    // A tab counts as one column: the keyword ends at 17, the tab is 18 and the semicolon 19.
    warns("tabbed", program("    GRevenirLigne\t;"), 2, 19);
    warns("break", program("    GChoix (1) {\n    case 1:\n        GQuitteChoix;\n    }"), 4, 21);
    // A marker can bring a semicolon too. The declaration of main above it lets the repaired text
    // compile, as the call comes before the frame.
    warns("main-call", QStringLiteral("GEntier main();\nGVide f(GVide) { [%programmePrincipal]; }\n") + program(""), 2, 39);
    silent("none", program("    [si] (1)\n        GRevenirLigne\n    [sinon]\n        GSauteLigne"));
    silent("statements", program("    GEntier x;\n    GAffiche(\"x\");"));
}

void TestChecks::testCallBeforeFrame_data()
{
    columns();
    s_code = QStringLiteral("call-before-frame");
    // The standard headers come with the expansion of GDebut, so a function written above it uses
    // printf before <stdio.h> is included.
    warns("printf", QStringLiteral("GVide salut(GVide)\n{\n    GAffiche(\"salut\");\n}\n") + program("    salut();"), 3, 5);
    // A type needs its header as well as a call does: the place is that of GFichier in the
    // parameter list, and the body merely uses the parameter.
    warns("file-type", QStringLiteral("GVide f(GFichier g) { (GVide)g; }\n") + program(""), 1, 9);
    warns("system", QStringLiteral("GVide f(GVide) { GSysteme(\"cls\"); }\n") + program("    f();"), 1, 18);
    silent("included", QStringLiteral("#include <stdio.h>\nGVide f(GVide) { GAffiche(\"x\"); }\n") + program(""));
    // Without a frame no headers are going to follow, so the text is taken as a piece of a larger
    // program and left alone.
    silent("fragment", QStringLiteral("GVide f(GVide) { GAffiche(\"x\"); }"));
    silent("after-frame", program("    GAffiche(\"x\");"));
    silent("console-call", QStringLiteral("GVide f(GVide) { GEffaceEcran }\n") + program("    f();"));
    // The console header comes first, and both runtimes' console files include <stdio.h>.
    silent("console-header-first", QStringLiteral("GVide f(GFichier g) { GAffiche(\"x\"); (GVide)g; }\n")
                                       + program("    GEffaceEcran\n    f(0);"));
    silent("console-file-included", QStringLiteral("#include <conio.c>\nGVide f(GVide) { GAffiche(\"x\"); }\n") + program(""));
    // <stdlib.h> comes with the POSIX runtime only.
    warns("console-header-first-stdlib", QStringLiteral("GVide f(GVide) { GSysteme(\"cls\"); }\n") + program("    GAttend(1);\n    f();"),
          1, 18);
}

void TestChecks::testPauseWithoutConsole_data()
{
    columns();
    s_code = QStringLiteral("pause-without-console");
    // GPause becomes getch(); but, unlike the other console words, doesn't pull in the console
    // header by itself, so the call has no declaration.
    warns("alone", program("    GPause"), 2, 5);
    warns("crlf", QStringLiteral("GDebut\r\n    GAffiche(\"x\");\r\n    GPause\r\nGFin\r\n"), 3, 5);
    silent("console-word", program("    GEffaceEcran\n    GPause"));
    // The search for a console word ignores case and reads comments too, so even this mention
    // brings the header in and the pause is declared.
    silent("probe-in-any-case", program("    /* gattend */\n    GPause"));
    silent("cursor-word", program("    GAffiche(\"DeplaceCurseur\");\n    GPause"));
    silent("included", QStringLiteral("#include <conio.h>\n") + program("    GPause"));
    silent("comment", program("    // GPause"));
}

void TestChecks::testFileEmptied_data()
{
    columns();
    s_code = QStringLiteral("file-emptied");
    // The file is opened with the mode that empties it and the first use of the handle is a read,
    // which can find nothing. The place is the mode marker, inside its quotes: the second quote
    // pair opens at 37 and the marker starts at 38.
    warns("read-first", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"notes.txt\", \"[%fichier]\");\n"
                                "    GLireDansFichier(f, \"[%entier]\", &n);\n    GFermeFichier(f);"),
          4, 38);
    // A plain C read counts like the Quendorak one, and a handle opened in its own declaration is
    // followed like one assigned later.
    warns("fgets", program("    GCaractere buf[10];\n    GFichier f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                           "    GTantQue (fgets(buf, 10, f)) {}"),
          3, 43);
    warns("parenthesised-handle", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"notes.txt\", \"[%fichier]\");\n"
                                          "    GLireDansFichier((f), \"[%entier]\", &n);\n    GFermeFichier(f);"),
          4, 38);
    // Parentheses closed more often than opened above (here where the
    // compiler does not look) leave the depth below 0.
    warns("after-unbalanced-parentheses",
          QStringLiteral("#if 0\n))\n#endif\n")
              + program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"notes.txt\", \"[%fichier]\");\n"
                        "    GLireDansFichier(f, \"[%entier]\", &n);\n    GFermeFichier(f);"),
          7, 38);
    // Once something has been written through the handle, reading it back is sensible, so the
    // write ends the search.
    silent("written-then-read", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                                        "    GEcrireDansFichier(f, \"1\");\n    rewind(f);\n    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("read-mode", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"r\");\n"
                                "    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("other-handle", program("    GFichier f, g;\n    GEntier n;\n    f = GOuvrirFichier(\"a\", \"[%fichier]\");\n"
                                   "    g = GOuvrirFichier(\"b\", \"r\");\n    GLireDansFichier(g, \"[%entier]\", &n);"));
    // A new open on the same variable replaces the earlier one, so the read belongs to the open
    // with "r". The next row does the same without closing first.
    silent("closed-then-reopened-to-read", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                                                   "    GFermeFichier(f);\n    f = GOuvrirFichier(\"n.txt\", \"r\");\n"
                                                   "    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("reopened-to-read", program("    GFichier f;\n    GEntier n;\n    f = GOuvrirFichier(\"n.txt\", \"[%fichier]\");\n"
                                       "    f = GOuvrirFichier(\"n.txt\", \"r\");\n    GLireDansFichier(f, \"[%entier]\", &n);"));
    silent("other-handle-read", program("    GFichier f, g;\n    GEntier n;\n    f = GOuvrirFichier(\"a\", \"[%fichier]\");\n"
                                        "    g = GOuvrirFichier(\"b\", \"r\");\n    GLireDansFichier(g, \"[%entier]\", &n);\n"
                                        "    GEcrireDansFichier(f, \"[%entier]\", n);"));
    silent("only-written", program("    GFichier f = GOuvrirFichier(\"a\", \"[%fichier]\");\n    GEcrireDansFichier(f, \"x\");"));
}

void TestChecks::testFrameStructure_data()
{
    columns();
    s_code = QStringLiteral("frame-structure");
    // With no closing word to point at, the place is the opening one. The fix must add the end of
    // the frame for the result to compile; the next row asks the same of a text that has no final
    // line break.
    warns("unclosed", QStringLiteral("GDebut\n    GAffiche(\"x\");\n"), 1, 1);
    warns("unclosed-no-final-line-break", QStringLiteral("GDebut\n    GAffiche(\"x\");"), 1, 1);
    // The rows from here to closed-first offer no fix, as the text doesn't show which word is the
    // mistaken one.
    warns("unopened", QStringLiteral("GAffiche(\"x\");\nGFin\n"), 2, 1, false);
    warns("second-opening", QStringLiteral("GDebut\nGDebut\nGFin\n"), 2, 1, false);
    warns("second-closing", QStringLiteral("GDebut\nGFin\nGFin\n"), 3, 1, false);
    warns("closed-first", QStringLiteral("GFin\nGDebut\n"), 1, 1, false);
    silent("fragment", QStringLiteral("GEntier f(GVide) { GRetourne 1; }"));
    silent("whole", program("    GAffiche(\"x\");"));
    silent("in-comment", QStringLiteral("// GFin\n") + program(""));
}

void TestChecks::testMarkerAsKeyword_data()
{
    columns();
    s_code = QStringLiteral("marker-as-keyword");
    warns("if", program("    GEntier n = 1;\n    GSi (n > 0) n = 0;"), 3, 5);
    warns("else", program("    GEntier n = 1;\n    [si] (n > 0) n = 0;\n    GSinon n = 2;"), 4, 5);
    warns("colour", program("    GCouleurTexte(GRouge);"), 2, 19);
    warns("upper-case", program("    GEntier n = 1;\n    [si] (n > 0) n = 0;\n    GSINON n = 2;"), 4, 5);
    // The word begins with GFin, yet it must be read as the marker for true and not as a closing
    // word with an ending glued on.
    warns("true-after-closing", program("    GEntier ok = GFinCorrect;\n    GRetourne ok;"), 2, 18);
    silent("comment", program("    // GSi n > 0"));
    silent("string", program("    GAffiche(\"GSi GSinon\");"));
    // Ordinary C names may start with G. GSize, Gsinus and GSix merely begin like a marker, and
    // GET and GOU are left alone although GSINON above warns.
    silent("ordinary-c", QStringLiteral("int GSize = 0; int Gsinus = 1; int GSix; enum { GET, GOU };"));
}

void TestChecks::testKeywordCase_data()
{
    columns();
    s_code = QStringLiteral("keyword-case");
    warns("lower-case", program("    Gaffiche(\"x\");"), 2, 5);
    warns("upper-case", program("    GAFFICHE(\"x\");"), 2, 5);
    warns("small-marker", program("    gAffiche(\"x\");"), 2, 5);
    // A closing word in the wrong case leaves the frame open, so the fix has to clear that
    // diagnostic too.
    warns("frame-closing", QStringLiteral("GDebut\n    GAffiche(\"x\");\nGfin\n"), 3, 1);
    silent("comment", program("    // gAffiche, Gaffiche"));
    silent("string", program("    GAffiche(\"gAffiche Gaffiche\");"));
    // gEntiers differs from a keyword by its case and its ending at once, which is too far for
    // this check.
    silent("ordinary-c", QStringLiteral("int gCount = 0; int Gauss = 1; int gX; int gEntiers;"));
}

void TestChecks::testMarkerWithoutBrackets_data()
{
    columns();
    s_code = QStringLiteral("marker-without-brackets");
    // What follows the bare word decides: a parenthesis after si, and after sinon a brace, another
    // [si] or a keyword, as in the rows below.
    warns("if", program("    GEntier n = 1;\n    si (n > 0) n = 0;"), 3, 5);
    warns("if-glued", program("    GEntier n = 1;\n    si(n > 0) n = 0;"), 3, 5);
    warns("else-block", program("    GEntier n = 1;\n    [si] (n > 0) { n = 0; }\n    sinon { n = 2; }"), 4, 5);
    warns("else-if", program("    GEntier n = 1;\n    [si] (n > 0) n = 0;\n    sinon [si] (n < 0) n = 2;"), 4, 5);
    warns("else-keyword", program("    GEntier n = 1;\n    [si] (n > 0) n = 0;\n    sinon GAffiche(\"x\");"), 4, 5);
    // Here si is a declared variable, and an assignment or an argument is nothing that could
    // follow an if.
    silent("variable", program("    GEntier si = 0;\n    si = si + 1;\n    GAffiche(\"[%entier]\", si);"));
    silent("call-in-expression", QStringLiteral("int si(int x) { return x; }\nint y = si(2);"));
    silent("comment", program("    // si (n > 0) alors sinon { }"));
    silent("string", program("    GAffiche(\"si (x) sinon {\");"));
    silent("longer-names", program("    GEntier sinus = 0, six = 1;\n    six = (sinus);"));
}

void TestChecks::testGuessedKeyword_data()
{
    columns();
    s_code = QStringLiteral("guessed-keyword");
    warns("read", program("    GEntier n;\n    GLire(\"[%entier]\", &n);"), 3, 5);
    warns("write", program("    GEcrire(\"x\");"), 2, 5);
    warns("for", program("    GEntier i;\n    GPour (i = 0; i < 3; i++) GAffiche(\"x\");"), 3, 5);
    // The brace opened after [si] is not closed in the text, so the repaired program can build
    // only if the fix puts a closing brace in place of GFinSi.
    warns("end-if", program("    GEntier n = 1;\n    [si] (n > 0) {\n        n = 0;\n    GFinSi"), 5, 5);
    warns("true", program("    GEntier ok = GVrai;\n    GRetourne ok;"), 2, 18);
    warns("open", program("    GFichier f = GOuvrir(\"a.txt\", \"r\");\n    GFermeFichier(f);"), 2, 18);
    silent("comment", program("    // GLire puis GEcrire, GPour"));
    silent("string", program("    GAffiche(\"GLire GPour\");"));
    silent("ordinary-c", QStringLiteral("int GLireX = 0; int GPourcent = 1;"));
}

// Where the console header comes first, the message names the runtime
// whose console file lacks the header.
void TestChecks::testMessagesNameTheRuntime()
{
    // GEffaceEcran brings the console header to the top of the file, and that header includes
    // <stdio.h> in both runtimes but <stdlib.h> in the POSIX one alone. The call to system is thus
    // undeclared on Windows, which the message must say without naming POSIX.
    const QString text = QStringLiteral("GVide f(GVide) { GSysteme(\"cls\"); }\n") + program("    GEffaceEcran\n    f();");
    const QList<Diagnostic> found = withCode(quendorak::diagnose(text), QStringLiteral("call-before-frame"));
    QCOMPARE(found.size(), 1);
    QVERIFY2(found[0].message.contains(QLatin1String("Windows")) && !found[0].message.contains(QLatin1String("POSIX"))
                 && found[0].message.contains(QLatin1String("<stdlib.h>")) && found[0].message.contains(QLatin1String("conio.c")),
             qPrintable(found[0].message));
}

// What the checks take each runtime's console file to include is what it
// includes: its own include lines and those of the headers beside it.
void TestChecks::testRuntimesIncludeWhatTheTableSays()
{
    for (const quendorak::Runtime &runtime : quendorak::runtimes) {
        // The folder is a string view, which need not end in a null character, so its size is
        // passed along.
        const QDir dir(QStringLiteral(QUENDORAK_RUNTIME_DIR "/../") + QString::fromLatin1(runtime.folder.data(), int(runtime.folder.size())));
        // A list of files still to read, starting with the console file; each header found is
        // added, so includes are followed through several levels.
        QStringList pending = {quendorak::latin1(quendorak::consoleFile)}, seen, included;
        while (!pending.isEmpty()) {
            const QString name = pending.takeFirst();
            QFile f(dir.filePath(name));
            // A name already read is skipped, which also ends the loop when two headers include
            // each other. System headers are not in this folder, so they fail to open and are
            // passed over after having been recorded in included.
            if (seen.contains(name) || !f.open(QIODevice::ReadOnly))
                continue;
            seen << name;
            // Takes the name between angle brackets or quotes, also with spaces around the hash
            // sign. The multiline option lets the caret match at each line start rather than just
            // at the start of the file. Preprocessor conditions are not evaluated, so an include
            // under #if counts.
            static const QRegularExpression line(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                                 QRegularExpression::MultilineOption);
            for (auto m = line.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
                const QString header = m.next().captured(1);
                included << header;
                pending << header; // a header beside the file is read too
            }
        }
        // With a wrong folder nothing would open, and a table that claims no headers would then
        // pass unchecked.
        QVERIFY2(seen.size() > 0, qPrintable(dir.path()));
        for (std::size_t h = 0; h < quendorak::frameHeaders.count; ++h) {
            const std::string_view header = quendorak::frameHeaders.name[h];
            // Compared for equality, so the table fails both when it claims a header the files
            // don't include and when it omits one they do.
            QCOMPARE(runtime.headers.holds(header), included.contains(quendorak::latin1(header)));
        }
    }
}

// The diagnostics never change what the conversion gives.
QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
