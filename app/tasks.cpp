#include "tasks.h"

#include <new>
#include <thread>
#include <vector>

void runOnThreads(int threads, const std::function<void()> &work)
{
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(threads > 1 ? threads - 1 : 0));
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // no more threads to be had: the ones started share the work
        } catch (const std::bad_alloc &) {
            break;
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}
