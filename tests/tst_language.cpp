// The command line in French and in English, as the environment asks.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// Runs the quendorak binary under several language environments and checks that its warning, its
// help and its complaint about an unknown option come out in French or in English. Qt Test calls
// testLanguage once for each row of testLanguage_data, which gives the variables to set and the
// language expected. Each row starts three processes under one shared environment, and the results
// are read from standard output for the help and standard error for the rest.
class TestLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testLanguage_data();
    void testLanguage();
};

// French when LANGUAGE or LANG asks for it (no locale needs to be
// installed), English otherwise; the warnings' codes stay the same.
void TestLanguage::testLanguage_data()
{
    QTest::addColumn<QString>("language"); // LANGUAGE, or empty to leave it unset
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("french");

    // LANG=C alone gives English (see the row below), so this row shows that LANGUAGE wins over
    // LANG.
    QTest::newRow("LANGUAGE=fr") << QStringLiteral("fr") << QStringLiteral("C") << true;
    QTest::newRow("LANG=fr_FR.UTF-8") << QString() << QStringLiteral("fr_FR.UTF-8") << true;
    QTest::newRow("LANG=fr_CA.UTF-8") << QString() << QStringLiteral("fr_CA.UTF-8") << true;
    QTest::newRow("LANG=C") << QString() << QStringLiteral("C") << false;
    QTest::newRow("LANG=en_GB.UTF-8") << QString() << QStringLiteral("en_GB.UTF-8") << false;
    // Both variables name German, which is neither of the two languages, so English is expected.
    QTest::newRow("LANGUAGE=de") << QStringLiteral("de") << QStringLiteral("de_DE.UTF-8") << false;
}

void TestLanguage::testLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QFETCH(bool, french);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Left in place, these inherited variables could outweigh LANG and make a row depend on the
    // settings of whoever runs the test.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    if (!language.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("LANG"), lang);
    const auto run = [&](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENDORAK_BIN), args);
        p.waitForFinished(60000);
        return std::make_pair(p.readAllStandardOutput(), p.readAllStandardError());
    };

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("w.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GDebut\n    GAfficher(\"x\");\nGFin\n");
    // Closing writes out what QFile still buffers, so that the processes started next read the
    // whole text.
    file.close();
    const QByteArray warning = run({file.fileName()}).second;
    const QByteArray help = run({QStringLiteral("--help")}).first;
    const QByteArray usage = run({QStringLiteral("--bogus")}).second;
    // GAfficher follows four spaces on the second line: 2:5, counted from 1. Position and code are
    // checked before the branch because they are the same in both languages.
    QVERIFY2(warning.contains(":2:5: ") && warning.contains("[keyword-suffix]"), warning.constData());
    if (french) {
        QVERIFY2(warning.contains("attention : « GAfficher » devient « printfr »"), warning.constData());
        QVERIFY(warning.endsWith("1 avertissement\n"));
        QVERIFY2(help.startsWith("Utilisation : ") && help.contains("Affiche cette aide."), help.constData());
        QVERIFY2(usage.contains("Option inconnue « bogus »") && usage.contains("Essayez « quendorak --help »"), usage.constData());
    } else {
        QVERIFY2(warning.contains("warning: 'GAfficher' becomes 'printfr'"), warning.constData());
        QVERIFY(warning.endsWith("1 warning\n"));
        QVERIFY2(help.startsWith("Usage: ") && help.contains("Displays this help."), help.constData());
        QVERIFY2(usage.contains("Unknown option 'bogus'"), usage.constData());
    }
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
