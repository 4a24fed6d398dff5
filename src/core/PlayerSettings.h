#pragma once
#include "platform/time/DateTime.h"

#include <cstdint>

namespace rh {

// What the settings panel, the rating prompt, the consent panel and the picture story remember between
// launches: the save record's fields of the same names, handed to the screen's components through
// ICampSaver.
struct PlayerSettings {
    std::int32_t rateUsCount = 0;
    DateTime lastDateRateUsShown;
    std::int32_t rateUsStarsCount = 0;
    bool isGDRPAccepted = false;
    std::int32_t comicsCount = -1;
    std::int32_t sceneIndex = 0;
    bool isSoundOn = true;
    bool isMusicOn = true;
};

} // namespace rh
