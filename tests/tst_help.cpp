// Each command's --help: its usage line names the command as it is typed
// (never the path of the program that answers it), and the main help names
// every other command, in English and in French.
#include "process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Starts the quendorak program as a child process and compares what it prints with fixed text.
// Help requests go through help(), which appends --help and sets the language through speaking();
// commands() supplies the names that both help tests walk through. The mistyped-command test calls
// runQuendorak() itself, because it needs standard error, a working folder and a failing exit
// status.
class TestHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testUsageLine_data();
    void testUsageLine();
    void testMainHelpNamesCommands_data();
    void testMainHelpNamesCommands();
    void testMistypedCommand_data();
    void testMistypedCommand();
};

namespace {

// LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the surrounding
// shell would override the language set here.
QProcessEnvironment speaking(const QString &language)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("LANG"), language == QLatin1String("fr") ? QStringLiteral("fr_FR.UTF-8") : QStringLiteral("C"));
    return env;
}

QByteArray help(const QStringList &arguments, const QString &language)
{
    const Run r = runQuendorak(arguments + QStringList {QStringLiteral("--help")}, {}, {}, speaking(language));
    // A failing run gives an empty text, which then fails the callers' startsWith() and contains()
    // checks.
    return r.code == 0 ? r.out : QByteArray();
}

// The list follows the build: without QUENDORAK_HAVE_SERVE, serve is left out and no row asks for
// its help.
const QStringList commands()
{
    QStringList c {QStringLiteral("run"), QStringLiteral("build"), QStringLiteral("trace"), QStringLiteral("test"),
                   QStringLiteral("flowchart")};
#ifdef QUENDORAK_HAVE_SERVE
    c << QStringLiteral("serve");
#endif
    return c;
}

} // namespace

void TestHelp::testUsageLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("conversion") << QString();
    for (const QString &c : commands())
        QTest::newRow(qPrintable(c)) << c;
}

void TestHelp::testUsageLine()
{
    QFETCH(QString, command);
    const QByteArray text = help(command.isEmpty() ? QStringList() : QStringList {command}, QStringLiteral("en"));
    const QByteArray usage = text.left(text.indexOf('\n'));
    const QByteArray typed = command.isEmpty() ? QByteArray("quendorak") : "quendorak " + command.toUtf8();
    // The space closes the name: "Usage: quendorak run " does not match a line that starts with
    // "Usage: quendorak runner".
    QVERIFY2(usage.startsWith("Usage: " + typed + ' '), text.constData());
}

void TestHelp::testMainHelpNamesCommands_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("fr") << QStringLiteral("fr");
}

void TestHelp::testMainHelpNamesCommands()
{
    QFETCH(QString, language);
    const QByteArray text = help({}, language);
    for (const QString &c : commands())
        QVERIFY2(text.contains("quendorak " + c.toUtf8() + ' '), qPrintable(c + QLatin1Char('\n') + QString::fromUtf8(text)));
    // Command names are the same in both languages, so the loop would also pass on English help;
    // this phrase shows that the French text was used.
    if (language == QLatin1String("fr"))
        QVERIFY2(text.contains("Les autres commandes"), text.constData());
}

// A first word that is no command and names no file is said to be neither,
// not taken for the first of several inputs; a file of that name is one.
void TestHelp::testMistypedCommand_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no such file") << false << QByteArray("quendorak: 'tset' is neither a command (run, build, trace, test, flowchart, serve) nor a file\n");
    QTest::newRow("a file of that name") << true << QByteArray("quendorak: several inputs need --output-dir\n");
}

void TestHelp::testMistypedCommand()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (fileExists) {
        QFile file(dir.filePath(QStringLiteral("tset")));
        // Opening for writing creates the file, and an empty one is enough: its existence alone
        // decides the message.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // prog.txt is not created in either row, so both messages must come before a complaint about
    // that file.
    const Run r = runQuendorak({QStringLiteral("tset"), QStringLiteral("prog.txt")}, {}, dir.path(), speaking(QStringLiteral("en")));
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith(message), r.err.constData());
}

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
