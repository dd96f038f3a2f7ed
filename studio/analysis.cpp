#include "analysis.h"

#include <quendorak/quendorak.h>

#include <QtConcurrent/QtConcurrentRun>

Analysis::Analysis(QObject *parent) : QObject(parent)
{
}

Analysis::~Analysis()
{
    if (m_watcher)
        m_watcher->waitForFinished();
}

Analysis::Result Analysis::analyse(quint64 generation, QString text)
{
    Result r;
    r.generation = generation;
    r.diagnostics = quendorak::diagnose(text, {}, 1000);
    myQuendorakClass::conversion(text);
    r.c = std::move(text);
    return r;
}

void Analysis::request(const QString &text)
{
    const quint64 generation = ++m_latest;
    if (text.size() < backgroundFrom && !(m_watcher && m_watcher->isRunning())) {
        Q_EMIT ready(analyse(generation, text));
        return;
    }
    if (m_watcher && m_watcher->isRunning()) {
        // One run at a time; the newest text waits and older ones are dropped.
        m_pending = text;
        m_hasPending = true;
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFutureWatcher<Result>(this);
        connect(m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
            const Result result = m_watcher->result();
            if (result.generation == m_latest)
                Q_EMIT ready(result);
            if (m_hasPending) {
                m_hasPending = false;
                request(std::exchange(m_pending, QString()));
            }
        });
    }
    m_watcher->setFuture(QtConcurrent::run(&Analysis::analyse, generation, text));
}
