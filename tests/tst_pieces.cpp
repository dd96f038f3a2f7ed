// A large text converted in pieces on several threads, against the
// library's conversion of the whole text in one call.
#include "convert.h"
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
    void testDecodedAsWhole_data();
    void testDecodedAsWhole();
    void testEncodedAsWhole_data();
    void testEncodedAsWhole();
    void testWarningsBesideConversion_data();
    void testWarningsBesideConversion();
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
    // Converted and encoded on the same threads: the bytes of the whole.
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    const QByteArray bom("\xef\xbb\xbf");
    QCOMPARE(convertAndEncodeInPieces(text, *utf8, bom, true, threads, 100), utf8->encodeCrlf(whole, bom));
    QCOMPARE(convertAndEncodeInPieces(text, *utf8, QByteArray(), false, threads, 100), utf8->encode(whole, QByteArray()));
}

// Bytes decoded in pieces: the same text, mark and error as decoded whole.
void TestPieces::testDecodedAsWhole_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray lines = QByteArray("GAffiche(\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80\");\n").repeated(300);
    const QByteArray bom("\xef\xbb\xbf");
    QTest::newRow("utf-8") << QStringLiteral("utf-8") << lines;
    QTest::newRow("utf-8, mark") << QStringLiteral("utf-8") << bom + lines;
    QTest::newRow("utf-8, mark's bytes after a line feed") << QStringLiteral("utf-8") << lines + bom + lines;
    QTest::newRow("utf-8, mark's bytes start every line") << QStringLiteral("utf-8") << (bom + QByteArray("GPause;\n")).repeated(500);
    QTest::newRow("utf-8, invalid late") << QStringLiteral("utf-8") << lines + QByteArray("x\xff\n") + lines;
    QTest::newRow("utf-8, cut sequence at the end") << QStringLiteral("utf-8") << lines + QByteArray("\xc3");
    QTest::newRow("windows-1252, whole") << QStringLiteral("windows-1252") << lines;
    QTest::newRow("utf-16, whole") << QStringLiteral("utf-16") << QByteArray("\xff\xfe") + QByteArray("G\0\n\0", 4).repeated(3000);
    // As UTF-8, a UTF-16 or UTF-32 mark makes the text that form: cut after
    // a 0x0A byte, UTF-16BE pieces would each decode, wrongly, as UTF-8.
    QTest::newRow("utf-8, UTF-16BE mark") << QStringLiteral("utf-8") << QByteArray("\xfe\xff") + QByteArray("\0G\0\n", 4).repeated(3000);
    QTest::newRow("utf-8, UTF-32LE mark") << QStringLiteral("utf-8") << QByteArray("\xff\xfe\0\0", 4) + QByteArray("G\0\0\0\n\0\0\0", 8).repeated(3000);
}

void TestPieces::testDecodedAsWhole()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    QVERIFY(codec);
    const Codec::Decoded whole = codec->decode(bytes);
    for (int threads : {2, 5}) {
        const Codec::Decoded pieces = decodeInPieces(*codec, bytes, threads, 100);
        QCOMPARE(pieces.text, whole.text);
        QCOMPARE(pieces.error, whole.error);
        QCOMPARE(pieces.bom, whole.bom);
    }
}

// Text converted and encoded in pieces: the same bytes as the whole text
// converted and encoded, mark first; encodings that cannot be cut are
// encoded whole.
void TestPieces::testEncodedAsWhole_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("text");

    const QString lines = QStringLiteral("printf(\"\u00e9t\u00e9 \U0001F600\");\n").repeated(300);
    const QString mixed = QStringLiteral("x;\r\n\ny;\n\r\n").repeated(500);
    QTest::newRow("utf-8") << QStringLiteral("utf-8") << QByteArray() << false << lines;
    QTest::newRow("utf-8, mark") << QStringLiteral("utf-8") << QByteArray("\xef\xbb\xbf") << false << lines;
    QTest::newRow("utf-8, crlf") << QStringLiteral("utf-8") << QByteArray() << true << mixed;
    QTest::newRow("utf-8, empty lines") << QStringLiteral("utf-8") << QByteArray() << true << QString(3000, QLatin1Char('\n'));
    QTest::newRow("windows-1252, whole") << QStringLiteral("windows-1252") << QByteArray() << true << mixed;
    QTest::newRow("utf-16, whole") << QStringLiteral("utf-16") << QByteArray("\xfe\xff") << true << lines;
    QTest::newRow("utf-8, UTF-16BE mark") << QStringLiteral("utf-8") << QByteArray("\xfe\xff") << true << lines;
}

void TestPieces::testEncodedAsWhole()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bom);
    QFETCH(bool, crlf);
    QFETCH(QString, text);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    QVERIFY(codec);
    QString converted = text;
    myQuendorakClass::conversion(converted);
    const QByteArray whole = crlf ? codec->encodeCrlf(converted, bom) : codec->encode(converted, bom);
    for (int threads : {2, 7})
        QCOMPARE(convertAndEncodeInPieces(text, *codec, bom, crlf, threads, 100), whole);
}

// The warnings are looked for on the text as read, and leave the output
// as it is without them; a large text's are looked for on a thread of their
// own while it converts in place.
void TestPieces::testWarningsBesideConversion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Misspellings too, so that the warnings take longer than the conversion.
    const QByteArray program = "GDebut\n    GAfficher(\"GFin\");\n    GRevenirLigne;\n    palette[couleur] = 1;\n"
                               "    GAfiche GTantque [sino] [Si] GEntie\nGFin\n";
    QTest::newRow("small") << program;
    QTest::newRow("large, warnings on their own thread") << program.repeated(1024 * 1024 / program.size() + 1);
}

void TestPieces::testWarningsBesideConversion()
{
    QFETCH(QByteArray, bytes);
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    const WarningRequest request {QStringLiteral("p.txt"), {}, 1000};
    Converted with = convertBytes(bytes, *utf8, &request, 4);
    const Converted without = convertBytes(bytes, *utf8, nullptr, 4);
    QVERIFY(with.error.isEmpty());
    QCOMPARE(with.output, without.output);
    QString whole = QString::fromUtf8(bytes);
    myQuendorakClass::conversion(whole);
    QCOMPARE(with.output, whole.toUtf8());

    const Warnings expected = collectWarnings(QString::fromUtf8(bytes), request);
    QVERIFY(expected.total > 0);
    const Warnings &found = with.warnings();
    QCOMPARE(found.total, expected.total);
    QCOMPARE(found.shown, expected.shown);
}

QTEST_APPLESS_MAIN(TestPieces)
#include "tst_pieces.moc"
