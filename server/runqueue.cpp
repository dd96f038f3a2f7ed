/*
 * Shares a fixed number of places among owners in order of asking, and limits starts with a token
 * bucket. Nothing here locks, so calls must come from one thread.
 */
#include "runqueue.h"

namespace quendorak::serve {

RunQueue::RunQueue(int places, QObject *parent)
    : QObject(parent), places(qMax(1, places))
{
}

void RunQueue::ask(QObject *owner, std::function<void()> start, std::function<void(int)> position)
{
    release(owner);
    if (int(running.size()) < places) {
        // Entered before start(), which may fail at once and call release() for this owner.
        running.insert(owner);
        start();
        return;
    }
    waiting.push_back({owner, std::move(start), std::move(position)});
    waiting.back().position(int(waiting.size()));
}

void RunQueue::release(QObject *owner)
{
    const bool freed = running.remove(owner);
    const auto before = waiting.size();
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [owner](const Waiter &w) { return w.owner == owner || !w.owner; }),
                  waiting.end());
    if (freed || waiting.size() != before)
        advance();
}

void RunQueue::advance()
{
    // start() may come back into release(), so both containers are read afresh each time round.
    while (int(running.size()) < places && !waiting.isEmpty()) {
        Waiter next = waiting.takeFirst();
        if (!next.owner)
            continue;
        running.insert(next.owner);
        next.start();
    }
    for (int i = 0; i < waiting.size(); ++i)
        if (waiting.at(i).owner)
            waiting.at(i).position(i + 1);
}

bool RateLimit::available()
{
    if (tokens < 0) {
        tokens = burst;
        clock.start();
    }
    // With period 3000, an empty bucket holds 1.5 tokens after 4500 ms; take() leaves 0.5.
    tokens = qMin<double>(burst, tokens + double(clock.restart()) / double(period));
    return tokens >= 1;
}

bool RateLimit::take()
{
    if (!available())
        return false;
    tokens -= 1;
    return true;
}

} // namespace quendorak::serve
