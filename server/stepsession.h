// One pupil's step-by-step session, seen from the pupil's connection: its
// worker on a thread of its own, driven by queued calls; its answers are
// the worker's signals, queued to whoever connects to them. The session's thread ends and goes by itself
// once it is over, so that closing a connection never waits for gdb.
#pragma once

#include "stepworker.h"

class QThread;
class QTranslator;

namespace quendorak::serve {

class StepSession : public QObject
{
    Q_OBJECT
public:
    // The session's texts in `language`'s (the pupil's).
    StepSession(const QString &bubblewrap, const StepLimits &limits, const QTranslator *language, QObject *parent = nullptr);
    ~StepSession() override;

    void start(const QString &pseudo, int columns, int rows);
    void move(StepMove how);
    void write(const QByteArray &keys);
    void resize(int columns, int rows);
    void stop();
    // For connecting to its signals only.
    const StepWorker *events() const { return worker; }

private:
    QThread *thread;
    StepWorker *worker;
    bool stopped = false;
};

} // namespace quendorak::serve
