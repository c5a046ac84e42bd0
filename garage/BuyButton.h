#pragma once
// The price on a Buy button: one icon and one text per currency (Gold, Bucks, Nuts), only the price's
// own shown. The garage's Buy button and the customization screen's use it.
#include <vector>

#include "core/profile/Currency.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BuyButton : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::Image>> _icons;  // by Currency
  std::vector<engine::Ptr<engine::Text>> _text;    // by Currency

  // Shows the price and remembers it for IsEnoughMoney.
  void SetSelectedPrice(Currency currency, int price);
  // The price's own icon and text (in plain decimal) enabled, every other one disabled.
  void SetupButton(Currency currency, int price);
  // The wallet holds the remembered price in its currency.
  bool IsEnoughMoney() const;

  Currency GetCurrency() const { return _currCurrency; }
  int GetPrice() const { return _currAmount; }

 private:
  Currency _currCurrency = Currency::Gold;
  int _currAmount = 0;
};
