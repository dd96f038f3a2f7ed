// quendorak serve answers each page in its own language: the diagnostics,
// the hover and the server's messages, French for one pupil and English for
// another at the same time, whatever the server's own language.
#include "serveclient.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString classCode = QStringLiteral("CLASSE-42");
const QString misspelt = QStringLiteral("GDebut\n    GAffich(\"bonjour\");\nGFin\n");
// Only the start of a diagnostic is compared, so the message may go on after the keyword. The
// quotation marks belong to the language too.
const QString frenchDiagnostic = QStringLiteral("mot-clé inconnu « GAffich »");
const QString englishDiagnostic = QStringLiteral("unknown keyword 'GAffich'");

// Without diagnostics, first() gives an undefined value and the result is an empty string, which
// fails the startsWith() checks of the callers.
QString firstDiagnostic(const QJsonObject &preview)
{
    return preview.value(QLatin1String("diagnostics")).toArray().first().toObject().value(QLatin1String("message")).toString();
}

} // namespace

// All tests share one server that runs in a French environment. Each test gets its clients from
// pupil(), notes how many messages they already hold, sends its own and looks for answers from
// that index on. Every pupil has a name of its own, because a second join under a claimed name
// would need its rejoin code.
class TestServeLanguage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir data;
    ServerProcess server;

    // Gives a pupil who has joined and received the first preview, or null when either fails;
    // callers check the pointer before using it.
    std::unique_ptr<Client> pupil(const QString &name, const QString &query, const QByteArray &acceptLanguage = {})
    {
        auto c = std::make_unique<Client>(server.port);
        // Set before the join, so that the language choice is in place before the client makes its
        // first request.
        c->query = query;
        c->language = acceptLanguage;
        if (!c->join(name, classCode))
            return nullptr;
        c->open();
        // Waiting for this preview keeps it apart from the one a later edit causes: it is already
        // in the list when a test takes its starting index.
        if (c->waitFor(QStringLiteral("preview")).isEmpty()) // the one after the hello
            return nullptr;
        return c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        // The server itself runs in French: an English page must still get English.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        // QProcess hands over its environment when it starts, so this has to come before
        // server.start().
        server.process.setProcessEnvironment(environment);
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode}), server.log().constData());
    }

    void twoPupilsTwoLanguages()
    {
        auto french = pupil(QStringLiteral("Amélie"), QStringLiteral("?lang=fr"));
        auto english = pupil(QStringLiteral("Oliver"), QStringLiteral("?lang=en"));
        QVERIFY(french && english);
        // Searching from these indexes skips the preview that followed the hello, which would
        // otherwise be found first and says nothing about the misspelt text.
        const int frenchFrom = int(french->messages.size()), englishFrom = int(english->messages.size());
        // Both pupils send everything before any answer is read, so the server has work for the
        // two languages at the same time. These messages have no id; the answers are told apart by
        // their type.
        for (Client *c : {french.get(), english.get()}) {
            c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), misspelt}});
            // A type the server does not know, to get an error message. The hover sent after it
            // must still be answered.
            c->send({{QStringLiteral("type"), QStringLiteral("dance")}});
            // Offset 1 is inside "GDebut", which covers 0 to 6 in the misspelt text.
            c->send({{QStringLiteral("type"), QStringLiteral("hover")}, {QStringLiteral("offset"), 1}});
        }
        const QString inFrench = firstDiagnostic(french->waitFor(QStringLiteral("preview"), 10000, frenchFrom));
        const QString inEnglish = firstDiagnostic(english->waitFor(QStringLiteral("preview"), 10000, englishFrom));
        QVERIFY2(inFrench.startsWith(frenchDiagnostic), qPrintable(inFrench));
        QVERIFY2(inEnglish.startsWith(englishDiagnostic), qPrintable(inEnglish));
        QCOMPARE(french->waitFor(QStringLiteral("error"), 10000, frenchFrom).value(QLatin1String("message")).toString(),
                 QStringLiteral("type de message inconnu « dance »"));
        QCOMPARE(english->waitFor(QStringLiteral("error"), 10000, englishFrom).value(QLatin1String("message")).toString(),
                 QStringLiteral("unknown message type 'dance'"));
        // The hover of the frame's opening, from the language features.
        const QString frenchHover = french->waitFor(QStringLiteral("hover"), 10000, frenchFrom).value(QLatin1String("markdown")).toString();
        const QString englishHover = english->waitFor(QStringLiteral("hover"), 10000, englishFrom).value(QLatin1String("markdown")).toString();
        QVERIFY2(frenchHover.startsWith(QStringLiteral("`GDebut` devient")), qPrintable(frenchHover));
        QVERIFY2(englishHover.startsWith(QStringLiteral("`GDebut` becomes")), qPrintable(englishHover));
    }

    // A program that does not compile: the compiler's messages and their
    // explanation in each pupil's language, both built at the same time.
    void compilerMessagesInEachLanguage()
    {
        auto french = pupil(QStringLiteral("Camille"), QStringLiteral("?lang=fr"));
        auto english = pupil(QStringLiteral("Harry"), QStringLiteral("?lang=en"));
        QVERIFY(french && english);
        const int frenchFrom = int(french->messages.size()), englishFrom = int(english->messages.size());
        for (Client *c : {french.get(), english.get()}) {
            // The keywords are right here and `y` has no declaration, so the mistake is left for
            // the compiler to find.
            c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), QStringLiteral("GDebut\n    y = 1;\nGFin\n")}});
            c->send({{QStringLiteral("type"), QStringLiteral("run")}});
        }
        // A build takes longer than a preview, hence the longer limit. Both runs were requested
        // before this first wait, so the English build does not depend on the French answer having
        // been read.
        const QString inFrench = french->waitFor(QStringLiteral("built"), 60000, frenchFrom).value(QLatin1String("messages")).toString();
        const QString inEnglish = english->waitFor(QStringLiteral("built"), 60000, englishFrom).value(QLatin1String("messages")).toString();
        QVERIFY2(inFrench.contains(QStringLiteral("« y » n'est pas déclaré")), qPrintable(inFrench));
        QVERIFY2(inEnglish.contains(QStringLiteral("'y' is not declared")), qPrintable(inEnglish));
        // The explanation checked above says "not declared", which does not contain "undeclared",
        // so that phrase alone can't satisfy this check.
        QVERIFY2(inEnglish.contains(QStringLiteral("undeclared")), qPrintable(inEnglish)); // the compiler's own words
        if (hasBubblewrap()) // the sandbox clears the environment: the language must still reach gcc
            QVERIFY2(inFrench.contains(QStringLiteral("non déclaré")), qPrintable(inFrench));
    }

    // Without the page's "lang", the browser's languages: French when
    // they name it, as the page decides its own.
    void languageOfTheBrowser_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("acceptLanguage");
        QTest::addColumn<bool>("french");
        QTest::newRow("English browser") << QString() << QByteArray("en-GB,en;q=0.9") << false;
        // French comes second and with a lower weight, after a language that is neither French nor
        // English, and is still chosen.
        QTest::newRow("French among others") << QString() << QByteArray("de-DE, fr;q=0.5") << true;
        // With no wish from page or browser the answer is English, although the server's own
        // environment is French.
        QTest::newRow("none") << QString() << QByteArray() << false;
        QTest::newRow("the page's choice first") << QStringLiteral("?lang=en") << QByteArray("fr-FR") << false;
        // A "lang" that is not known is passed over and the browser's list decides; a regional
        // form such as fr-CA counts as French.
        QTest::newRow("an unknown choice") << QStringLiteral("?lang=xx") << QByteArray("fr-CA") << true;
    }
    void languageOfTheBrowser()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(bool, french);
        // The row's tag makes the name different for each row. With one name for all, the second
        // row's join would be refused for lack of a rejoin code and pupil() would return null.
        auto c = pupil(QStringLiteral("Élève %1").arg(QTest::currentDataTag()), query, acceptLanguage);
        QVERIFY(c);
        // Taken after pupil() has seen the first preview, so the next one found belongs to the
        // edit below.
        const int from = int(c->messages.size());
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), misspelt}});
        const QString message = firstDiagnostic(c->waitFor(QStringLiteral("preview"), 10000, from));
        QVERIFY2(message.startsWith(french ? frenchDiagnostic : englishDiagnostic), qPrintable(message));
    }

    // The two rows send the same wrong class code and differ only in the Accept-Language value, so
    // the wording of the error is all that may change.
    void httpErrorsInTheRequestsLanguage_data()
    {
        QTest::addColumn<QByteArray>("acceptLanguage");
        QTest::addColumn<QString>("error");
        QTest::newRow("fr") << QByteArray("fr") << QStringLiteral("code de la classe faux : votre professeur le donne");
        QTest::newRow("en") << QByteArray("en") << QStringLiteral("wrong class code: your teacher gives it");
    }
    void httpErrorsInTheRequestsLanguage()
    {
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(QString, error);
        Client c(server.port);
        c.language = acceptLanguage;
        // Posted directly rather than through join(), because the test needs the status and the
        // body of the refusal. No one is joined, so both rows can use the same name.
        const Reply r = c.post(QStringLiteral("/api/join"), {{QStringLiteral("name"), QStringLiteral("Zoé")}, {QStringLiteral("code"), QStringLiteral("MAUVAIS")}});
        QCOMPARE(r.status, 403);
        // The whole sentence is compared here, not just its start, so a change to the server's
        // wording in either language has to be made here as well.
        QCOMPARE(r.json.value(QLatin1String("error")).toString(), error);
    }
};

QTEST_GUILESS_MAIN(TestServeLanguage)
#include "tst_servelanguage.moc"
