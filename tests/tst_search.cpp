// The search primitives in each vector form this CPU has, against plain
// references: std::basic_string_view::find and Qt's case-insensitive indexOf.
#include "foldedsearch.h"
#include "search.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

using quendorak::Vectors;

// QFETCH and addColumn carry a Vectors value through the data table inside a QVariant, which needs
// the type declared to Qt's metatype system.
Q_DECLARE_METATYPE(Vectors)

class TestSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFindExact_data();
    void testFindExact();
    // Borrows the exact search's rows, so both primitives are tested in the same vector forms.
    void testContainsAnyFolded_data() { testFindExact_data(); }
    void testContainsAnyFolded();
};

// A row is added only for a form the CPU can run, since calling another could execute instructions
// it lacks. A CPU whose best is Avx2 gets all three rows, one whose best is Sse2 gets the first
// two.
void TestSearch::testFindExact_data()
{
    QTest::addColumn<Vectors>("vectors");
    QTest::newRow("plain") << Vectors::None;
    if (quendorak::bestVectors() != Vectors::None)
        QTest::newRow("sse2") << Vectors::Sse2;
    if (quendorak::bestVectors() == Vectors::Avx2)
        QTest::newRow("avx2") << Vectors::Avx2;
}

// Walks through the occurrences of a random pattern in a random text, asking find and the standard
// library for the next one from the same offset. The seed is fixed, so a failing round comes back
// on the next run.
static void checkFind(Vectors vectors, unsigned seed)
{
    const auto find = quendorak::exactSearch(vectors);
    std::mt19937 rng(seed);
    // 0x147 and 0xFF47 have the same low byte as 'G' (0x47), so a search that compared bytes or
    // narrowed its characters would report false matches. With eight characters only, short
    // patterns also turn up often by chance.
    const char16_t alphabet[] = {u'G', u'a', u'[', u']', u'\n', char16_t(0xE9), char16_t(0x147), char16_t(0xFF47)};
    auto pick = [&] { return alphabet[rng() % (sizeof alphabet / sizeof *alphabet)]; };
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 299, so empty texts and texts shorter than one vector are drawn
        // too.
        std::u16string text(rng() % 300, char16_t());
        for (char16_t &c : text)
            c = pick();
        std::u16string pattern(1 + rng() % 6, char16_t());
        for (char16_t &c : pattern)
            c = pick();
        // The cut always fits: with 41 characters it starts at 20 at the latest and takes at most
        // 20, so it ends before the last character.
        if (rng() % 2 && text.size() > 40) // a pattern that surely occurs, also near the end
            pattern = text.substr(rng() % (text.size() - 20), 1 + rng() % 20);
        const std::u16string_view t(text), p(pattern);
        // An offset past the end must give npos as well. It comes from the random start on very
        // short texts, such as an empty text searched from 1.
        for (std::size_t from = rng() % 4; from <= text.size() + 1;) {
            const std::size_t expected = from <= text.size() ? t.find(p, from) : t.npos;
            const std::size_t got = find(t, p, from);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("round %1: found %2, expected %3").arg(round).arg(qint64(got)).arg(qint64(expected))));
            if (got == t.npos)
                break;
            // One step on, not the pattern's length, so overlapping occurrences are compared too:
            // "aa" in "aaa" is found at 0, then at 1.
            from = got + 1;
        }
    }
}

void TestSearch::testFindExact()
{
    QFETCH(Vectors, vectors);
    checkFind(vectors, 12);
}

void TestSearch::testContainsAnyFolded()
{
    QFETCH(Vectors, vectors);
    // The probe words, and words shorter than three or with a letter among
    // their first three that a non-ASCII character also folds onto, which
    // take the unfiltered path; each alone, the probe's four together, and
    // all of them together.
    using Words = std::array<std::string_view, 4>;
    const Words probe = {"GCouleurTexte", "GEffaceEcran", "DeplaceCurseur", "GAttend"};
    const std::array<std::string_view, 4> unfiltered = {"sk", "kiosks", "Gs", "ask"};
    const quendorak::FoldedWords<4> together(probe);
    const quendorak::FoldedWords<8> all({probe[0], probe[1], probe[2], probe[3], unfiltered[0], unfiltered[1], unfiltered[2], unfiltered[3]});
    // An empty word occurs in any text, so this set must match in each round, even when the text
    // drawn is empty.
    const quendorak::FoldedWords<2> withEmpty({"GAttend", ""});
    std::vector<std::string_view> words(probe.begin(), probe.end());
    words.insert(words.end(), unfiltered.begin(), unfiltered.end());

    const QString pieces[] = {QStringLiteral("G"), QStringLiteral("g"), QStringLiteral("couleur"), QStringLiteral("TEXTE"),
                              QStringLiteral("Effac"), QStringLiteral("eEcran"), QStringLiteral("Deplace"),
                              QStringLiteral("CurSeur"), QStringLiteral("Cur\u017Feur"), QStringLiteral("attend"),
                              QStringLiteral("\u212Aio"), QStringLiteral("\u017F"), QStringLiteral("A\u017F"), QStringLiteral("k"), QStringLiteral("s"),
                              QStringLiteral("x"), QStringLiteral("\u00C9"), QStringLiteral("\n"), QStringLiteral("{"),
                              QStringLiteral("           ")};
    std::mt19937 rng(13);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int n = int(rng() % 40); n > 0; --n)
            text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
        // The view borrows the buffer of text, which must stay unchanged until the end of the
        // round.
        const std::u16string_view view(reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size()));
        auto holds = [&](std::string_view w) {
            return text.indexOf(QLatin1String(w.data(), int(w.size())), 0, Qt::CaseInsensitive) >= 0;
        };
        bool any = false;
        for (std::string_view word : words) {
            const bool expected = holds(word);
            if (quendorak::containsAnyFolded(view, quendorak::FoldedWords<1>({word}), vectors) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" in \"%2\"").arg(QLatin1String(word.data(), int(word.size())), text)));
            any = any || expected;
        }
        // Only the probe's four count here: a text holding just "ask" makes any true, yet the set
        // of four must not match it.
        const bool anyProbe = std::any_of(probe.begin(), probe.end(), holds);
        if (quendorak::containsAnyFolded(view, together, vectors) != anyProbe)
            QFAIL(qPrintable(QStringLiteral("the probe words in \"%1\"").arg(text)));
        QCOMPARE(quendorak::containsAnyFolded(view, all, vectors), any);
        QVERIFY(quendorak::containsAnyFolded(view, withEmpty, vectors));
    }
}

// No application object is created; nothing in these tests needs an event loop.
QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
