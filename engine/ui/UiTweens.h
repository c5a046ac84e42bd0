#pragma once
// Tweens of UI values, each owned by the widget it moves.
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

inline Tween fadeTo(Graphic& g, float alpha, float duration) {
  return Tweens::alphaTo([&g] { return g.color; }, [&g](Color c) { g.color = c; }, alpha, duration).setOwner(g);
}
inline Tween colorTo(Graphic& g, Color end, float duration) {
  return Tweens::colorTo([&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, duration).setOwner(g);
}
inline Tween fadeTo(CanvasGroup& group, float alpha, float duration) {
  return Tweens::floatTo([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration)
      .setOwner(group);
}
inline Tween fillTo(Image& image, float amount, float duration) {
  return Tweens::floatTo([&image] { return image.fillAmount(); }, [&image](float f) { image.setFillAmount(f); },
                         amount, duration)
      .setOwner(image);
}

}  // namespace engine::ui
