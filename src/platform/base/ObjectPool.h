#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace rh::object_pool {

// Scene objects and components are allocated from slabs kept per size, so the components one system
// walks each tick (every survivor's collector, every agent) lie next to each other instead of being
// scattered between the dozens of other objects each survivor is built from. Freed blocks are reused
// for the next object of that size and never handed back to the system. Under the address or thread
// sanitizer these pass straight to the global allocator, so the sanitizer still sees every block.
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

// The slabs themselves: blocks of up to kLargest bytes, aligned for any object, in 64 KiB slabs per
// size class. Thread-safe.
class SizedSlabs {
public:
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    static constexpr std::size_t kLargest = 4096;

    // `size` from 1 to kLargest.
    void* Allocate(std::size_t size);
    void Free(void* p, std::size_t size) noexcept;

private:
    static constexpr std::size_t kBuckets = kLargest / kGranule;
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Bucket {
        FreeBlock* free = nullptr;
        std::byte* fresh = nullptr; // the unused tail of the newest slab
        std::byte* freshEnd = nullptr;
    };
    static std::size_t BucketOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

    std::mutex mutex_;
    std::array<Bucket, kBuckets> buckets_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

} // namespace rh::object_pool
