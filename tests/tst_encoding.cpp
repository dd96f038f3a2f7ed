// Writing CRLF inside the encoder gives the same bytes as widening the text
// first, in every kind of encoding the command line writes; and whatever an
// encoding decodes, it gives back byte for byte, or it refuses the bytes.
#include "codec.h"
#include "linebreaks.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#elif QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include <QStringConverter>
#endif

namespace {

// Every encoding Qt offers here (where it cannot list them: the families it
// has, each by a usual name), once each.
QStringList offeredEncodings()
{
    // Filled by one of three branches, chosen by the Qt version at compile time. The names are
    // candidates: testEveryEncodingGivesBack_data drops those for which Codec::forName gives
    // nothing.
    QStringList names;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // One codec can be listed under several aliases. Keying on the name the codec gives itself
    // keeps one entry per codec, so the slow round trip is not repeated for each alias.
    QSet<QByteArray> seen;
    for (const QByteArray &name : QTextCodec::availableCodecs()) {
        const QByteArray canonical = QTextCodec::codecForName(name)->name();
        if (!seen.contains(canonical)) {
            seen.insert(canonical);
            names << QString::fromLatin1(canonical);
        }
    }
#elif QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    names = QStringConverter::availableCodecs();
#else
    // A name this Qt build does not know does no harm here, as it gets no row later.
    for (const char *name : {"utf-8", "utf-16", "utf-16le", "utf-16be", "utf-32", "utf-32le", "utf-32be", "utf-7", "cesu-8",
                             "scsu", "bocu-1", "imap-mailbox-name", "windows-874", "windows-1250", "windows-1251",
                             "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257",
                             "windows-1258", "iso-8859-1", "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5",
                             "iso-8859-6", "iso-8859-7", "iso-8859-8", "iso-8859-9", "iso-8859-10", "iso-8859-13",
                             "iso-8859-14", "iso-8859-15", "iso-8859-16", "koi8-r", "koi8-u", "cp437", "cp737", "cp775",
                             "cp850", "cp852", "cp855", "cp857", "cp858", "cp860", "cp861", "cp862", "cp863", "cp864",
                             "cp865", "cp866", "cp869", "macintosh", "x-mac-cyrillic", "x-mac-greek", "tis-620",
                             "ibm-037", "ibm-1047", "ibm-930", "ibm-939", "ibm-1364", "shift_jis", "cp932", "euc-jp",
                             "iso-2022-jp", "iso-2022-jp-2", "iso-2022-kr", "iso-2022-cn", "gbk", "gb2312", "gb18030",
                             "hz-gb-2312", "big5", "big5-hkscs", "euc-kr", "cp949", "euc-tw", "ibm-1383", "lmbcs-1"})
        names << QString::fromLatin1(name);
#endif
    return names;
}

} // namespace

// Checks the codec from both ends: text to bytes with CRLF line breaks, and bytes to text and
// back. Each test function makes its own Codec by name for the row it runs. The round trips hand
// decoded.bom back to encode, because the byte-order mark is not part of the decoded text and
// would otherwise be lost.
class TestEncoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCrlfInEncoder_data();
    void testCrlfInEncoder();
    void testEveryEncodingGivesBack_data();
    void testEveryEncodingGivesBack();
    void testGivenBackOrRefused_data();
    void testGivenBackOrRefused();
};

void TestEncoding::testCrlfInEncoder_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bom");
    for (const char *name : {"utf-8", "windows-1252", "iso-8859-15", "cp850", "utf-16le", "utf-16be", "utf-32le", "utf-32be"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray();
    QTest::newRow("utf-16-mark") << QStringLiteral("utf-16") << QByteArray("\xFE\xFF");
    QTest::newRow("utf-8-mark") << QStringLiteral("utf-8") << QByteArray("\xEF\xBB\xBF");
    // The mark need not belong to the named encoding: a file read as utf-8 may carry a UTF-16 or
    // UTF-32 mark, and its line breaks must then come out the same both ways too.
    QTest::newRow("utf-8-utf-16le-mark") << QStringLiteral("utf-8") << QByteArray("\xFF\xFE");
    // The length is given because the mark starts with NUL bytes; without it the array would end
    // at the first one and be empty.
    QTest::newRow("utf-8-utf-32be-mark") << QStringLiteral("utf-8") << QByteArray("\0\0\xFE\xFF", 4);
}

void TestEncoding::testCrlfInEncoder()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bom);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    QVERIFY(codec);
    // The second text mixes CRLF and lone LF, so both ways must agree on an LF that already has
    // its CR. The null string covers output with no text at all, with or without a mark.
    for (const QString &text : {QStringLiteral("\n"), QStringLiteral("a\r\nb\nc\r\n\n"), QStringLiteral("\u00e9t\u00e9\nfin"),
                                QStringLiteral("#include <conio.c>\nint x;\r\n\r\n"), QString()}) {
        // The right-hand side is the reference: the text is widened first and then encoded
        // plainly.
        QCOMPARE(codec->encodeCrlf(text, bom), codec->encode(withCrlf(text), bom));
    }
}

// Every byte alone and a few thousand short sequences: what decodes comes
// back as the same bytes.
void TestEncoding::testEveryEncodingGivesBack_data()
{
    QTest::addColumn<QString>("encoding");
    // Filtering here is what lets the test itself insist on getting a codec.
    for (const QString &name : offeredEncodings())
        if (Codec::forName(name))
            QTest::newRow(name.toLatin1().constData()) << name;
}

void TestEncoding::testEveryEncodingGivesBack()
{
    QFETCH(QString, encoding);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    QVERIFY(codec);
    QList<QByteArray> samples;
    for (int b = 0; b < 256; ++b)
        samples << QByteArray(1, char(b));
    // Seeded from the encoding's name and not from the clock, so running a failed row again meets
    // the same samples.
    QRandomGenerator random(qHash(encoding));
    for (int i = 0; i < 1500; ++i) {
        // Lengths go round 2, 3 and 4, which gives 500 sequences of each. The bytes are left
        // uninitialized because the loop below sets them all.
        QByteArray bytes(2 + i % 3, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // Setting the top bit turns 0x41 into 0xC1 and leaves a byte from 0x80 up as it was.
        bytes[0] = char(0x80 | bytes[0]); // where multi-byte sequences start
        samples << bytes;
    }
    // Fixed cases that random bytes would hardly hit: pairs cp932 cannot give back, a UTF-7 shift
    // sequence and a plain line of source.
    samples << QByteArray("\xed\x40 \x87\x90 \xfa\x4a\n") << QByteArray("+AGE-") << QByteArray("GEntier x;\n");
    for (const QByteArray &bytes : samples) {
        const Codec::Decoded decoded = codec->decode(bytes);
        // A refusal passes here, so this loop alone would accept a codec that refuses everything;
        // testGivenBackOrRefused pins down which bytes must be accepted. Comparing as hex keeps a
        // failure readable.
        if (decoded.error.isEmpty())
            QCOMPARE(codec->encode(decoded.text, decoded.bom).toHex(' '), bytes.toHex(' '));
    }
}

void TestEncoding::testGivenBackOrRefused_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // what it decodes to, when it is not refused
    QTest::addColumn<QString>("error"); // the start of the refusal

    // An empty error column means the bytes must decode to the text column and encode back
    // unchanged.
    const QString accepted;
    // Some cp932 characters have more than one byte form, and the encoder can write just one of
    // them. The refusal names the first place where the bytes would differ.
    QTest::newRow("cp932-several-forms") << QStringLiteral("cp932") << QByteArray("\xed\x40 \x87\x90 \xfa\x4a\n") << QString()
                                         << QStringLiteral("cp932 would not give back the same bytes at line 1, column 1");
    QTest::newRow("cp932-second-line") << QStringLiteral("cp932") << QByteArray("x\n \x87\x90") << QString()
                                       << QStringLiteral("cp932 would not give back the same bytes at line 2, column 2");
    QTest::newRow("cp932-exact") << QStringLiteral("cp932") << QByteArray("GEntier \x82\xa0;\n") << QStringLiteral("GEntier \u3042;\n") << accepted;
    QTest::newRow("utf-7") << QStringLiteral("utf-7") << QByteArray("+AGE-") << QString()
                           << QStringLiteral("utf-7 keeps a state between characters");
    // These bytes are plain ASCII and are still refused: the encoding is turned down as such,
    // whatever the content.
    QTest::newRow("iso-2022-jp") << QStringLiteral("iso-2022-jp") << QByteArray("GEntier x;") << QString()
                                 << QStringLiteral("iso-2022-jp keeps a state between characters");
    QTest::newRow("utf-16le-mark") << QStringLiteral("utf-8") << QByteArray("\xff\xfeG\0\n\0", 6) << QStringLiteral("G\n") << accepted;
    QTest::newRow("utf-16be-mark") << QStringLiteral("utf-8") << QByteArray("\xfe\xff\0G\0\xe9", 6) << QStringLiteral("G\u00e9") << accepted;
    // This mark begins with the same two bytes as the UTF-16LE one. Taken for that shorter mark,
    // the rest would read as NUL, G, NUL instead of G.
    QTest::newRow("utf-32le-mark") << QStringLiteral("utf-8") << QByteArray("\xff\xfe\0\0G\0\0\0", 8) << QStringLiteral("G") << accepted;
    QTest::newRow("utf-32be-mark") << QStringLiteral("utf-8") << QByteArray("\0\0\xfe\xff\0\0\0G", 8) << QStringLiteral("G") << accepted;
    // After the mark and G, one byte is left over, half a UTF-16 unit, so the error points at
    // column 2.
    QTest::newRow("utf-16-mark-odd-bytes") << QStringLiteral("utf-8") << QByteArray("\xff\xfeG\0\n", 5) << QString()
                                           << QStringLiteral("not valid UTF-16 at line 1, column 2");
    // NUL is valid in UTF-8, so these bytes would decode without an error; the regular NULs
    // between the letters are what gives them away.
    QTest::newRow("utf-16le-no-mark") << QStringLiteral("utf-8") << QByteArray("G\0P\0a\0u\0s\0e\0", 12) << QString()
                                      << QStringLiteral("this looks like UTF-16LE without a byte-order mark (NUL bytes between the letters); give --encoding utf-16le");
    QTest::newRow("utf-16be-no-mark") << QStringLiteral("utf-8") << QByteArray("\0G\0P", 4) << QString()
                                      << QStringLiteral("this looks like UTF-16BE without");
    QTest::newRow("utf-32le-no-mark") << QStringLiteral("utf-8") << QByteArray("G\0\0\0P\0\0\0", 8) << QString()
                                      << QStringLiteral("this looks like UTF-32LE without");
    // In UTF-8, 0xE9 must be followed by continuation bytes, and NUL is not one. The message then
    // carries both the position and the guess at the encoding.
    QTest::newRow("utf-16le-no-mark-invalid-utf-8") << QStringLiteral("utf-8") << QByteArray("\xe9\0t\0\xe9\0", 6) << QString()
                                                    << QStringLiteral("not valid UTF-8 at line 1, column 1; it looks like UTF-16LE: try --encoding utf-16le");
    QTest::newRow("latin-invalid-utf-8") << QStringLiteral("utf-8") << QByteArray("\xe9t\xe9") << QString()
                                         << QStringLiteral("not valid UTF-8 at line 1, column 1; try --encoding windows-1252");
    // A single stray NUL must not set off the UTF-16 guess. The explicit length of 12 is 10
    // characters, the NUL and the LF.
    QTest::newRow("a-nul-in-utf-8") << QStringLiteral("utf-8") << QByteArray("GEntier x;\0\n", 12) << QString::fromUtf8("GEntier x;\0\n", 12) << accepted;
    // Windows-1252 assigns no character to the first five bytes. Each is expected to become the
    // code point of the same value, 0x81 giving U+0081, so that it can be written back.
    QTest::newRow("windows-1252-every-byte") << QStringLiteral("windows-1252") << QByteArray("\x81\x8d\x8f\x90\x9d\xff") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d\u00ff") << accepted;
}

void TestEncoding::testGivenBackOrRefused()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    // Which encodings exist depends on the Qt build, so a missing one skips the row instead of
    // failing it.
    if (!codec)
        QSKIP("this Qt has no such encoding");
    const Codec::Decoded decoded = codec->decode(bytes);
    if (!error.isEmpty()) {
        // A prefix is enough, since several rows give just the start of the message.
        QVERIFY2(decoded.error.startsWith(error), qPrintable(decoded.error));
        // A refusal must not leave partly decoded text behind.
        QVERIFY(decoded.text.isEmpty());
        // These two refusals concern the encoding itself, so the message must also list encodings
        // that are exact.
        if (decoded.error.contains(QLatin1String("give back")) || decoded.error.contains(QLatin1String("a state")))
            QVERIFY2(decoded.error.contains(QLatin1String("exact encodings: utf-8, utf-16")), qPrintable(decoded.error));
        return;
    }
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.text, text);
    QCOMPARE(codec->encode(decoded.text, decoded.bom), bytes);
}

QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
