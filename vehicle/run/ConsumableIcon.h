#pragma once
// A booster's HUD icon: its count and, while a timed booster runs, a countdown with a shrinking fill.
#include "core/profile/PlayerInventory.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ConsumableIcon : public engine::Component {
 public:
  BoosterType consumableType = BoosterType::Nitro;
  engine::Ptr<engine::Image> fillImage;
  engine::Ptr<engine::Text> amountText, timerText;
  engine::Ptr<engine::GameObject> passiveLayer, activeLayer;

  bool IsActive() const { return isActive; }
  float Duration() const { return duration; }
  float Elapsed() const { return curDuration; }

  // The booster count; the nitro icon shows the tutorial's allowance during the tutorial run.
  void UpdateAmount();
  void Activate(float boosterDuration);
  void Deactivate();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

 private:
  bool isActive = false;
  float duration = 0, curDuration = 0;
  int _subscription = 0;
};
