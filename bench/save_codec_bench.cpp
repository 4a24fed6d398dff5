// The save file's cost: one write plus one read of a typical camp (40 craft items, 10 survivors,
// 60 containers, 100 sources) must stay within 1 ms, a camp of 10,000 records within 30 ms, and reading
// may hold at most 8 bytes allocated at once per byte of file (peak_per_file_byte, counted by the global
// allocation hook below, the input buffer not included).
#include "persistence/SavingDataCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

// Counting is switched on only around the measured read, so the timed benchmarks pay nothing for it.
std::atomic<bool> gCounting{false};
// Bytes allocated and not yet freed since the count began. A block freed during a count must also
// have been allocated during it, or this unsigned total would wrap below zero.
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

// Counts the block's usable size, not n, because Release is given no size and must subtract the
// same amount. A request for 0 bytes becomes 1, as operator new may not return null.
void* Allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    if (!gCounting.load(std::memory_order_relaxed))
        return p;
    // fetch_add returns the total before the addition, so the size is added once more: 96 live
    // plus a block of 32 gives 128.
    const std::size_t live =
        gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
    // higher one: with live 500 and peak 400, a rival's 600 stops it.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void Release(void* p) {
    if (!p)
        return;
    // The size has to be read before the block is freed.
    if (gCounting.load(std::memory_order_relaxed))
        gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

// Replaces the allocator for the whole program, the benchmark library included. The new and delete
// forms here must stay a matched set, since Release hands its pointer to free.
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // This form reports failure as null; an exception leaving a noexcept function would end the
    // program.
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The size is ignored: it is the requested one, which can be smaller than the usable size that was
// counted.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace rh {
namespace {

// The record counts that scale; MakeCamp adds three vehicles and five airdrops whatever the size.
struct CampSize {
    int craftItems, survivors, containers, sources;
};

std::shared_ptr<CollectablesItemCount> Count(ResourceType t, float c) {
    return std::make_shared<CollectablesItemCount>(CollectablesItemCount{t, c});
}

// A camp as play leaves it: stocks on some items, sources partly taken, a few run-time loot piles,
// the vehicles and golden drops, every record with its id and scene name.
SavingData MakeCamp(const CampSize& size) {
    SavingData s;
    for (int i = 0; i < size.craftItems; ++i) {
        auto c = std::make_shared<CraftItemData>();
        c->level = i % 5;
        // Zero to three stocks per item: item 3 gets types 4, 5 and 6 with 10.5, 21 and 31.5.
        for (int k = 0; k < i % 4; ++k)
            c->collectedList.push_back(
                Count(static_cast<ResourceType>(4 + k), 10.5f * static_cast<float>(k + 1)));
        c->isInImproveProgress = i % 7 == 0;
        c->id = "craft-" + std::to_string(i);
        c->name = "Craft item " + std::to_string(i);
        s.craftItemsList.push_back(c);
    }
    for (int i = 0; i < size.survivors; ++i) {
        auto c = std::make_shared<CollectorData>();
        c->prefabIndex = i % 3;
        c->isEnable = true;
        c->hairIndex = i % 5;
        c->pos = {static_cast<float>(i) * 1.25f, 0, -static_cast<float>(i)};
        c->id = "survivor-" + std::to_string(i);
        s.collectorDatasList.push_back(c);
    }
    *s.collectorCraftData = CollectorCraftData{3, 2, 4, 1, 1, 2, 0, 1};
    for (int i = 0; i < size.containers; ++i) {
        auto c = std::make_shared<LootContainerState>();
        c->id = "container-" + std::to_string(i);
        c->isHacked = i % 3 == 0;
        c->isEnable = true;
        c->isVisible = i % 3 != 0;
        c->name = "Container (" + std::to_string(i) + ")";
        s.lootContainersList.push_back(c);
    }
    for (int i = 0; i < size.sources; ++i) {
        auto p = std::make_shared<ResourceProducerState>();
        p->id = "source-" + std::to_string(i);
        p->isEnable = true;
        p->isVisible = true;
        p->level = i % 3;
        for (int k = 0; k < i % 3; ++k)
            p->resourceGiven.insert(static_cast<ResourceType>(4 + k), 2.0f * static_cast<float>(k + 1));
        p->pos = {static_cast<float>(i), 0.5f, static_cast<float>(-i)};
        p->rot = {0, static_cast<float>(i % 360), 0};
        // Every tenth source is loot, so the typical camp has 10 piles among its 100 sources.
        const bool loot = i % 10 == 0;
        p->producerType = loot ? ResourceProducerType::loot : ResourceProducerType::onScene;
        if (loot) {
            p->resourcesList = {Count(ResourceType::parts, 5), Count(ResourceType::food, 3)};
            // The remainder keeps the id within the containers made above: source 70 of the
            // typical camp points at container-10. With no containers the divisor becomes 1, which
            // avoids a division by zero.
            p->producerContainerId =
                "container-" + std::to_string(i % (size.containers ? size.containers : 1));
        }
        p->name = loot ? "Loot pile" : "Heap (" + std::to_string(i) + ")";
        s.resourceProducersList.push_back(p);
    }
    s.backpackCollectedResources.insert(ResourceType::buildingMaterial, 4);
    s.backpackCollectedResources.insert(ResourceType::food, 1.5f);
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_shared<TransportState>();
        t->pos = {10, 0, static_cast<float>(i)};
        t->stateIndex = static_cast<float>(i);
        // Survivors 0 and 1 must exist for these ids to match a record, so a camp needs at least
        // two.
        if (i == 1)
            t->collectorsIDsList = {"survivor-0", "survivor-1"};
        t->id = "vehicle-" + std::to_string(i);
        s.transportStatesList.push_back(t);
    }
    for (int i = 0; i < 5; ++i) {
        auto a = std::make_shared<AirdropData>();
        *a = AirdropData{static_cast<float>(i), 0, 1, 0, 45, 0, 25, ResourceType::goldenParts};
        s.airdropDatasList.push_back(a);
    }
    s.tutorialStep = 12;
    // Fixed dates instead of the current time keep the camp the same on every run.
    s.lastDateRateUsShown = DateTime(638'000'000'000'000'000, DateTimeKind::Utc);
    s.firstStartDate = DateTime(637'000'000'000'000'000, DateTimeKind::Utc);
    s.totalPlayTime = 4000;
    return s;
}

constexpr CampSize kTypical{40, 10, 60, 100};
constexpr CampSize kLarge{2500, 1000, 2500, 4000}; // 10,000 records

void WriteAndRead(benchmark::State& state, const CampSize& size) {
    const SavingData camp = MakeCamp(size);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Both results die at the end of each pass, so freeing them is part of the measured time.
        const auto file = EncodeSavingData(camp);
        const SavingData back = DecodeSavingData(file);
        bytes = file.size();
        benchmark::DoNotOptimize(back.craftItemsList.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveWriteReadTypicalCamp(benchmark::State& state) {
    WriteAndRead(state, kTypical);
}
void BM_SaveWriteReadLargeCamp(benchmark::State& state) {
    WriteAndRead(state, kLarge);
}

void BM_SaveWriteTypicalCamp(benchmark::State& state) {
    const SavingData camp = MakeCamp(kTypical);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeSavingData(camp).data());
}

void BM_SaveReadTypicalCamp(benchmark::State& state) {
    const auto file = EncodeSavingData(MakeCamp(kTypical));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeSavingData(file).craftItemsList.data());
}

// Peak bytes allocated at once while reading, the camp read included, per byte of file.
void ReadMemory(benchmark::State& state, const CampSize& size) {
    // Encoded before counting starts, which keeps the input buffer out of the peak.
    const auto file = EncodeSavingData(MakeCamp(size));
    double ratio = 0;
    for (auto _ : state) {
        // Each pass starts from zero, and the totals are cleared before counting is switched on so
        // that no allocation is lost.
        gLive.store(0);
        gPeak.store(0);
        gCounting.store(true);
        {
            const SavingData back = DecodeSavingData(file);
            benchmark::DoNotOptimize(back.craftItemsList.data());
            // Switched off while the camp is still alive. Its later frees go uncounted, which does
            // no harm because the peak is already taken and the next pass resets the total.
            gCounting.store(false);
        }
        // The last pass is the one reported. A peak of 80,000 bytes for a file of 20,000 gives 4,
        // against the goal of 8.
        ratio = static_cast<double>(gPeak.load()) / static_cast<double>(file.size());
    }
    state.counters["peak_per_file_byte"] = ratio;
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_SaveReadMemoryTypicalCamp(benchmark::State& state) {
    ReadMemory(state, kTypical);
}
void BM_SaveReadMemoryLargeCamp(benchmark::State& state) {
    ReadMemory(state, kLarge);
}

// The machine may be shared: with --benchmark_repetitions the fastest run is reported beside the median.
double Fastest(const std::vector<double>& v) {
    // Needs at least one value, since the end iterator of an empty list can't be read.
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_SaveWriteReadTypicalCamp)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SaveWriteTypicalCamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveReadTypicalCamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWriteReadLargeCamp)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
// The result is a byte count, not a time, so a few fixed passes are enough.
BENCHMARK(BM_SaveReadMemoryTypicalCamp)->Iterations(5);
BENCHMARK(BM_SaveReadMemoryLargeCamp)->Iterations(3);

} // namespace
} // namespace rh
