// The C that the conversion gives compiles with real tool chains wherever a
// program can put the vocabulary: gcc against the POSIX console runtime, and
// mingw-w64 against the Windows runtime and the real windows.h.
#include "require.h"

#include <quendorak/quendorak.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The rows of testCompiles_data pair each program with each compiler, and testCompiles runs once
// per row: it converts the pseudo-code to C, writes it into a temporary folder of its own and
// hands it to the row's compiler. The compiled program is not run; the compiler's exit code
// decides.
class TestCompile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCompiles_data();
    void testCompiles();
};

void TestCompile::testCompiles_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("pseudo");
    QTest::addColumn<bool>("warningFree");

    const struct {
        const char *name, *pseudo;
        bool warningFree;
    } places[] = {
        // [%programmePrincipal] calls the main program from each place a
        // program can hold it.
        {"main-call-in-main-program", "GEntier n = 0;\nGDebut\n    n = n + 1;\n    [si] (n < 2) [%programmePrincipal]\nGFin\n", true},
        {"main-call-after-main-program", "GDebut\nGFin\nGVide encore(GVide)\n{\n    [%programmePrincipal]\n}\n", true},
        // Without a declaration, C99 compilers warn of the implicit one.
        {"main-call-before-main-program", "GVide encore(GVide)\n{\n    [%programmePrincipal]\n}\nGDebut\n    encore();\nGFin\n", false},
        {"main-call-before-with-declaration", "GEntier main(GEntier argc, GCaractere *argv[]);\n"
                                              "GVide encore(GVide)\n{\n    [%programmePrincipal]\n}\nGDebut\n    encore();\nGFin\n", true},
        {"console-and-files", "GDebut\n    GFichier f = GOuvrirFichier(\"a.txt\", \"[%fichier]\");\n"
                              "    GEcrireDansFichier(f, \"[%entier]\", 1);\n    GFermeFichier(f);\n    GSupprimeFichier(\"a.txt\");\n"
                              "    GCouleurTexte([rouge]); GEffaceEcran GDeplaceCurseur(1, 1); GAttend(1); GPause\n"
                              "    GNomProgramme(\"t\"); GSysteme(\"[couleur] 0F\");\nGFin\n", true},
    };
    // Five programs give ten rows, such as gcc-console-and-files and mingw-console-and-files. Both
    // rows of a pair share the text and the warningFree flag; only the compiler and the runtime's
    // include folder differ.
    for (const auto &place : places) {
        QTest::addRow("gcc-%s", place.name) << QStringLiteral("gcc") << QStringLiteral(QUENDORAK_RUNTIME_DIR "/posix")
                                            << QString::fromUtf8(place.pseudo) << place.warningFree;
        QTest::addRow("mingw-%s", place.name) << QStringLiteral("x86_64-w64-mingw32-gcc")
                                              << QStringLiteral(QUENDORAK_RUNTIME_DIR "/windows") << QString::fromUtf8(place.pseudo)
                                              << place.warningFree;
    }
}

void TestCompile::testCompiles()
{
    QFETCH(QString, compiler);
    QFETCH(QString, runtime);
    QFETCH(QString, pseudo);
    QFETCH(bool, warningFree);
    // The search goes through PATH and gives an empty string when nothing is found, which is
    // caught before any file is written.
    const QString cc = QStandardPaths::findExecutable(compiler);
    QUENDORAK_REQUIRE(!cc.isEmpty(), qPrintable(compiler + QStringLiteral(" is not installed")));

    QTemporaryDir dir;
    QString c = pseudo;
    // The conversion rewrites its argument in place, so it works on a copy; c then holds the C
    // that is shown if the compiler refuses it.
    myQuendorakClass::conversion(c);
    QFile file(dir.filePath(QStringLiteral("p.c")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(c.toUtf8());
    file.close();
    QProcess p;
    // Compilers write their diagnostics to standard error. Merged, they are part of what readAll
    // returns for the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // In a warningFree row any warning of -Wall fails the test. In the others only format warnings
    // do, so that the implicit declaration can stay a warning.
    p.start(cc, {QStringLiteral("-std=c99"), QStringLiteral("-Wall"), warningFree ? QStringLiteral("-Werror") : QStringLiteral("-Werror=format"),
                 QStringLiteral("-I"), runtime, QStringLiteral("-o"), dir.filePath(QStringLiteral("p")), file.fileName()});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, (p.readAll() + "\n--- C ---\n" + c.toUtf8()).constData());
}

QTEST_GUILESS_MAIN(TestCompile)
#include "tst_compile.moc"
