#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rh::recast {

// A few worker threads for tile builds. Jobs must not touch the scene or any mesh in use: they read an
// immutable build input and write their own result slot.
class BuildPool {
public:
    explicit BuildPool(int threads);
    ~BuildPool();
    BuildPool(const BuildPool&) = delete;
    BuildPool& operator=(const BuildPool&) = delete;

    void Post(std::function<void()> job);
    int threadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace rh::recast
