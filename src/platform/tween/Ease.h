#pragma once

namespace rh {

// Shapes of a tween's progress over one play. Each maps 0 to 0 and 1 to 1; OutBack overshoots past 1
// on the way.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine };

// The ease of every value tween that sets none (the library default, the one common tween libraries
// use). Sequences are the exception: their own time runs linearly unless told otherwise.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for `t` in [0, 1] (clamped), exactly 0 at the start and exactly 1 at the end.
float EvaluateEase(Ease ease, float t);

} // namespace rh
