// The table of the file handles the diagnostics follow, against a std::map:
// names set and taken at random, so that the table grows, its probes wrap
// around and names move back when one before them is taken.
#include "watches.h"

#include <QString>
#include <QTest>

#include <map>
#include <random>
#include <vector>

using namespace quendorak;

class TestWatches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsMap()
    {
        QString text;
        std::vector<std::pair<qsizetype, qsizetype>> names;
        for (int i = 0; i < 300; ++i) {
            const QString name = QStringLiteral("h%1").arg(i);
            names.push_back({text.size(), name.size()});
            text += name + QLatin1Char(' ');
        }
        std::mt19937 rng(23);
        for (int round = 0; round < 50; ++round) {
            Watches watches(text);
            std::map<QString, qsizetype> expected;
            for (int op = 0; op < 4000; ++op) {
                const auto [at, length] = names[rng() % names.size()];
                const QStringView name(text.data() + at, length);
                if (rng() % 2) {
                    const qsizetype mode = qsizetype(rng() % 1000);
                    watches.set(at, length, mode);
                    expected[name.toString()] = mode;
                } else {
                    qsizetype mode = -1;
                    const bool taken = watches.take(name, &mode);
                    const auto it = expected.find(name.toString());
                    QCOMPARE(taken, it != expected.end());
                    if (taken) {
                        QCOMPARE(mode, it->second);
                        expected.erase(it);
                    }
                }
                QCOMPARE(watches.empty(), expected.empty());
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestWatches)
#include "tst_watches.moc"
