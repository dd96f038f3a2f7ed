// Writing CRLF inside the encoder gives the same bytes as widening the text
// first, in every kind of encoding the command line writes.
#include "codec.h"
#include "linebreaks.h"

#include <QTest>

class TestEncoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCrlfInEncoder_data();
    void testCrlfInEncoder();
};

void TestEncoding::testCrlfInEncoder_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bom");
    for (const char *name : {"utf-8", "windows-1252", "iso-8859-15", "cp850", "utf-16le", "utf-16be", "utf-32le", "utf-32be"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray();
    QTest::newRow("utf-16-mark") << QStringLiteral("utf-16") << QByteArray("\xFE\xFF");
    QTest::newRow("utf-8-mark") << QStringLiteral("utf-8") << QByteArray("\xEF\xBB\xBF");
}

void TestEncoding::testCrlfInEncoder()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bom);
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    QVERIFY(codec);
    for (const QString &text : {QStringLiteral("\n"), QStringLiteral("a\r\nb\nc\r\n\n"), QStringLiteral("\u00e9t\u00e9\nfin"),
                                QStringLiteral("#include <conio.c>\nint x;\r\n\r\n"), QString()}) {
        QCOMPARE(codec->encodeCrlf(text, bom), codec->encode(withCrlf(text), bom));
    }
}

QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
