#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress (0 at 0, 1 at 1;
// the back eases overshoot on the way).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluateEase(Ease ease, float t);

}  // namespace engine
