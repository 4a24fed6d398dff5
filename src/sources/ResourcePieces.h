#pragma once

namespace rh {

class GameObject;

// The visible pieces of a source's stock: the children of one folder, in child order.
namespace ResourcePieces {
int Count(const GameObject* folder);
// Deactivates the first active piece, `times` times.
void HideFirstActive(GameObject* folder, int times);
// Activates the pieces whose index is below `count`; with `hideOthers` every other piece goes.
void ShowFirst(GameObject* folder, float count, bool hideOthers);
// Deactivates the pieces whose index is below `count`.
void HideFirst(GameObject* folder, float count);
} // namespace ResourcePieces

} // namespace rh
