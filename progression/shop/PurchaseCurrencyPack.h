#pragma once
// One pack widget of the shop: its contents (car cards, amount labels under it), its price and old
// price, and its buy button. A pack that cannot be bought again hides for good once bought.
#include <string>

#include "core/config/PacksContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class CarsContainer;

namespace engine {
class Button;
class Text;
}  // namespace engine

// What a widget shows of its pack; any other value shows no contents.
enum class PackType { Sale = 0, CarPack = 1, Currency = 2 };

class PurchaseCurrencyPack : public engine::Component {
 public:
  PackType _packType = PackType::Sale;
  std::string _id;  // empty: a widget without a pack
  engine::Ptr<engine::Button> _button;
  engine::Ptr<engine::Text> _priceText;
  engine::Ptr<engine::Text> _oldPriceText;  // optional
  bool _repurchasable = false;
  const PacksContainer* _packsCnt = nullptr;
  const CarsContainer* _carsCnt = nullptr;
  PacksContainer::Pack _pack;

  // The old price shown beside a pack's price: three times it.
  static long long OldPrice(int price);

  const std::string& GetID() const { return _id; }
  // Bought before and not to be bought again.
  bool IsPackPurchased() const;
  // The buy button: the price in Gold for the pack's contents, or the not-enough dialog.
  void Purchase();
  // Hides the widget unless the pack can be bought again (and lets the page show its notice).
  void Purchased();

  // The widget sets itself up when it is created (on a page, when the page first shows).
  void awake() override;

 private:
  void ShowContents();
};
