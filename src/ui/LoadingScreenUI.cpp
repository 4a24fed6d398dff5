/*
 * Copies the scene loader's progress to the bar and the labels on each update, and leaves the
 * screen untouched while there is no loader.
 */
#include "ui/LoadingScreenUI.h"

#include "core/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"

#include <cmath>

namespace rh {

void LoadingScreenUI::Update() {
    const SceneLoader* loader = sceneLoader.Get();
    if (!loader)
        return;
    const float progress = loader->Progress();
    if (Image* bar = progressBar.Get())
        bar->SetFillAmount(progress);
    // The index counts from 0, so index 0 reads as level 1.
    if (Text* level = levelText.Get())
        level->SetText(UI::GetLocalizedString("Level", "Level") + " " +
                       std::to_string(loader->SceneIndex() + 1));
    if (Text* label = progressText.Get()) {
        if (loader->LoadFailed()) {
            label->SetText(
                UI::GetLocalizedString("The level cannot be loaded", "The level cannot be loaded"));
        } else {
            // Rounded down, so 99.5 still reads 99%; the small addend lets 28.99995, a float just
            // short of 29, read 29%.
            const int percent = static_cast<int>(std::floor(progress * 100.0f + 1e-4f));
            label->SetText(UI::GetLocalizedString("Loading", "Loading") + " " + std::to_string(percent) +
                           "%");
        }
    }
}

} // namespace rh
