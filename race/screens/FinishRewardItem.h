#pragma once
// One reward card of the finish screen: face down, it carries an amount of one currency, credited to the
// wallet the moment the card is set up. Flipping only shows it: after `_order` clip lengths the card's
// animator gets "OpenCard", and one clip length later the flip action gets the currency and amount.
#include <array>
#include <functional>
#include <utility>

#include "core/config/ConfigEnums.h"
#include "core/profile/Currency.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class TexureRef;

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class FinishRewardItem : public engine::Component {
 public:
  static constexpr const char* kOpenTrigger = "OpenCard";
  using FlipAction = std::function<void(Currency, int)>;

  engine::Ptr<engine::Image> _backImage, _frontImage, _icon;
  std::array<engine::Ptr<engine::Text>, 3> _amountLabels;  // by Currency: Gold, Bucks, Nuts
  engine::Ptr<engine::Animator> _am;

  // A card of a medal's own reward; gives [currency, amount].
  std::pair<Currency, int> Init(int order, RecordMedal medal, Currency currency, int amount, FlipAction onFlipCard);
  // A random card: the currency and amount the rewards table gives for a uniform draw in [0, 1].
  std::pair<Currency, int> InitRandom(int order, FlipAction onFlipCard,
                                      engine::Random& random = engine::Random::global());
  // Starts the flip on the card itself, so a card cleared away never reports a flip.
  void FlipCard();

  Currency GetCurrency() const { return _currency; }
  int GetAmount() const { return _thisAmount; }
  int Order() const { return _order; }

 private:
  std::pair<Currency, int> ConfigureCard(int order, Currency currency, int amount, FlipAction onFlipCard,
                                         const TexureRef* front, const TexureRef* back);
  static engine::Routine Flip(engine::Ptr<FinishRewardItem> self);

  int _order = 0;
  FlipAction _onFlipCard;
  Currency _currency = Currency::Gold;
  int _thisAmount = 0;
};
