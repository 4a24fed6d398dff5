/*
 * Rounds each request up to a size class and serves it from that class's free list, then from the
 * unused tail of its newest slab, and only then from a new slab. The namespace functions send
 * sizes of 1 to 4096 bytes to one shared set of slabs and other sizes to the global allocator. A
 * block must be freed with the size it was allocated with, because that size alone picks the route
 * and the bucket.
 */
#include "platform/base/ObjectPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RH_OBJECT_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RH_OBJECT_POOL_PASSTHROUGH 1
#endif
#endif

namespace rh::object_pool {

void* SizedSlabs::Allocate(std::size_t size) {
    // With a 16-byte granule, a size of 40 gives index (40 + 15) / 16 - 1 = 2 and a block of 48
    // bytes.
    const std::size_t index = BucketOf(size);
    const std::size_t block = (index + 1) * kGranule;
    std::lock_guard lock(mutex_);
    Bucket& b = buckets_[index];
    if (FreeBlock* f = b.free) {
        b.free = f->next;
        return f;
    }
    if (b.fresh == nullptr || b.freshEnd - b.fresh < static_cast<std::ptrdiff_t>(block)) {
        // make_unique<std::byte[]> value-initialises; the slab is written by the objects anyway.
        slabs_.push_back(std::unique_ptr<std::byte[]>(new std::byte[kSlabBytes]));
        b.fresh = slabs_.back().get();
        b.freshEnd = b.fresh + kSlabBytes;
    }
    void* p = b.fresh;
    b.fresh += block;
    return p;
}

void SizedSlabs::Free(void* p, std::size_t size) noexcept {
    std::lock_guard lock(mutex_);
    Bucket& b = buckets_[BucketOf(size)];
    // The link overwrites the dead object's first bytes, so blocks need no header, and the block
    // freed last is reused first.
    auto* f = static_cast<FreeBlock*>(p);
    f->next = b.free;
    b.free = f;
}

#ifdef RH_OBJECT_POOL_PASSTHROUGH
void* Allocate(std::size_t size) {
    return ::operator new(size);
}
void Free(void* p, std::size_t size) noexcept {
    ::operator delete(p, size);
}
#else
namespace {
// Never destroyed: objects of the last scene may be freed during static destruction.
SizedSlabs& Slabs() {
    static SizedSlabs* slabs = new SizedSlabs;
    return *slabs;
}
} // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > SizedSlabs::kLargest)
        return ::operator new(size);
    return Slabs().Allocate(size);
}
void Free(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (size == 0 || size > SizedSlabs::kLargest) {
        ::operator delete(p, size);
        return;
    }
    Slabs().Free(p, size);
}
#endif

} // namespace rh::object_pool
