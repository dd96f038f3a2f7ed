// The teacher's grading of the class against an exercise's cases, with the
// checker library, on worker threads; the page asks how far it is.
#pragma once

#include "report.h"

#include <QFutureWatcher>
#include <QJsonObject>
#include <QObject>

class QTranslator;

namespace quendorak::serve {

class Store;

class Grading : public QObject
{
    Q_OBJECT
public:
    Grading(Store &store, QString bubblewrap, QObject *parent = nullptr);
    ~Grading() override;

    // False with `*error` when the exercise is unknown, has no cases, or a
    // grading is under way.
    bool start(const QString &exercise, QString *error);
    // {"state": "idle"|"running"|"done", "done": n, "total": n, "exercise",
    //  "report": the checker's JSON report}
    QJsonObject state() const;
    QByteArray html() const { return reportHtml; }

private:
    struct Item {
        QString pupil, name, file;
    };
    void finish();

    Store &store;
    QString bubblewrap;
    QString exercise;
    const QTranslator *language = nullptr; // the language of the teacher who asked
    QVector<checker::Case> cases;
    QVector<Item> items;
    QFutureWatcher<checker::PupilResult> watcher;
    QJsonObject report;
    QByteArray reportHtml;
};

} // namespace quendorak::serve
