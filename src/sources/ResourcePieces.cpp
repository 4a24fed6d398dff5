#include "sources/ResourcePieces.h"

#include "platform/scene/GameObject.h"

namespace rh::ResourcePieces {

int Count(const GameObject* folder) {
    return folder ? folder->childCount() : 0;
}

void HideFirstActive(GameObject* folder, int times) {
    if (!folder)
        return;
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

} // namespace rh::ResourcePieces
