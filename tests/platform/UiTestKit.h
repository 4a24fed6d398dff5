#pragma once
// Shared by the UI suites: an engine with the UI's event system on a fixed 1080 x 1920 screen that reads
// no window input (the tests send the pointers), and helpers to build widget trees from JSON.
#include "SceneTestKit.h"
#include "platform/PlatformTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

#include <string>

namespace rh::test {

// Calls back the test through a registered method, so bindings by name can be checked.
class UiProbe : public Component {
public:
    void Ping() { Journal::Get().Add("Ping " + gameObject().name()); }
    void Say(std::string what) { Journal::Get().Add("Say " + what); }
    void Open(GameObject* panel) { Journal::Get().Add("Open " + (panel ? panel->name() : std::string("-"))); }
    void Value(float v) { Journal::Get().Add("Value " + std::to_string(static_cast<int>(v * 100))); }
    static void Methods(MethodBuilder<UiProbe>& b) {
        b("Ping", &UiProbe::Ping);
        b("Say", &UiProbe::Say);
        b("Open", &UiProbe::Open);
        b("Value", &UiProbe::Value);
    }
};

inline void RegisterUiKitTypes() {
    RegisterKitTypes();
    RegisterPlatformComponents();
    static bool done = false;
    if (!done) {
        done = true;
        TypeRegistry::Instance().RegisterComponent<UiProbe>("UiProbe");
    }
}

// A UI element as scene JSON: a RectTransform with the given anchors, position and size, plus extra
// components and children (both JSON text, comma-separated entries).
inline std::string Element(const std::string& name, const std::string& rect, const std::string& extra = "",
                           const std::string& children = "", bool active = true) {
    std::string s = "{\"name\": \"" + name + "\", ";
    if (!active)
        s += "\"active\": false, ";
    s += "\"components\": [{\"type\": \"RectTransform\"" + (rect.empty() ? "" : ", " + rect) + "}";
    if (!extra.empty())
        s += ", " + extra;
    s += "]";
    if (!children.empty())
        s += ", \"children\": [" + children + "]";
    return s + "}";
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiKitTypes();
        events = &engine->AddSystem(std::make_unique<EventSystem>(*engine));
        events->readInput = false;
        events->SetScreenSize(1080, 1920);
    }
    // A scene with one canvas (scale 1 unless given) holding `children`, then one frame.
    void LoadCanvas(const std::string& children, float scale = 1.0f, const std::string& more = "") {
        std::string json =
            "{\"name\": \"Ui\", \"objects\": [" +
            Element("Canvas", "", "{\"type\": \"Canvas\", \"scaleFactor\": " + std::to_string(scale) + "}",
                    children) +
            (more.empty() ? "" : ", " + more) + "]}";
        Load(json, "Ui");
        Frames(1);
    }
    RectTransform* Rt(std::string_view path) { return Get<RectTransform>(path); }
    void Click(Vector2 at) {
        events->PointerDown(kMousePointer, at);
        events->PointerUp(kMousePointer, at);
    }
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        events->PointerDown(kMousePointer, from);
        for (int i = 1; i <= steps; ++i)
            events->PointerMove(kMousePointer, from + (to - from) * (static_cast<float>(i) / steps));
        events->PointerUp(kMousePointer, to);
    }

    EventSystem* events = nullptr;
};

} // namespace rh::test
