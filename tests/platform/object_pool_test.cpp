// The object slabs hand out aligned, non-overlapping blocks for every size an object may have and reuse
// freed blocks; the allocation functions in front of them also take sizes beyond the slabs.
#include "platform/base/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace rh {
namespace {

template <class Alloc, class Release>
void ExpectSoundBlocks(std::initializer_list<std::size_t> sizes, Alloc allocate, Release release) {
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<std::pair<std::byte*, std::byte*>> blocks;
        for (int i = 0; i < 300; ++i) {
            auto* p = static_cast<std::byte*>(allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, i & 0xff, size);
            blocks.emplace_back(p, p + size);
        }
        std::vector<std::pair<std::byte*, std::byte*>> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            EXPECT_LE(sorted[i - 1].second, sorted[i].first) << "blocks overlap";
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_TRUE(std::all_of(blocks[i].first, blocks[i].second,
                                    [i](std::byte b) { return b == static_cast<std::byte>(i & 0xff); }));
        for (auto& b : blocks)
            release(b.first, size);
    }
}

TEST(ObjectPool, BlocksAreAlignedDistinctAndKeepTheirBytes) {
    object_pool::SizedSlabs slabs;
    // 300 blocks of 4096 bytes span many slabs; 1 and 17 round up to the next granule.
    ExpectSoundBlocks(
        {1u, 8u, 16u, 17u, 200u, 1000u, 4096u}, [&](std::size_t n) { return slabs.Allocate(n); },
        [&](void* p, std::size_t n) { slabs.Free(p, n); });
    ExpectSoundBlocks({24u, 4097u, 70000u}, object_pool::Allocate, object_pool::Free);
}

TEST(ObjectPool, AFreedBlockServesTheNextObjectOfItsSizeOnly) {
    object_pool::SizedSlabs slabs;
    void* a = slabs.Allocate(96);
    slabs.Free(a, 96);
    void* other = slabs.Allocate(200);
    EXPECT_NE(other, a);
    EXPECT_EQ(slabs.Allocate(90), a) << "90 and 96 bytes share a size class";
}

} // namespace
} // namespace rh
