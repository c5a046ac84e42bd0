#pragma once
// One item of the customization screen's lists: its label, picture, rarity colours, the applied and
// highlight marks, the lock with its price badge, and what the screen sorts and prices it by.
#include <string>
#include <vector>

#include "core/profile/Currency.h"
#include "core/profile/InventoryTypes.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CustomizationIcon : public engine::Component {
 public:
  ::CustomizationType CustomizationType = ::CustomizationType::Paint;  // set by each list's template
  engine::Ptr<engine::Button> Button;
  engine::Ptr<engine::Text> IconName;
  engine::Ptr<engine::Image> Icon;
  engine::Ptr<engine::GameObject> AppliedElement;
  engine::Ptr<engine::GameObject> Hightlight;
  std::vector<engine::Ptr<engine::Image>> RarityMainHeaders;
  std::vector<engine::Ptr<engine::Image>> RarityAdditiveHeaders;
  engine::Ptr<engine::GameObject> ContentLock;  // may be absent
  std::string SOName;                           // the item's asset name
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  engine::Ptr<engine::Text> BucksText;
  engine::Ptr<engine::Text> GoldText;
  engine::Ptr<engine::Image> BucksIcon;
  engine::Ptr<engine::Image> GoldIcon;

  // Gold prices take the Gold badge, every other currency the Bucks one; the price is shortened. It
  // only ever switches things on.
  void EnablePrice(bool enabled, ::Currency currency, int price);

  bool Highlighted() const;
  bool Applied() const;
  bool Locked() const;
  const std::string& NameText() const;  // "" without a label
};
