// Cascades found from the table itself: every place where an earlier rule's
// replacement can make, alone or with its neighbours, a later rule's pattern
// (as "[%GDouble]" becomes "[%double]", then "%lf"). Each is a row, built
// in the three contexts the engine treats apart (alone, inside a word, and
// in a long line), and must give what the plain chain gives.
#include "reference_chain.h"

#include <quendorak/quendorak.h>

#include <QTest>

namespace {

QString pattern(const quendorak::Rule &r)
{
    return (r.kind == quendorak::RuleKind::Keyword ? QStringLiteral("G") : QString()) + reference::latin1(r.word);
}

} // namespace

class TestCascades : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCascade_data();
    void testCascade();
};

void TestCascades::testCascade_data()
{
    QTest::addColumn<QString>("text");
    int rows = 0;
    const auto &rules = quendorak::rules;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const QString made = reference::latin1(rules[i].replacement);
        const QString written = pattern(rules[i]);
        for (std::size_t j = i + 1; j < rules.size(); ++j) {
            const QString later = pattern(rules[j]);
            QStringList texts;
            // The replacement inside the later pattern: A + R + B.
            for (qsizetype at = later.indexOf(made); !made.isEmpty() && at >= 0; at = later.indexOf(made, at + 1))
                texts << later.left(at) + written + later.mid(at + made.size());
            // The replacement's end begins the later pattern, or its start
            // ends it.
            for (qsizetype t = 1; t < qMin(made.size(), later.size()); ++t) {
                if (made.endsWith(later.left(t)))
                    texts << written + later.mid(t);
                if (made.startsWith(later.right(t)))
                    texts << later.left(later.size() - t) + written;
            }
            for (const QString &text : texts) {
                const QString name = QStringLiteral("%1>%2:%3").arg(i + 1).arg(j + 1).arg(text);
                QTest::newRow(qPrintable(name + QStringLiteral(" alone"))) << text;
                QTest::newRow(qPrintable(name + QStringLiteral(" in a word"))) << QStringLiteral("xy") + text + QStringLiteral("GFin");
                QTest::newRow(qPrintable(name + QStringLiteral(" in a long line")))
                    << QString(QStringLiteral("a(")).repeated(5000) + text + QStringLiteral(" [si]") + QString(QStringLiteral(");")).repeated(5000);
                ++rows;
            }
        }
    }
    // The table must keep finding the case everyone knows.
    QVERIFY(rows > 0);
}

void TestCascades::testCascade()
{
    QFETCH(QString, text);
    QString library = text, chain = text;
    myQuendorakClass::conversion(library);
    reference::conversion(chain);
    QCOMPARE(library, chain);
}

QTEST_GUILESS_MAIN(TestCascades)
#include "tst_cascades.moc"
