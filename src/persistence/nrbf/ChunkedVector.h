#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace rh::nrbf {

// An append-only sequence in fixed blocks: growing never copies what is stored, so a large read never
// holds the old and the new buffer at once, and the slack is at most one block.
template <class T, std::size_t kBlockShift = 8> class ChunkedVector {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockShift;

    ChunkedVector() = default;
    ChunkedVector(ChunkedVector&& o) noexcept { *this = std::move(o); }
    ChunkedVector& operator=(ChunkedVector&& o) noexcept {
        blocks_ = std::move(o.blocks_);
        size_ = std::exchange(o.size_, 0);
        next_ = std::exchange(o.next_, nullptr);
        end_ = std::exchange(o.end_, nullptr);
        o.blocks_.clear();
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t i) { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }

    T& push_back(const T& v) {
        if (next_ == end_) [[unlikely]]
            AddBlock();
        ++size_;
        *next_ = v;
        return *next_++;
    }

    // Appends n value-initialised elements and returns the index of the first.
    std::size_t Grow(std::size_t n) {
        const std::size_t first = size_;
        if (static_cast<std::size_t>(end_ - next_) >= n) {
            // Blocks are value-initialised when made and never written before this point.
            next_ += n;
            size_ += n;
            return first;
        }
        for (std::size_t i = 0; i < n; ++i)
            push_back(T{});
        return first;
    }

    void clear() {
        blocks_.clear();
        size_ = 0;
        next_ = end_ = nullptr;
    }

private:
    void AddBlock() {
        blocks_.push_back(std::make_unique<T[]>(kBlock));
        next_ = blocks_.back().get();
        end_ = next_ + kBlock;
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
    T* next_ = nullptr;
    T* end_ = nullptr;
};

} // namespace rh::nrbf
