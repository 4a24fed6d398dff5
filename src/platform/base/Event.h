#pragma once
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rh {

// A callback list. Subscribers keep the returned id (or bind an owner, whose death drops the entry)
// and remove themselves; removing or adding during a dispatch is safe: removed entries are skipped at
// once, entries added during a dispatch are first called by the next one.
template <class... Args> class Event {
public:
    using Id = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    Id Add(Fn fn) { return AddEntry(std::move(fn), {}, nullptr); }

    // Bound to an owner: never called once the owner is gone. `key` identifies the subscription for
    // Remove(owner, key), mirroring "remove this handler of that object".
    template <class O> Id Add(const Ref<O>& owner, Fn fn, const void* key = nullptr) {
        return AddEntry(std::move(fn), owner.Token(), key ? key : static_cast<const void*>(owner.Raw()),
                        static_cast<const void*>(owner.Raw()));
    }

    void Remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id)
                e.removed = true;
        Compact();
    }
    // Removes every subscription of `owner` made with `key` (or with no key).
    void Remove(const void* owner, const void* key = nullptr) {
        for (auto& e : entries_)
            if (e.owner == owner && (key == nullptr || e.key == key))
                e.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_)
            e.removed = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (auto& e : entries_)
            if (Live(e))
                return true;
        return false;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            n += Live(e) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!Live(entries_[i]))
                continue;
            // Copy: the callback may add entries and reallocate the list.
            Fn fn = entries_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Id id;
        Fn fn;
        std::shared_ptr<LifeToken> life;
        const void* key = nullptr;
        const void* owner = nullptr;
        bool bound = false;
        bool removed = false;
    };

    static bool Live(const Entry& e) { return !e.removed && (!e.bound || (e.life && e.life->alive)); }

    Id AddEntry(Fn fn, std::shared_ptr<LifeToken> life, const void* key, const void* owner = nullptr) {
        Entry e{++nextId_, std::move(fn), std::move(life), key, owner, false, false};
        e.bound = e.life != nullptr;
        entries_.push_back(std::move(e));
        return nextId_;
    }
    void Compact() {
        if (depth_ > 0)
            return;
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 0;
    int depth_ = 0;
};

} // namespace rh
