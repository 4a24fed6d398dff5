#pragma once
#include "core/MainRefs.h"

namespace rh {

// Starts the social-network SDK when the scene is made and reports the app's activation; while the SDK
// covers the game (its own screens), the game's time stands still.
class SocialSdkStarter : public MainRefs {
public:
    void Awake() override;
};

} // namespace rh
