#pragma once
// One stat's improve button on the upgrade page: the next step's Bucks and Nuts prices and gain, the
// steps taken, and the purchase of the next step. At the letter's maximum, or without a next step in
// the stat's list, the max label stands in its place.
#include <array>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

struct Car;
class SoundsContainer;
class UpgradesContainer;

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

class ImproveCarButton : public engine::Component {
 public:
  ImproveType _improveType = ImproveType::None;
  engine::Ptr<engine::Text> _bucksPrice;
  engine::Ptr<engine::Text> _nutsPrice;
  engine::Ptr<engine::Text> _stepsText;
  engine::Ptr<engine::Text> _prirostText;
  engine::Ptr<engine::Button> _btn;
  engine::Ptr<engine::GameObject> _maxLabel;
  engine::Ptr<engine::AudioSource> _upgradeSoundSource;

  int maxRating = 0;
  int prirost = 0;
  std::array<int, 2> prices{0, 0};  // Bucks, Nuts

  void awake() override;

  void Init(Car& car);
  void CheckAvaliable();
  void EnableButton();
  void DisableButton();
  // {current step, last step of the stat's list}; {0, 0} for `None`.
  std::array<int, 2> GetCurAndMaxSteps() const;
  // The stat's curves at its upgraded rating, truncated toward zero; {0, 0} for `None`.
  std::array<int, 2> GetPrices() const;
  // The next step's gain; -1 for `None`, 0 without a next step.
  int GetPrirost() const;
  int GetCurrentRating() const;
  int GetNewStep() const;
  // The stat's list has a step after the current one.
  bool HasNextStep() const;
  void Improve();

 private:
  int CurrentStep() const;

  Car* _car = nullptr;
  const UpgradesContainer* _uc = nullptr;
  const SoundsContainer* _sc = nullptr;
};
