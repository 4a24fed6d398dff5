#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>

namespace rh {

// What dynamic_cast answers for one concrete component class, kept per target type. A lookup by type
// (GetComponent) asks it of every component of an object, and many components look up their neighbours
// every frame; for a given concrete class the answer (none, or where the target sits in the object)
// never changes.
class ComponentCastCache {
public:
    // The kept answers of the concrete class `type`: one block per class, alive for the whole program.
    static ComponentCastCache* For(std::type_index type);

    // `c` (whose concrete class this block belongs to) as a T, as dynamic_cast<T*> answers.
    template <class T, class C> T* Cast(C* c) {
        const int slot = Slot<std::remove_cv_t<T>>();
        if (slot >= kSlots)
            return dynamic_cast<T*>(c);
        std::atomic<std::int32_t>& kept = answers_[static_cast<std::size_t>(slot)];
        const std::int32_t answer = kept.load(std::memory_order_relaxed);
        if (answer == kNone)
            return nullptr;
        using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
        if (answer != kUnknown)
            return reinterpret_cast<T*>(reinterpret_cast<Byte*>(c) + Offset(answer));
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset =
            t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        if (!t)
            kept.store(kNone, std::memory_order_relaxed);
        else if (offset >= kMinOffset && offset <= kMaxOffset)
            kept.store(Encode(offset), std::memory_order_relaxed);
        return t;
    }

private:
    static constexpr int kSlots = 512;
    static constexpr std::int32_t kUnknown = 0;
    static constexpr std::int32_t kNone = 1;
    static constexpr std::ptrdiff_t kMinOffset = -(1 << 28), kMaxOffset = 1 << 28;
    static std::int32_t Encode(std::ptrdiff_t offset) { return static_cast<std::int32_t>(offset * 4 + 2); }
    static std::ptrdiff_t Offset(std::int32_t answer) { return (answer - 2) / 4; }
    static int NextSlot();
    template <class T> static int Slot() {
        static const int slot = NextSlot();
        return slot;
    }

    std::array<std::atomic<std::int32_t>, kSlots> answers_{};
};

} // namespace rh
