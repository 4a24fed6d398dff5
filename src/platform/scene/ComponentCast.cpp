/*
 * Hands out the answer block of each concrete class and the slot numbers that index it by target
 * type.
 */
#include "platform/scene/ComponentCast.h"

#include <map>
#include <memory>
#include <mutex>

namespace rh {

ComponentCastCache* ComponentCastCache::For(std::type_index type) {
    static std::mutex lock;
    static std::map<std::type_index, std::unique_ptr<ComponentCastCache>> blocks;
    std::lock_guard<std::mutex> hold(lock);
    std::unique_ptr<ComponentCastCache>& block = blocks[type];
    if (!block)
        block = std::make_unique<ComponentCastCache>();
    return block.get();
}

int ComponentCastCache::NextSlot() {
    static std::atomic<int> next{0};
    // Relaxed order is enough, since callers need only a unique number.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace rh
