#pragma once
#include "platform/math/Vector2.h"
#include "platform/tween/TweenHandle.h"

namespace rh {

class Graphic;
class Image;
class RectTransform;

// Value animations of UI elements, guarded by the element's life like the transform ones. The UI places
// elements by their anchored position, not their transform's, so moves go through these (scales go
// through the transform tweens: the UI scales by the object's local scale).
namespace UiTweens {
TweenHandle AnchoredMove(RectTransform& rt, Vector2 endValue, float duration);
TweenHandle AnchoredMoveY(RectTransform& rt, float endValue, float duration);
TweenHandle Fade(Graphic& g, float endAlpha, float duration);
TweenHandle Fill(Image& image, float endAmount, float duration);
} // namespace UiTweens

} // namespace rh
