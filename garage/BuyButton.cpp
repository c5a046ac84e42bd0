#include "garage/BuyButton.h"

#include <string>

#include "core/profile/PlayerWallet.h"
#include "engine/ui/Graphic.h"

void BuyButton::SetSelectedPrice(Currency currency, int price) {
  SetupButton(currency, price);
  _currCurrency = currency;
  _currAmount = price;
}

void BuyButton::SetupButton(Currency currency, int price) {
  for (std::size_t i = 0; i < _icons.size(); ++i) {
    const bool own = static_cast<int>(i) == static_cast<int>(currency);
    if (i < _text.size())
      if (auto* text = _text[i].get()) {
        text->setEnabled(own);
        if (own) text->text = std::to_string(price);
      }
    if (auto* icon = _icons[i].get()) icon->setEnabled(own);
  }
}

bool BuyButton::IsEnoughMoney() const {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  return wallet && wallet->IsEnoughMoney(_currCurrency, _currAmount);
}
