#pragma once
#include "core/IIDExtention.h"
#include "platform/scene/Component.h"

namespace rh {

// Gives an id to a scene object that has no other id-bearing component (loot containers find theirs here).
class IDHelper : public Component, public IIDExtention {
public:
    std::string id;

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }

    template <class V> static void Fields(V& v) { v("id", &IDHelper::id); }
};

// Marks the object that holds the level's id assignments; the ids themselves are authored.
class IDManager : public Component {};

} // namespace rh
