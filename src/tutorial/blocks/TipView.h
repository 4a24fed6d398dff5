#pragma once
#include "platform/assets/Template.h"
#include "platform/base/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>

namespace rh {

class Component;
class GameObject;

// What every tip kind does with its widgets: creating a tip from its template, filling its text, placing
// it, bouncing it, and showing a copy of a button above the cover.
namespace TipView {

// A tip made from `tpl` under `folder`; none (and an error naming `owner`) when either is missing.
GameObject* Create(Component& owner, const TemplateRef& tpl, GameObject* folder);
// Puts `text` in the tip's label (the descendant named "Text").
void SetText(GameObject* tip, const std::string& text);
// Keeps the tip's label in the current language: the table's words for `key` ("tutorial_" + the part's
// id), else `fallback`.
void SetTipText(GameObject* tip, const std::string& key, const std::string& fallback);
// The text the tip's label shows, empty when it has none.
std::string TextOf(const GameObject* tip);
// Sets the image below the descendant "Image Mask" to the sprite; an empty sprite hides the icon.
void SetIcon(GameObject* tip, const std::string& sprite);
// Moves the tip's pivot to a screen point, shifted by `correction` canvas units.
void PlaceAt(GameObject* tip, Vector2 screen, Vector3 correction);
// Shifts the tip from where its template puts it by `correction` canvas units.
void PlaceOwn(GameObject* tip, Vector3 correction);
// The tip's first child rises 30 units over 1 s and falls back, again and again.
void Bounce(GameObject* tip);
// Where `target` stands on the screen: the centre of a screen element, or a world object's projection
// by the main camera. None when it cannot be seen.
bool ScreenPointOf(const GameObject& target, Vector2& out);
// A copy of the screen element `target` under `folder`, over the original and of its size: pressing it
// runs the original's handlers. None when the target is no laid-out screen element.
GameObject* CopyAbove(Component& owner, const GameObject& target, GameObject* folder);
// A copy's button follows the original's interactable state (the hub and the list change it).
void MirrorInteractable(const Ref<GameObject>& copy, const GameObject* original);
// Destroys the object (at the end of the tick) and clears the reference.
void Remove(Ref<GameObject>& object);
void Show(const Ref<GameObject>& object, bool on);

} // namespace TipView

} // namespace rh
