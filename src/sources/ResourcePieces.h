#pragma once
#include <vector>

namespace rh {

class GameObject;
template <class T> class Ref;

// The visible pieces of a source's stock: the children of one folder, in child order.
namespace ResourcePieces {
int Count(const GameObject* folder);
// Deactivates the first active piece, `times` times.
void HideFirstActive(GameObject* folder, int times);
// Activates the pieces whose index is below `count`; with `hideOthers` every other piece goes.
void ShowFirst(GameObject* folder, float count, bool hideOthers);
// Deactivates the pieces whose index is below `count`.
void HideFirst(GameObject* folder, float count);
// Hides every folder of a source's one-folder-per-level list, then with `show` shows and answers the one
// of `level` (the last past the list's end); none with an empty list.
GameObject* ShowLevelFolder(const std::vector<Ref<GameObject>>& folders, int level, bool show);
} // namespace ResourcePieces

} // namespace rh
