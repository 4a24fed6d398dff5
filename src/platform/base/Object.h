#pragma once
#include "platform/base/ObjectPool.h"
#include "platform/base/Ref.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace rh {

// Base of everything the scene owns. Carries the liveness token that weak references share.
class Object {
public:
    Object()
        : life_(std::make_shared<LifeToken>()),
          instanceId_(nextInstanceId_.fetch_add(1, std::memory_order_relaxed) + 1) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Every scene object and component comes from the size-sorted object slabs. The sized delete gets
    // the size of the object's own class through the virtual destructor.
    static void* operator new(std::size_t size) { return object_pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { object_pool::Free(p, size); }

    std::int64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return life_; }
    // Marked when a destroy has been requested; the object is torn down at the end of the tick.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    template <class T> Ref<T> MakeRef(T* self) const { return Ref<T>(self, life_); }
    void Kill() { life_->alive = false; }

private:
    friend class Scene;
    std::shared_ptr<LifeToken> life_;
    std::int64_t instanceId_;
    bool destroyRequested_ = false;
    // Shared by every game of the process, so an id never stands for two objects; each game's own
    // objects still count up in the order they were made, which is all that orders by id rely on.
    static inline std::atomic<std::int64_t> nextInstanceId_{0};
};

// A weak reference to any object.
template <class T> Ref<T> RefTo(T* p) {
    if (!p)
        return {};
    if constexpr (std::is_base_of_v<Object, T>) {
        return Ref<T>(p, static_cast<const Object*>(p)->LifeTokenPtr());
    } else {
        // An interface: the object that implements it guards it.
        const auto* object = dynamic_cast<const Object*>(p);
        return object ? Ref<T>(p, object->LifeTokenPtr()) : Ref<T>();
    }
}

} // namespace rh
