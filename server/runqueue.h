// How many programs run at once, the others waiting in order, and how
// often one pupil may start one.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

namespace quendorak::serve {

class RunQueue : public QObject
{
    Q_OBJECT
public:
    explicit RunQueue(int places, QObject *parent = nullptr);

    // `start` is called once a slot is free for `owner` (at once when one
    // is); until then `position` is told its place in the queue (1 first)
    // each time it changes. An owner asks once at a time.
    void ask(QObject *owner, std::function<void()> start, std::function<void(int)> position);
    // Gives back the slot of `owner`, or its place in the queue.
    void release(QObject *owner);

    int runningCount() const { return int(running.size()); }
    int waitingCount() const { return int(waiting.size()); }

private:
    struct Waiter {
        QPointer<QObject> owner;
        std::function<void()> start;
        std::function<void(int)> position;
    };
    void advance();

    int places;
    QSet<QObject *> running;
    QList<Waiter> waiting;
};

// A token bucket: `burst` at once, then one each `seconds`.
class RateLimit
{
public:
    RateLimit(int burst = 5, int seconds = 3) : burst(burst), period(qint64(seconds) * 1000) {}
    // Takes one if there is one.
    bool take();
    // Whether one is left, without taking it.
    bool available();

private:
    int burst;
    qint64 period;
    double tokens = -1;
    QElapsedTimer clock;
};

} // namespace quendorak::serve
