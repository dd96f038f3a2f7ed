// The conversion and the diagnostics of a document's text, worked out again
// after each edit on a worker thread, so that typing never waits for them:
// one run at a time, the newest text waiting, and a result never shown when
// a newer text has been asked for since.
#pragma once

#include <quendorak/diagnostics.h>

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Analysis : public QObject
{
    Q_OBJECT
public:
    struct Result {
        quint64 generation = 0;
        QString c;
        QList<quendorak::Diagnostic> diagnostics;
        // For each pseudo-code line (from 0), the C line it starts at; empty
        // when the lines could not be matched.
        QList<int> cLines;
    };

    explicit Analysis(QObject *parent = nullptr);
    ~Analysis() override;

    // The text as the editor holds it, in pieces: U+2029 ends each line.
    void request(const QStringList &pieces);
    quint64 latest() const { return m_latest; }

Q_SIGNALS:
    void ready(const Analysis::Result &result);

private:
    static Result analyse(quint64 generation, const QStringList &pieces);

    quint64 m_latest = 0;
    QFutureWatcher<Result> *m_watcher = nullptr;
    QStringList m_pending;  // asked for while a run was busy
    bool m_hasPending = false;
};
