// A large text streamed: its bytes decoded from pieces cut anywhere (in the
// middle of a character, of a CRLF), then converted, encoded and written
// piece by piece, against the whole text's result.
#include "convert.h"
#include "files.h"
#include "input.h"
#include "linebreaks.h"
#include "reference_chain.h"
#include "stream.h"
#include "textgen.h"

#include <quendorak/quendorak.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray utf8Bom("\xef\xbb\xbf");

// The streamed bytes, collected.
QByteArray streamed(QStringView text, const QByteArray &bom, int threads, qsizetype pieceSize, bool *exact = nullptr)
{
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    QByteArray out;
    const bool ok = convertAndWriteInPieces(text, *utf8, bom, threads, [&](const QByteArray &b) {
        out += b;
        return true;
    }, pieceSize);
    if (exact)
        *exact = ok;
    return out;
}

} // namespace

class TestStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testSameAsWhole_data();
    void testSameAsWhole();
    void testGenerated();
    void testDecodedAsWhole_data();
    void testDecodedAsWhole();
    void testStreamedFile_data();
    void testStreamedFile();
    void testStoppedBySink();
};

void TestStream::testSameAsWhole_data()
{
    QTest::addColumn<QString>("text");

    const QString lines = QStringLiteral("GAffiche(\"[%entier] \u00e9t\u00e9 \U0001F600\", x);\n").repeated(40);
    QString glued;
    for (const quendorak::Rule &r : quendorak::rules)
        glued += (r.kind == quendorak::RuleKind::Keyword ? QStringLiteral("G") : QString()) + reference::latin1(r.word);
    QTest::newRow("no probe word") << lines;
    QTest::newRow("probe word only at the end") << lines + QStringLiteral("GAttend(1);\n");
    QTest::newRow("probe word only at the start") << QStringLiteral("gEFFACEecran;") + lines;
    QTest::newRow("probe word folded") << lines + QStringLiteral("DeplaceCur\u017Feur") + lines;
    QTest::newRow("the header line's own text") << (QStringLiteral("#include <conio.c>\n") + lines).repeated(3);
    QTest::newRow("frame") << QStringLiteral("GDebut\n") + lines + QStringLiteral("GFin\n");
    QTest::newRow("one line") << QStringLiteral("GAffiche(x); [si] (a [et] b) GPause; ").repeated(100);
    QTest::newRow("crlf") << QStringLiteral("[si] (x [et] y) GPause;\r\n").repeated(100);
    QTest::newRow("crlf and a lone line feed") << QStringLiteral("x;\r\n").repeated(100) + QStringLiteral("\n") + QStringLiteral("y;\r\n");
    QTest::newRow("lone carriage returns") << QStringLiteral("GAttend\r[sinon]\r").repeated(100);
    QTest::newRow("no cutting character") << glued.repeated(20);
    QTest::newRow("cutting characters only") << QStringLiteral(" ;\n(").repeated(200);
    QTest::newRow("empty") << QString();
}

// Every piece size down to one character, on one thread and on several,
// with and without a byte-order mark: the bytes of the whole.
void TestStream::testSameAsWhole()
{
    QFETCH(QString, text);
    QString whole = text;
    myQuendorakClass::conversion(whole);
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    for (const QByteArray &bom : {QByteArray(), utf8Bom}) {
        const QByteArray expected = allLineBreaksCrlf(text) ? utf8->encodeCrlf(whole, bom) : utf8->encode(whole, bom);
        for (qsizetype piece : {1, 2, 7, 100, 0}) {
            for (int threads : {1, 3, 8}) {
                bool exact = false;
                const QByteArray out = streamed(text, bom, threads, piece, &exact);
                QVERIFY(exact);
                QVERIFY2(out == expected, qPrintable(QStringLiteral("piece %1, %2 threads").arg(piece).arg(threads)));
            }
        }
    }
}

// Generated texts, dense in vocabulary, fragments, case variants, line
// breaks and non-ASCII units, cut after every possible character: the
// rule chain's result.
void TestStream::testGenerated()
{
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    TextGenerator gen(2718);
    for (int i = 0; i < 300; ++i) {
        const QString text = gen.text(60);
        QString chain = text;
        reference::conversion(chain);
        const QByteArray expected = allLineBreaksCrlf(text) ? utf8->encodeCrlf(chain, {}) : utf8->encode(chain, {});
        for (qsizetype piece : {1, 5}) {
            bool exact = false;
            const QByteArray out = streamed(text, {}, 3, piece, &exact);
            QVERIFY(exact);
            QVERIFY2(out == expected, qPrintable(QStringLiteral("text %1, piece %2").arg(i).arg(piece)));
        }
    }
}

// Bytes read in pieces of every small size: the text and mark decode()
// gives the whole, or, where that fails, no answer of their own.
void TestStream::testDecodedAsWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray wide = "x\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80;\r\n"; // 2-, 3- and 4-byte characters, CRLF
    QTest::newRow("multi-byte characters and CRLF") << wide.repeated(20);
    QTest::newRow("mark") << utf8Bom + wide.repeated(5);
    QTest::newRow("two marks") << utf8Bom + utf8Bom + wide;
    QTest::newRow("mark's first bytes only") << QByteArray("\xef\xbb");
    QTest::newRow("invalid byte") << wide + QByteArray("\xff") + wide;
    QTest::newRow("character cut by the end") << wide + QByteArray("\xf0\x9f\x98");
    QTest::newRow("NUL bytes") << QByteArray("G\0A\0\n\0", 6).repeated(10);
    QTest::newRow("UTF-16 mark") << QByteArray("\xff\xfe") + QByteArray("G\0\n\0", 4).repeated(10);
}

void TestStream::testDecodedAsWhole()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p.txt"));
    writeFile(name, bytes);
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    const Codec::Decoded whole = utf8->decode(bytes);
    for (qsizetype chunk : {1, 2, 3, 5, 4096}) {
        const DecodedFile file = decodeFileInPieces(name, *utf8, 1 << 20, 0, chunk);
        QCOMPARE(file.decoded, whole.error.isEmpty() && !bytes.contains('\0') && !bytes.startsWith("\xff\xfe"));
        if (file.decoded) {
            QCOMPARE(file.text, whole.text);
            QCOMPARE(file.bom, whole.bom);
        }
    }
    // Too large for the limit, or too small to be worth it: read whole.
    QVERIFY(!decodeFileInPieces(name, *utf8, bytes.size() - 1, 0).decoded);
    QVERIFY(!decodeFileInPieces(name, *utf8, 1 << 20, bytes.size() + 1).decoded);
}

// A file read in pieces that end in the middle of multi-byte characters and
// of CRLFs, converted in small pieces: the bytes the whole text gives.
void TestStream::testStreamedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("chunk");

    const QByteArray program = "GDebut\r\n    GAffiche(\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 [%entier]\", 1);\r\n"
                               "    GAttend(100); [si] (x [et] y) GPause;\r\nGFin\r\n";
    QTest::newRow("pieces end inside characters and CRLFs, 3 bytes") << program.repeated(30) << qsizetype(3);
    QTest::newRow("7 bytes") << program.repeated(30) << qsizetype(7);
    QTest::newRow("mark, 2 bytes") << utf8Bom + program.repeated(30) << qsizetype(2);
    QTest::newRow("line feeds, 5 bytes") << QByteArray(program).replace("\r\n", "\n").repeated(30) << qsizetype(5);
}

void TestStream::testStreamedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, chunk);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p.txt"));
    writeFile(name, bytes);
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    const QByteArray whole = convertBytes(bytes, *utf8).output;
    const DecodedFile file = decodeFileInPieces(name, *utf8, 1 << 20, 0, chunk);
    QVERIFY(file.decoded);
    for (qsizetype piece : {1, 9, 64})
        QCOMPARE(streamed(file.text, file.bom, 4, piece), whole);
}

// A sink that refuses bytes stops the conversion: no more is asked of it.
void TestStream::testStoppedBySink()
{
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    const QString text = QStringLiteral("GAffiche(x);\n").repeated(1000);
    int calls = 0;
    const bool ok = convertAndWriteInPieces(text, *utf8, {}, 4, [&](const QByteArray &) { return ++calls < 3; }, 10);
    QVERIFY(!ok);
    QCOMPARE(calls, 3);
}

QTEST_APPLESS_MAIN(TestStream)
#include "tst_stream.moc"
