// The search primitives in each vector form this CPU has, against plain
// references: std::basic_string_view::find and Qt's case-insensitive indexOf.
#include "search.h"

#include <QString>
#include <QTest>

#include <random>
#include <string>

using quendorak::Vectors;

Q_DECLARE_METATYPE(Vectors)

class TestSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFindExact_data();
    void testFindExact();
    void testContainsFolded_data() { testFindExact_data(); }
    void testContainsFolded();
};

void TestSearch::testFindExact_data()
{
    QTest::addColumn<Vectors>("vectors");
    QTest::newRow("plain") << Vectors::None;
    if (quendorak::bestVectors() != Vectors::None)
        QTest::newRow("sse2") << Vectors::Sse2;
    if (quendorak::bestVectors() == Vectors::Avx2)
        QTest::newRow("avx2") << Vectors::Avx2;
}

template<typename Char>
static void checkFind(Vectors vectors, unsigned seed)
{
    const auto find = quendorak::exactSearch<Char>(vectors);
    std::mt19937 rng(seed);
    const Char alphabet[] = {Char('G'), Char('a'), Char('['), Char(']'), Char('\n'), Char(0xE9),
                             Char(sizeof(Char) > 1 ? 0x147 : 'x'), Char(sizeof(Char) > 1 ? 0xFF47 : 'y')};
    auto pick = [&] { return alphabet[rng() % (sizeof alphabet / sizeof *alphabet)]; };
    for (int round = 0; round < 20000; ++round) {
        std::basic_string<Char> text(rng() % 300, Char());
        for (Char &c : text)
            c = pick();
        std::basic_string<Char> pattern(1 + rng() % 6, Char());
        for (Char &c : pattern)
            c = pick();
        if (rng() % 2 && text.size() > 40) // a pattern that surely occurs, also near the end
            pattern = text.substr(rng() % (text.size() - 20), 1 + rng() % 20);
        const std::basic_string_view<Char> t(text), p(pattern);
        for (std::size_t from = rng() % 4; from <= text.size() + 1;) {
            const std::size_t expected = from <= text.size() ? t.find(p, from) : t.npos;
            const std::size_t got = find(t, p, from);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("round %1: found %2, expected %3").arg(round).arg(qint64(got)).arg(qint64(expected))));
            if (got == t.npos)
                break;
            from = got + 1;
        }
    }
}

void TestSearch::testFindExact()
{
    QFETCH(Vectors, vectors);
    checkFind<char>(vectors, 11);
    checkFind<char16_t>(vectors, 12);
}

void TestSearch::testContainsFolded()
{
    QFETCH(Vectors, vectors);
    // The probe words, and words whose first or last letter a non-ASCII
    // character also folds onto, which take the unfiltered path.
    const char *words[] = {"GCouleurTexte", "GEffaceEcran", "DeplaceCurseur", "GAttend", "sk", "kiosks", "Gs"};
    const QString pieces[] = {QStringLiteral("G"), QStringLiteral("g"), QStringLiteral("couleur"), QStringLiteral("TEXTE"),
                              QStringLiteral("Effac"), QStringLiteral("eEcran"), QStringLiteral("Deplace"),
                              QStringLiteral("CurSeur"), QStringLiteral("Cur\u017Feur"), QStringLiteral("attend"),
                              QStringLiteral("\u212Aio"), QStringLiteral("\u017F"), QStringLiteral("k"), QStringLiteral("s"),
                              QStringLiteral("x"), QStringLiteral("\u00C9"), QStringLiteral("\n")};
    std::mt19937 rng(13);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int n = int(rng() % 40); n > 0; --n)
            text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
        const std::u16string_view view(reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size()));
        for (const char *word : words) {
            const bool expected = text.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive) >= 0;
            if (quendorak::containsFolded(view, word, vectors) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" in \"%2\"").arg(QLatin1String(word), text)));
        }
    }
}

QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
