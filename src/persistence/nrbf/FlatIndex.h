#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace rh::nrbf {

// Key -> object id, open addressing: no node per entry, which a camp of many records notices.
// A slot reference is valid until the next insertion.
template <class Key, class Hash = std::hash<Key>> class FlatIndex {
public:
    // The id stored for the key; a new key gets 0.
    std::int32_t& operator[](const Key& key) {
        if ((count_ + 1) * 2 > slots_.size())
            Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        const std::size_t hash = Hash{}(key) | 1; // 0 marks a free slot
        std::size_t i = hash & (slots_.size() - 1);
        while (slots_[i].hash) {
            if (slots_[i].hash == hash && slots_[i].key == key)
                return slots_[i].value;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = Slot{key, hash, 0};
        ++count_;
        return slots_[i].value;
    }

private:
    struct Slot {
        Key key{};
        std::size_t hash = 0;
        std::int32_t value = 0;
    };

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (!s.hash)
                continue;
            std::size_t i = s.hash & (slots_.size() - 1);
            while (slots_[i].hash)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Eight bytes at a time: texts here are short ids and names.
struct TextHash {
    std::size_t operator()(std::string_view s) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, s.data() + i, s.size() - i);
        h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }
};

// Text -> object id, for texts that outlive the index: slots of 16 bytes keep a large camp's table in
// cache; the hash is recomputed only when the table grows.
class TextIndex {
public:
    std::int32_t& operator[](std::string_view key);

private:
    struct Slot {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::int32_t value = 0;
    };
    void Rehash(std::size_t capacity);

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Pointers are aligned and close together: spread their bits before masking.
struct PointerHash {
    std::size_t operator()(const void* p) const {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
};

} // namespace rh::nrbf

namespace rh::nrbf {

inline std::int32_t& TextIndex::operator[](std::string_view key) {
    if ((count_ + 1) * 2 > slots_.size())
        Rehash(slots_.empty() ? 1024 : slots_.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = TextHash{}(key)&mask;
    while (slots_[i].data) {
        if (slots_[i].size == key.size() && std::memcmp(slots_[i].data, key.data(), key.size()) == 0)
            return slots_[i].value;
        i = (i + 1) & mask;
    }
    // A texts's data is never null here: it comes from a std::string.
    slots_[i] = Slot{key.data(), static_cast<std::uint32_t>(key.size()), 0};
    ++count_;
    return slots_[i].value;
}

inline void TextIndex::Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.data)
            continue;
        std::size_t i = TextHash{}(std::string_view(s.data, s.size)) & mask;
        while (slots_[i].data)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

} // namespace rh::nrbf
