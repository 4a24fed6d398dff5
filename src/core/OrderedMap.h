#pragma once
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rh {

// A small map that enumerates its entries in the order they were first inserted. Saved dictionaries are
// written in that order, so a load-then-save keeps the file stable. Lookups are linear: these maps hold a
// handful of entries.
template <class K, class V> class InsertionOrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key)
                return it;
        return entries_.end();
    }
    const_iterator find(const K& key) const {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key)
                return it;
        return entries_.end();
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // Like std::map::insert: an existing key keeps its value and its place.
    std::pair<iterator, bool> insert(K key, V value) {
        if (auto it = find(key); it != end())
            return {it, false};
        entries_.emplace_back(std::move(key), std::move(value));
        return {std::prev(entries_.end()), true};
    }

    // A new key is appended with a value-initialised V.
    V& operator[](const K& key) {
        if (auto it = find(key); it != end())
            return it->second;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    V& at(const K& key) {
        if (auto it = find(key); it != end())
            return it->second;
        throw std::out_of_range("InsertionOrderedMap::at: no such key");
    }
    const V& at(const K& key) const {
        if (auto it = find(key); it != end())
            return it->second;
        throw std::out_of_range("InsertionOrderedMap::at: no such key");
    }

    // The remaining entries keep their relative order. Returns the number of entries removed (0 or 1).
    std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end())
            return 0;
        entries_.erase(it);
        return 1;
    }

    bool operator==(const InsertionOrderedMap&) const = default;

private:
    std::vector<value_type> entries_;
};

} // namespace rh
