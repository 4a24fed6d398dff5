/*
 * Worker threads take jobs from one shared queue in posting order, though with several workers
 * they may finish in another.
 */
#include "platform/navigation/recast/BuildPool.h"

#include <algorithm>

namespace rh::recast {

BuildPool::BuildPool(int threads) {
    // A count of 0 or less still starts one worker, or posted jobs would never run.
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this] { Run(); });
}

BuildPool::~BuildPool() {
    {
        // Without the lock, a worker about to sleep could miss the stop and block join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void BuildPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BuildPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Queued jobs still run when stopping: their operations are waited on by someone.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other workers and Post can proceed.
        job();
    }
}

} // namespace rh::recast
