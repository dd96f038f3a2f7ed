/*
 * Grades the saved programs of the class against an exercise's cases and keeps the outcome as JSON
 * and HTML. start() validates the request, takes a snapshot of cases and pupils, and maps the
 * grading over worker threads. finish() builds both reports when the watcher signals the end,
 * while state() can be polled meanwhile. One grading runs at a time, so the members describe the
 * latest one started.
 */
#include "grading.h"
#include "servetext.h"
#include "store.h"

#include <QJsonDocument>
#include <QtConcurrent>

namespace quendorak::serve {

namespace {

// A pupil with no program yet: every case failed, with the reason.
checker::PupilResult nothingSaved(const QString &name, const QVector<checker::Case> &cases)
{
    checker::PupilResult r;
    r.pupil = name;
    r.compileError = ServeText::tr("no program saved yet");
    // One result per case, so this pupil's row is as long as the list of cases.
    for (const checker::Case &c : cases)
        r.results << checker::CaseResult{c.name, checker::Verdict::CompileError, r.compileError, QString(), QString()};
    return r;
}

} // namespace

Grading::Grading(Store &store_, QString bubblewrap_, QObject *parent)
    : QObject(parent), store(store_), bubblewrap(std::move(bubblewrap_))
{
    connect(&watcher, &QFutureWatcher<checker::PupilResult>::finished, this, &Grading::finish);
}

Grading::~Grading()
{
    // cancel() stops pupils not yet begun, but not a grading already under way, hence the wait.
    watcher.cancel();
    watcher.waitForFinished();
}

bool Grading::start(const QString &name, QString *error)
{
    // The members are replaced only after all three checks, so a refused request leaves the
    // previous report in place.
    if (watcher.isRunning()) {
        *error = ServeText::tr("a grading is already under way");
        return false;
    }
    const QString folder = store.exerciseFolder(name);
    if (folder.isEmpty()) {
        *error = ServeText::tr("no such exercise");
        return false;
    }
    const checker::CaseList list = checker::findCases(folder);
    if (!list.error.isEmpty() || list.cases.isEmpty()) {
        *error = list.error.isEmpty() ? ServeText::tr("the exercise has no cases") : list.error;
        return false;
    }
    exercise = name;
    cases = list.cases;
    items.clear();
    // Every pupil of the class, those who have saved nothing yet too: the
    // teacher sees who is missing.
    for (const Pupil &p : store.pupils())
        items.push_back({p.id, p.name, store.programFile(p.id)});
    // Emptied so that state() cannot show the last exercise's report under the new name.
    report = QJsonObject();
    reportHtml.clear();
    checker::GradeOptions options;
    options.bubblewrap = bubblewrap;
    const QVector<checker::Case> c = cases;
    // The report in the language of the teacher who asked for it.
    language = run::threadLanguage();
    const QTranslator *asked = language;
    // The lambda captures copies and the translator pointer, not `this`, so workers do not touch
    // the members. The language is set again on each worker because it belongs to a thread.
    watcher.setFuture(QtConcurrent::mapped(items, [c, options, asked](const Item &item) {
        const LanguageScope scope(asked);
        if (item.file.isEmpty())
            return nothingSaved(item.name, c);
        checker::PupilResult r = checker::gradePupil(item.file, c, options);
        r.pupil = item.name;
        return r;
    }));
    return true;
}

void Grading::finish()
{
    if (watcher.isCanceled())
        return;
    // This runs from a later signal, so the asking teacher's language has to be set again for the
    // report.
    const LanguageScope scope(language);
    checker::Report r;
    for (const checker::Case &c : cases)
        r.cases << c.name;
    // Results come in the order of `items`, whichever pupil finished first.
    r.pupils = watcher.future().results().toVector();
    // Parsed back into an object so that state() can nest it in its answer instead of sending a
    // string.
    report = QJsonDocument::fromJson(checker::json(r)).object();
    reportHtml = checker::html(r);
}

QJsonObject Grading::state() const
{
    QJsonObject s{{QStringLiteral("exercise"), exercise}};
    if (watcher.isRunning()) {
        s.insert(QStringLiteral("state"), QStringLiteral("running"));
        s.insert(QStringLiteral("done"), watcher.progressValue() - watcher.progressMinimum());
        s.insert(QStringLiteral("total"), int(items.size()));
    } else if (!report.isEmpty()) {
        s.insert(QStringLiteral("state"), QStringLiteral("done"));
        s.insert(QStringLiteral("report"), report);
    } else {
        s.insert(QStringLiteral("state"), QStringLiteral("idle"));
    }
    return s;
}

} // namespace quendorak::serve
