/*
 * Exercises Event, first as a plain list of callbacks and then with subscriptions tied to a
 * GameObject. The callbacks record what ran in locals captured by reference, and several of them
 * change the subscriber list while a dispatch is still running. The owner test uses the EngineTest
 * fixture, because a requested destroy needs a frame before it is carried out.
 */
#include "SceneTestKit.h"

#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rh {
namespace {

TEST(Event, AddInvokeRemoveAndCount) {
    Event<int, const std::string&> e;
    EXPECT_FALSE(e.HasSubscribers());
    std::vector<std::string> got;
    auto a = e.Add([&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
    auto b = e.Add([&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); });
    EXPECT_NE(a, b);
    EXPECT_EQ(e.Count(), 2u);
    e(1, "x");
    e.Remove(a);
    e.Invoke(2, "y");
    // Subscribers run in the order they were added, so a1x precedes b1x; with a removed, the
    // second dispatch adds b2y alone.
    EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    e.Remove(a); // removing twice is harmless
    EXPECT_EQ(e.Count(), 1u);
    e.Clear();
    EXPECT_FALSE(e.HasSubscribers());
    e(3, "z");
    EXPECT_EQ(got.size(), 3u);
}

TEST(Event, ChangesDuringADispatchAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the lambdas, which capture them by reference and read the ids that Add has
    // stored by the time of the dispatch.
    Event<>::Id self = 0, later = 0;
    bool added = false;
    e.Add([&] { calls.push_back("first"); });
    self = e.Add([&] {
        calls.push_back("self");
        e.Remove(self);
    });
    e.Add([&] {
        calls.push_back("remover");
        e.Remove(later);
        // Without this guard the second dispatch would subscribe another copy and the final count
        // would be 4, not 3.
        if (!added) {
            added = true;
            e.Add([&] { calls.push_back("added"); });
        }
    });
    later = e.Add([&] { calls.push_back("later"); });
    e();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "remover"}))
        << "a removed subscriber is skipped at once; one added is not called by this dispatch";
    calls.clear();
    e();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "remover", "added"}));
    EXPECT_EQ(e.Count(), 3u);
}

TEST(Event, ClearDuringADispatchStopsTheRest) {
    Event<> e;
    int after = 0;
    e.Add([&] { e.Clear(); });
    e.Add([&] { ++after; });
    e();
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, ANestedDispatchSeesTheSameRemovals) {
    Event<int> e;
    std::vector<int> seen;
    Event<int>::Id victim = 0;
    // Depth 0 removes the victim and dispatches again with 1, where the recursion ends. A victim
    // still reached would leave 101 from the inner dispatch or 100 from the outer one.
    e.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            e.Remove(victim);
            e(1);
        }
    });
    victim = e.Add([&](int depth) { seen.push_back(100 + depth); });
    e(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.Count(), 1u);
}

class EventOwners : public test::EngineTest {};

TEST_F(EventOwners, SubscriptionsOfADestroyedOwnerAreDropped) {
    Load(R"({"objects": [{"name": "Listener"}, {"name": "Other"}]})");
    Event<int> e;
    int listener = 0, other = 0;
    int keyA = 0, keyB = 0; // addresses used as handler keys
    Ref<GameObject> owner = At("Listener")->ref();
    e.Add(
        owner, [&](int v) { listener += v; }, &keyA);
    e.Add(
        owner, [&](int v) { listener += 10 * v; }, &keyB);
    e.Add(At("Other")->ref(), [&](int v) { other += v; });
    e(1);
    // One dispatch of 1 reaches both handlers of the same owner: 1 + 10 * 1 = 11.
    EXPECT_EQ(listener, 11);

    e.Remove(owner.Raw(), &keyB); // "remove this handler of that object"
    e(1);
    EXPECT_EQ(listener, 12);

    scene().Destroy(At("Listener"));
    // Destroy is a request, so a frame must pass before the owner is gone and its subscription
    // with it.
    engine->Frame(test::kFrame);
    EXPECT_EQ(e.Count(), 1u);
    e(1);
    EXPECT_EQ(listener, 12);
    // Three dispatches of 1 reached this handler, whatever happened to the other owner.
    EXPECT_EQ(other, 3);

    e.Remove(At("Other"));
    EXPECT_FALSE(e.HasSubscribers());
}

} // namespace
} // namespace rh
