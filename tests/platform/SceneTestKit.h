/*
 * Records component lifecycle callbacks as lines of text and runs an engine under test control, so
 * suites can check which callbacks ran and in what order. A test loads a scene from JSON, steps it
 * with fixed time steps, then queries the journal that the probes wrote to. The journal is one
 * process-wide object, so the fixture empties it before and after each test. The component types
 * must be registered before a scene names them, which the fixture's setup takes care of.
 */
#pragma once
// Shared by the engine-layer suites: a journal of lifecycle callbacks, two test components and an
// engine fixture on a simulated clock with the test content folder.
#include "platform/engine/Engine.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh::test {

// What happened, in order: "Awake A", "OnEnable A", "Start A", ...
class Journal {
public:
    static Journal& Get() {
        static Journal j;
        return j;
    }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    // A live reference: later Add and Clear calls show through it, while WithPrefix returns copies
    // that outlast them.
    const std::vector<std::string>& Lines() const { return lines_; }
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }
    // Index of the first (or last) line equal to `line`, or starting with `prefix`; -1 when none.
    int First(std::string_view line) const { return Find(line, false, false); }
    int Last(std::string_view line) const { return Find(line, false, true); }
    // A plain text prefix, not a whole word: "Awake A" also matches "Awake A.x" and "Awake AB".
    int FirstWithPrefix(std::string_view prefix) const { return Find(prefix, true, false); }
    int LastWithPrefix(std::string_view prefix) const { return Find(prefix, true, true); }
    std::vector<std::string> WithPrefix(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines_)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }

private:
    // With "Awake A", "Start A", "Awake B" and the prefix "Awake", the first match is 0 and the
    // last is 2. When comparing two indexes for order, rule out -1 first, as it sorts before any
    // real line.
    int Find(std::string_view s, bool prefix, bool last) const {
        int found = -1;
        for (size_t i = 0; i < lines_.size(); ++i) {
            bool hit = prefix ? lines_[i].rfind(s, 0) == 0 : lines_[i] == s;
            if (hit) {
                // Without the break, later hits overwrite this one, which leaves the last match.
                found = static_cast<int>(i);
                if (!last)
                    break;
            }
        }
        return found;
    }
    std::vector<std::string> lines_;
};

// Writes every callback to the journal as "<Callback> <object>[.<id>]".
class TestProbe : public Component {
public:
    std::string id;
    template <class V> static void Fields(V& v) { v("id", &TestProbe::id); }
    // The type is not part of the label, so two probes on one object need different ids to be told
    // apart.
    std::string Label() const { return id.empty() ? gameObject().name() : gameObject().name() + "." + id; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { Journal::Get().Add(std::string(what) + " " + Label()); }
};

class TestEarlyProbe : public TestProbe {
public:
    static constexpr int kExecutionOrder = -100;
};

class TestLateProbe : public TestProbe {
public:
    static constexpr int kExecutionOrder = 100;
};

// Callbacks the test plugs in.
class TestHook : public Component {
public:
    using Fn = std::function<void(TestHook&)>;
    // Not listed as fields, so a test assigns these in code on the component it has fetched.
    Fn onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;
    void Start() override { Call(onStart); }
    void FixedUpdate() override { Call(onFixedUpdate); }
    void Update() override { Call(onUpdate); }
    void LateUpdate() override { Call(onLateUpdate); }
    void OnDestroy() override { Call(onDestroy); }

private:
    // Calling an empty std::function throws, so hooks left unset are skipped.
    void Call(const Fn& f) {
        if (f)
            f(*this);
    }
};

// Runs in every test's setup, but the flag lets the registrations happen once per process.
inline void RegisterKitTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<TestProbe>("TestProbe");
    r.RegisterComponent<TestEarlyProbe>("TestEarlyProbe");
    r.RegisterComponent<TestLateProbe>("TestLateProbe");
    r.RegisterComponent<TestHook>("TestHook");
}

inline DateTime TestStartUtc() {
    return *DateTime::FromParts(2024, 3, 1, 8, 0, 0, 0, DateTimeKind::Utc);
}

inline EngineOptions TestEngineOptions() {
    EngineOptions o;
    // RH_TEST_FIXTURES must be a string literal, as it is joined to the path at compile time.
    o.contentDir = RH_TEST_FIXTURES "/content";
    o.simulatedClock = true;
    o.simulatedStartUtc = TestStartUtc();
    return o;
}

constexpr double kFrame = 1.0 / 60.0;

// A fresh engine per test, the journal emptied.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterKitTypes();
        Journal::Get().Clear();
        engine = std::make_unique<Engine>(TestEngineOptions());
    }
    void TearDown() override {
        // The engine goes first, so that lines written while it is destroyed are cleared too.
        engine.reset();
        Journal::Get().Clear();
    }

    // A failed ASSERT_TRUE leaves only this function; the calling test carries on unless it checks
    // for the failure.
    void Load(std::string_view json, const std::string& sceneName = "Test") {
        auto result = engine->LoadSceneJson(Json::parse(json), "test.json", sceneName);
        ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    }
    Scene& scene() { return engine->scene(); }
    GameObject* At(std::string_view path) { return engine->scene().FindByPath(path); }
    // Null both when the path finds no object and when the object lacks the component.
    template <class T> T* Get(std::string_view path) {
        GameObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Frames(30) at the default step advances half a simulated second; zero or a negative count
    // runs nothing.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine->Frame(dt);
    }
    Journal& journal() { return Journal::Get(); }

    std::unique_ptr<Engine> engine;
};

} // namespace rh::test
