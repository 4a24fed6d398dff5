#pragma once
#include <memory>

namespace rh {

// Shared by an object and every weak reference to it; cleared when the object is torn down, so a
// reference to a destroyed object reads as gone instead of dangling.
struct LifeToken {
    bool alive = true;
};

// A weak reference to an engine object (or to one of its interfaces). Copyable, comparable, hashable,
// and empty once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p, std::shared_ptr<LifeToken> token) : ptr_(p), token_(std::move(token)) {
        if (!ptr_)
            token_.reset();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : ptr_(o.Raw()), token_(o.Token()) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True for a reference that once pointed at something that is now destroyed.
    bool IsDangling() const { return token_ && !token_->alive; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Identity comparison: a gone reference still equals other references to the same dead object, and
    // never a later object that took its address (the object slabs hand freed blocks straight on).
    template <class U> bool operator==(const Ref<U>& o) const { return Identity() == o.Identity(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    T* Raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    // What the object is, as opposed to where it was: its life token, which no other object can have
    // while this reference holds it. Null for an empty reference.
    const void* Identity() const { return token_.get(); }

    // Casting between related types, keeping the liveness token.
    template <class U> Ref<U> As() const {
        if (!Get())
            return {};
        if (auto* u = dynamic_cast<U*>(ptr_))
            return Ref<U>(u, token_);
        return {};
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

struct RefHash {
    template <class T> size_t operator()(const Ref<T>& r) const {
        return std::hash<const void*>()(r.Identity());
    }
};

} // namespace rh
