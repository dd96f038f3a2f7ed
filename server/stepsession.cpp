/*
 * Passes a connection's step commands to a StepWorker on another thread, as queued calls that run
 * in the order they were sent. Callers do not wait for it: stop() queues finish(), the worker
 * quits the thread's loop, and the finished signal has both deleted. After stop() the other
 * commands do nothing.
 */
#include "stepsession.h"

#include <QThread>

namespace quendorak::serve {

StepSession::StepSession(const QString &bubblewrap, const StepLimits &limits, const QTranslator *language, QObject *parent)
    : QObject(parent), thread(new QThread), worker(new StepWorker(bubblewrap, limits, language))
{
    // Possible only because the worker has no parent: Qt refuses to move an object that has one.
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

StepSession::~StepSession()
{
    stop();
}

void StepSession::start(const QString &pseudo, int columns, int rows)
{
    if (stopped)
        return;
    // The lambda copies the worker's pointer, not `this`, as the session may be deleted before the
    // call runs.
    QMetaObject::invokeMethod(worker, [w = worker, pseudo, columns, rows] { w->start(pseudo, columns, rows); }, Qt::QueuedConnection);
}

void StepSession::move(StepMove how)
{
    if (stopped)
        return;
    QMetaObject::invokeMethod(worker, [w = worker, how] { w->move(how); }, Qt::QueuedConnection);
}

void StepSession::write(const QByteArray &keys)
{
    if (stopped)
        return;
    QMetaObject::invokeMethod(worker, [w = worker, keys] { w->write(keys); }, Qt::QueuedConnection);
}

void StepSession::resize(int columns, int rows)
{
    if (stopped)
        return;
    QMetaObject::invokeMethod(worker, [w = worker, columns, rows] { w->resize(columns, rows); }, Qt::QueuedConnection);
}

// Ends the session and its thread; the worker goes with the thread.
void StepSession::stop()
{
    if (stopped)
        return;
    stopped = true; // the worker goes once it has finished: nothing more is sent to it
    QMetaObject::invokeMethod(worker, [w = worker] { w->finish(); }, Qt::QueuedConnection);
}

} // namespace quendorak::serve
