#pragma once

namespace rh {

class GameObject;

// Every floating panel the hub creates is handed the object that asked for it and the point it hangs
// from (which may be absent) right after it is made.
class ICraftPanelUI {
public:
    virtual ~ICraftPanelUI() = default;
    virtual void SetParameters(GameObject* caller, GameObject* point) = 0;
};

} // namespace rh
