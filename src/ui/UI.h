#pragma once
#include "core/MainRefs.h"

#include <string>
#include <string_view>
#include <utility>

namespace rh {

class IScriptableObjectData;

// The user-interface hub: owns the screen panels and starts crafts.
class UI : public MainRefs {
public:
    static inline Ref<UI> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;

    // The one way to localised text: the translation of `key` in the current language (right-to-left
    // languages prepared for display), or `defaultValue` when there is none. An empty translation is a
    // translation. A missing one is not logged.
    static std::string GetLocalizedString(std::string_view key, std::string_view defaultValue);
    // The asset's localised name and description: keys are its tagged "Name" followed by "Name" and
    // "Description"; the authored texts are the defaults.
    static std::pair<std::string, std::string> GetLocalizedNameDescription(const IScriptableObjectData& data);
};

} // namespace rh
