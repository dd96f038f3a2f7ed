// Work on other threads when threads can be had. A thread that cannot be
// created (too little address space for its stack, a process limit) never
// ends the program: the work runs on fewer threads, down to the caller's.
#pragma once

#include <functional>
#include <future>
#include <system_error>
#include <type_traits>

// `work` on a thread of its own, or, when none can be started, on the
// thread that asks the future for its result.
template<typename Work>
auto startTask(Work work) -> std::future<std::invoke_result_t<Work>>
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

// Runs `work` on the calling thread and on up to `threads - 1` more, as
// many as can be started, and returns when every run has returned. Each
// run takes its share of the work itself (say from a shared counter).
void runOnThreads(int threads, const std::function<void()> &work);
