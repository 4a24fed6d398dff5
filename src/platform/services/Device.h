#pragma once

namespace rh {

enum class DeviceClass { desktop, handheld };

// What the game may ask about the machine it runs on.
struct Device {
    DeviceClass deviceClass = DeviceClass::desktop;
    bool developerMode = false; // development builds and --dev runs: debug panels and cheats

    bool isHandheld() const { return deviceClass == DeviceClass::handheld; }
};

} // namespace rh
