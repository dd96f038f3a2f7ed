// A large text converted in pieces on several threads, against the
// library's conversion of the whole text in one call.
#include "pieces.h"
#include "textgen.h"

#include <quendorak/quendorak.h>

#include <QTest>

class TestPieces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testSameAsWhole_data();
    void testSameAsWhole();
};

void TestPieces::testSameAsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("threads");

    TextGenerator gen(21);
    QString generated;
    while (generated.size() < 20000)
        generated += gen.text(30);
    const QString lines = QStringLiteral("GAffiche(\"[%entier]\", x);\n").repeated(400);
    QTest::newRow("generated, 2 threads") << generated << 2;
    QTest::newRow("generated, 7 threads") << generated << 7;
    QTest::newRow("one thread") << generated << 1;
    QTest::newRow("no probe word") << lines << 5;
    // Where the console header is needed: only in a later piece, only in the
    // first, in several, in letter case the rules leave alone.
    QTest::newRow("probe word at the end") << lines + QStringLiteral("GAttend(1);\n") << 5;
    QTest::newRow("probe word at the start") << QStringLiteral("GEffaceEcran;\n") + lines << 5;
    QTest::newRow("probe words everywhere") << (lines + QStringLiteral("gattend\n")).repeated(4) << 4;
    QTest::newRow("frame and header") << QStringLiteral("GDebut\n") + lines + QStringLiteral("DeplaceCurseur\nGFin\n") << 3;
    QTest::newRow("one long line") << QStringLiteral("GAffiche(x); ").repeated(2000) << 4;
    QTest::newRow("line feeds only") << QString(5000, QLatin1Char('\n')) << 4;
    QTest::newRow("crlf") << QStringLiteral("[si] (x [et] y) GPause;\r\n").repeated(500) + QStringLiteral("GAttend\r\n") << 6;
    QTest::newRow("text starts with a line feed") << QLatin1Char('\n') + lines << 3;
    QTest::newRow("empty") << QString() << 4;
}

void TestPieces::testSameAsWhole()
{
    QFETCH(QString, text);
    QFETCH(int, threads);
    QString whole = text;
    myQuendorakClass::conversion(whole);
    QCOMPARE(convertInPieces(text, threads, 100), whole);
}

QTEST_APPLESS_MAIN(TestPieces)
#include "tst_pieces.moc"
