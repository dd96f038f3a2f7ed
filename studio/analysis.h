// The conversion and the diagnostics of a document's text, worked out again
// after each edit: at once for a small text, on a worker thread for a large
// one, and never shown when a newer text has been asked for since.
#pragma once

#include <quendorak/diagnostics.h>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

class Analysis : public QObject
{
    Q_OBJECT
public:
    // Texts from this size on are worked on off the GUI thread.
    static constexpr qsizetype backgroundFrom = 256 * 1024;

    struct Result {
        quint64 generation = 0;
        QString c;
        QList<quendorak::Diagnostic> diagnostics;
    };

    explicit Analysis(QObject *parent = nullptr);
    ~Analysis() override;

    void request(const QString &text);
    quint64 latest() const { return m_latest; }

Q_SIGNALS:
    void ready(const Analysis::Result &result);

private:
    static Result analyse(quint64 generation, QString text);

    quint64 m_latest = 0;
    QFutureWatcher<Result> *m_watcher = nullptr;
    QString m_pending;      // asked for while a background run was busy
    bool m_hasPending = false;
};
