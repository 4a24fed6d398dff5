/*
 * Shows and hides the pieces of a source's stock by switching children of a folder on and off, and
 * picks the one folder that stands for a level. Nothing is stored here: the active flags of the
 * children are the whole state, so each call works from what earlier calls left.
 */
#include "sources/ResourcePieces.h"

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace rh::ResourcePieces {

int Count(const GameObject* folder) {
    return folder ? folder->childCount() : 0;
}

void HideFirstActive(GameObject* folder, int times) {
    if (!folder)
        return;
    // The search starts anew in each round, because the piece just hidden no longer counts as
    // active. Asking for more pieces than are active ends early.
    for (int t = 0; t < times; ++t) {
        GameObject* first = nullptr;
        for (GameObject* piece : folder->Children())
            if (piece->activeSelf()) {
                first = piece;
                break;
            }
        if (!first)
            return;
        first->SetActive(false);
    }
}

void ShowFirst(GameObject* folder, float count, bool hideOthers) {
    if (!folder)
        return;
    const auto pieces = folder->Children();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A fraction still shows its piece: a count of 2.5 activates indexes 0, 1 and 2.
        if (static_cast<float>(i) < count)
            pieces[i]->SetActive(true);
        else if (hideOthers)
            pieces[i]->SetActive(false);
    }
}

void HideFirst(GameObject* folder, float count) {
    if (!folder)
        return;
    const auto pieces = folder->Children();
    for (size_t i = 0; i < pieces.size() && static_cast<float>(i) < count; ++i)
        pieces[i]->SetActive(false);
}

GameObject* ShowLevelFolder(const std::vector<Ref<GameObject>>& folders, int level, bool show) {
    for (const auto& folder : folders)
        if (GameObject* f = folder.Get())
            f->SetActive(false);
    if (!show || folders.empty())
        return nullptr;
    const int last = static_cast<int>(folders.size()) - 1;
    // Levels count from 1: with three folders, level 0 or 1 gives index 0 and level 5 gives index
    // 2.
    GameObject* shown = folders[static_cast<size_t>(std::clamp(level - 1, 0, last))].Get();
    if (shown)
        shown->SetActive(true);
    return shown;
}

} // namespace rh::ResourcePieces
