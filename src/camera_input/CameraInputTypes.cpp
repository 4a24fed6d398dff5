/*
 * Registers the camera and touch-input components by name, doing the work on the first call alone.
 */
#include "camera_input/CameraInputTypes.h"

#include "camera_input/LeftRightStick.h"
#include "camera_input/MainPersonHandler.h"
#include "camera_input/TapPanel.h"
#include "camera_input/ThirdPersonCamera.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterCameraInputTypes() {
    // Lives as long as the process, so later calls return before they reach the registry.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<TapPanel>("TapPanel");
    r.RegisterComponent<ThirdPersonCamera>("ThirdPersonCamera");
    r.RegisterComponent<LeftRightStick>("LeftRightStick");
    r.RegisterComponent<MainPersonHandler>("MainPersonHandler");
}

} // namespace rh
