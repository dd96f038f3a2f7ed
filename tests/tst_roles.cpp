// Every check fires on texts written from the rule table by role, never by
// its words. Built twice: against the table (tst_roles), and with the
// diagnostics' sources against a copy of the table whose every keyword,
// marker and console word is renamed (tst_renamed), where no message may
// name an original word.
#include "rules.h"

#include <quendorak/diagnostics.h>

#include <QSet>
#include <QTest>

#ifdef QUENDORAK_RENAMED
#include "original_patterns.h"
#endif

using namespace quendorak;

namespace {

// A string_view carries no terminating zero, so the length has to be passed. Latin-1 makes exactly
// one QChar of each byte, which keeps the columns below the same as positions in the word.
QString latin(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

// Keyword rules store their word without the leading marker character, which is added here. The
// other kinds already hold the full text, brackets included, and go through unchanged.
QString pattern(const Rule &r)
{
    return r.kind == RuleKind::Keyword ? QLatin1Char(keywordMarker) + latin(r.word) : latin(r.word);
}

template<Role R>
QString p()
{
    return pattern(ruleWith<R>());
}

// A marker's word inside its brackets.
template<Role R>
QString inner()
{
    // Drops the first and last character, so "[si]" gives "si". The word must have at least two
    // characters, since size() - 2 is unsigned and would wrap round below that.
    const std::string_view w = ruleWith<R>().word;
    return latin(w.substr(1, w.size() - 2));
}

QString program(const QString &body)
{
    return p<Role::FrameOpening>() + QLatin1Char('\n') + body + QLatin1Char('\n') + p<Role::FrameClosing>() + QLatin1Char('\n');
}

QString capitalised(const QString &w)
{
    return w.left(1).toUpper() + w.mid(1);
}

} // namespace

class TestRoles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFires_data();
    void testFires();
    void testEveryCheckCovered();

private:
    // Static because both slots reach it across rows. It is filled as testFires runs, not by the
    // data function, so testEveryCheckCovered has to stay declared after testFires and fails when
    // run alone.
    static QSet<QString> s_rowCodes;
};

QSet<QString> TestRoles::s_rowCodes;

void TestRoles::testFires_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("span"); // the text the diagnostic marks

    const QString print = p<Role::Print>();
    const QString writeFile = p<Role::WriteFile>();
    // Its word's second letter left out: no other keyword begins the rest.
    const QString misspelt = writeFile.left(2) + writeFile.mid(3);
    const QString mode = p<Role::EmptyingMode>();
    // Takes off the last letter with the closing bracket, then puts the bracket back: "[%fichier]"
    // would become "[%fichie]", still shaped like a marker.
    const QString modeMisspelt = mode.left(mode.size() - 2) + QLatin1Char(']');
    const QString pause = p<Role::Pause>();
    const QString lowered = QLatin1Char(keywordMarker) + latin(ruleWith<Role::Print>().word).toLower();
    // Dresses a marker's word as a keyword: "[si]" would become "GSi".
    const QString markerKeyword = QLatin1Char(keywordMarker) + capitalised(inner<Role::If>());

    QTest::newRow("unknown-keyword") << program(misspelt + QStringLiteral("(f, \"x\");")) << QStringLiteral("unknown-keyword") << misspelt;
    QTest::newRow("unknown-marker") << program(QStringLiteral("x = ") + modeMisspelt + QLatin1Char(';')) << QStringLiteral("unknown-marker")
                                    << modeMisspelt;
    QTest::newRow("keyword-suffix") << program(print + QStringLiteral("s(\"x\");")) << QStringLiteral("keyword-suffix") << print + QLatin1Char('s');
    QTest::newRow("marker-after-name") << program(QStringLiteral("x") + p<Role::If>() + QStringLiteral(" = 1;"))
                                       << QStringLiteral("marker-after-name") << p<Role::If>();
    QTest::newRow("vocabulary-in-comment") << program(QStringLiteral("// ") + print) << QStringLiteral("vocabulary-in-comment") << print;
    QTest::newRow("vocabulary-in-string") << program(print + QStringLiteral("(\"") + print + QStringLiteral("\");"))
                                          << QStringLiteral("vocabulary-in-string") << print;
    // The replacement for the pause keyword brings its own semicolon, so the one typed after it is
    // the second. Only that typed character is marked.
    QTest::newRow("double-semicolon") << program(pause + QLatin1Char(';')) << QStringLiteral("double-semicolon") << QStringLiteral(";");
    QTest::newRow("call-before-frame") << QStringLiteral("void f(void) { ") + print + QStringLiteral("(\"x\"); }\n") + program(QString())
                                       << QStringLiteral("call-before-frame") << print;
    QTest::newRow("pause-without-console") << program(pause) << QStringLiteral("pause-without-console") << pause;
    // The read on the second line matters: the row pairs an opening mode that empties the file
    // with a later attempt to read from it.
    QTest::newRow("file-emptied") << program(QStringLiteral("f = ") + p<Role::OpenFile>() + QStringLiteral("(\"a\", \"") + mode
                                             + QStringLiteral("\");\n") + p<Role::ReadFile>() + QStringLiteral("(f, \"x\");"))
                                  << QStringLiteral("file-emptied") << mode;
    // Written without program(), which would add the closing line whose absence this row needs.
    QTest::newRow("frame-structure") << p<Role::FrameOpening>() + QLatin1Char('\n') << QStringLiteral("frame-structure")
                                     << p<Role::FrameOpening>();
    QTest::newRow("marker-as-keyword") << program(markerKeyword + QStringLiteral(" (1) x = 0;")) << QStringLiteral("marker-as-keyword")
                                       << markerKeyword;
    QTest::newRow("keyword-case") << program(lowered + QStringLiteral("(\"x\");")) << QStringLiteral("keyword-case") << lowered;
    QTest::newRow("marker-without-brackets") << program(QStringLiteral("x = 0;\n") + inner<Role::If>() + QStringLiteral(" (x) x = 1;"))
                                             << QStringLiteral("marker-without-brackets") << inner<Role::If>();
    // A second row for the same code, with another marker word. The set of codes holds it once.
    QTest::newRow("marker-without-brackets-else") << program(p<Role::If>() + QStringLiteral(" (x) x = 1;\n") + inner<Role::Else>()
                                                             + QStringLiteral(" { x = 2; }"))
                                                  << QStringLiteral("marker-without-brackets") << inner<Role::Else>();
    QTest::newRow("guessed-keyword") << program(QStringLiteral("GLire(x);")) << QStringLiteral("guessed-keyword") << QStringLiteral("GLire");
}

void TestRoles::testFires()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QString, span);
    // Recorded before any check can return, so a row that fails here is not also reported as
    // missing by testEveryCheckCovered.
    s_rowCodes.insert(code);
    const QList<Diagnostic> found = diagnose(text);
    bool fired = false;
    for (const Diagnostic &d : found) {
#ifdef QUENDORAK_RENAMED
        // Stands before the code filter, so the messages of side diagnostics are searched for
        // original words too.
        for (const char *original : {QUENDORAK_ORIGINAL_PATTERNS})
            QVERIFY2(!d.message.contains(QLatin1String(original)), qPrintable(d.message));
#endif
        // A text may set off other checks as well; they are passed over.
        if (d.code != code)
            continue;
        QStringList lines = text.split(QLatin1Char('\n'));
        const QString marked = lines.value(int(d.line - 1)).mid(int(d.column - 1), int(d.length));
        // Holds for each diagnostic with the expected code, not just the first.
        QCOMPARE(marked, span);
        QVERIFY(!d.message.isEmpty());
        fired = true;
    }
    QVERIFY2(fired, qPrintable(code + QStringLiteral(" did not fire on:\n") + text));
}

// Every code the diagnostics know has a row above (run after them).
void TestRoles::testEveryCheckCovered()
{
    for (const QString &code : diagnosticCodes())
        QVERIFY2(s_rowCodes.contains(code), qPrintable(code + QStringLiteral(" has no row")));
}

QTEST_APPLESS_MAIN(TestRoles)
#include "tst_roles.moc"
