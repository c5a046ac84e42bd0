#pragma once
// The widget of one reward kind on a season-pass cell or a featured reward: the ready decoration with
// the gather button under it, the gathered mark, the amount or the item's picture, name and colours,
// and for a car its class letter, rating and preview button.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

struct Car;
struct TuneReward;

class SeasonPassRewardIcon : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> CanGatherGO;
  engine::Ptr<engine::Button> GatherButton;
  engine::Ptr<engine::GameObject> GatheredMark;
  engine::Ptr<engine::Text> Amount;
  engine::Ptr<engine::Image> Icon;
  engine::Ptr<engine::Text> Name;
  std::vector<engine::Ptr<engine::Image>> RarityMainColors, RaritySecondaryColors, ClassColors;
  engine::Ptr<engine::Button> PreviewButton;
  engine::Ptr<engine::Text> Class;
  engine::Ptr<engine::Text> Rating;

  void Show(bool on);
  // Shows the widget with the car's card (base rating); the preview button opens car `position`'s
  // preview for the season pass, bound once however often it is drawn.
  void ShowCar(const Car& car, int position);
  // Shows the widget with the item's picture, name and rarity colours.
  void ShowTune(const TuneReward& item);
};
