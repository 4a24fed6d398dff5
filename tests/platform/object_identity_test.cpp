// A destroyed object's block serves the next object of its size, so an address does not say which object
// a reference meant: references compare and hash what the object was, and maps keyed by them (the
// navigation updater's sources by surface, for one) keep an object and its successor apart.
#include "platform/base/ObjectPool.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace rh::test {
namespace {

// Takes its block from one set of object slabs in every build, as the release build's objects do (the
// sanitizer builds pass objects to the global allocator, which keeps freed blocks aside).
class SlabComponent : public Component {
public:
    static void* operator new(std::size_t size) { return Slabs().Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Slabs().Free(p, size); }

private:
    static object_pool::SizedSlabs& Slabs() {
        static object_pool::SizedSlabs slabs;
        return slabs;
    }
};

TEST(ObjectIdentity, AReferenceToADestroyedObjectIsNotItsSuccessorAtTheSameAddress) {
    Scene scene;
    GameObject* holder = scene.CreateGameObject("Holder");
    auto* a = holder->AddComponent<SlabComponent>();
    const Ref<Component> refA = a->RefAs<Component>();
    std::unordered_map<Ref<Component>, std::string, RefHash> names{{refA, "A"}};
    scene.Destroy(a);
    scene.FlushDestroys(0);

    auto* b = holder->AddComponent<SlabComponent>();
    ASSERT_EQ(static_cast<void*>(b), static_cast<void*>(a)) << "B took the block A left";
    const Ref<Component> refB = b->RefAs<Component>();

    EXPECT_FALSE(refA == refB);
    EXPECT_TRUE(refA.IsDangling());
    EXPECT_EQ(refB.Get(), b);
    EXPECT_TRUE(refA == Ref<Component>(refA)) << "a gone reference still equals its own copies";
    names[refB] = "B";
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at(refA), "A");
    EXPECT_EQ(names.at(refB), "B");
}

} // namespace
} // namespace rh::test
