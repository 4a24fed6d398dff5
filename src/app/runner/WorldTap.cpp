#include "app/runner/WorldTap.h"

#include "app/runner/Runner.h"
#include "camera_input/TapPanel.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Printable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tutorial/blocks/TipView.h"

#include <cmath>

namespace rh {

namespace {
constexpr int kRunnerFinger = 0;

std::string At(Vector2 at) {
    return std::to_string(static_cast<int>(std::lround(at.x))) + "," +
           std::to_string(static_cast<int>(std::lround(at.y)));
}
// Where a finger lands on the object: the middle of what a tap can hit (its collider, which may stand
// above the object's foot), else the object's own point.
bool TouchPoint(const GameObject& target, Vector2& out) {
    const Collider* body = target.GetComponentInChildren<Collider>();
    Camera* cam = target.scene() ? Camera::MainIn(*target.scene()) : nullptr;
    if (!body || !cam)
        return TipView::ScreenPointOf(target, out);
    const Vector3 p = cam->WorldToScreenPoint(body->WorldBounds().center);
    if (p.z < 0.0f)
        return false;
    out = {p.x, p.y};
    return true;
}
} // namespace

bool TapObjectOnScreen(Runner& r, GameObject& target, const std::string& path) {
    EventSystem* es = EventSystem::Of(r.engine());
    if (!es) {
        r.err() << "error: this engine has no UI event system\n";
        return false;
    }
    Vector2 at;
    const Vector2 screen = es->ScreenSize();
    if (!target.activeInHierarchy() || !TouchPoint(target, at) || at.x < 0 || at.y < 0 || at.x >= screen.x ||
        at.y >= screen.y) {
        r.err() << "error: " << Quoted(path) << " is not on the screen\n";
        return false;
    }
    Graphic* top = es->Raycast(at);
    if (top && !top->worldSurface) {
        r.err() << "error: " << Quoted(path) << " is covered at " << At(at) << " by "
                << Quoted(top->gameObject().Path()) << "\n";
        return false;
    }
    TapPanel::LastTapped().Reset();
    es->PointerDown(kRunnerFinger, at);
    es->PointerUp(kRunnerFinger, at);
    // The world surface turned the touch into a world tap; with none shown the runner does it.
    if (!top)
        TapPanel::TapWorld(at);
    GameObject* hit = TapPanel::LastTapped().Get();
    if (!hit || !hit->IsChildOf(target)) {
        r.err() << "error: the touch at " << At(at) << " meant for " << Quoted(path) << " hit "
                << (hit ? Quoted(hit->Path()) : std::string("nothing")) << "\n";
        return false;
    }
    r.out() << "tap " << path << " at " << At(at) << "\n";
    return true;
}

} // namespace rh
