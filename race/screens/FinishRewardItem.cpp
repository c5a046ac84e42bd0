/*
 * Sets up a reward card and later opens it. Init takes a fixed currency and amount, InitRandom
 * draws them from the rewards table, and both end in ConfigureCard, which fills the pictures, pays
 * the wallet and stores what the flip will report. FlipCard needs that setup first, because its
 * routine reads the stored order, amount and action. The flip moves no money.
 */
#include "race/screens/FinishRewardItem.h"

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/profile/PlayerWallet.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {
// A missing reference or an unresolved texture clears the image instead of leaving the template's
// picture.
void showPicture(engine::Image* image, const TexureRef* picture) {
  if (!image) return;
  auto texture = picture ? engine::AssetTable::resolveAs<engine::Texture2D>(picture->path, picture->guid) : nullptr;
  image->setSprite(texture ? engine::Sprite::create(texture) : nullptr);
}
}  // namespace

std::pair<Currency, int> FinishRewardItem::Init(int order, RecordMedal medal, Currency currency, int amount,
                                                FlipAction onFlipCard) {
  // Without a config both entries stay null and both faces are cleared; the card is still set up
  // and paid.
  std::array<const TexureRef*, 2> pictures{};
  if (auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>()) pictures = ui->GetRewardCardBackImage(medal);
  return ConfigureCard(order, currency, amount, std::move(onFlipCard), pictures[0], pictures[1]);
}

std::pair<Currency, int> FinishRewardItem::InitRandom(int order, FlipAction onFlipCard, engine::Random& random) {
  const float p = random.value();
  // With no rewards table the card keeps the defaults of RandomCardData and still goes through the
  // same setup.
  RandomCardData card;
  if (auto* rewards = ConfigContainer::GetConfigFile<RewardsContainer>()) card = rewards->GetCurrencyRandomCard(p, random);
  const TexureRef* front = nullptr;
  const TexureRef* back = nullptr;
  if (auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>()) {
    const auto& pictures = ui->GetRewardCardBackImageRandom();
    // The first picture is the front and the second the back; a shorter list leaves that face
    // empty.
    if (!pictures.empty()) front = &pictures[0];
    if (pictures.size() > 1) back = &pictures[1];
  }
  return ConfigureCard(order, card.Currency, card.Amount, std::move(onFlipCard), front, back);
}

std::pair<Currency, int> FinishRewardItem::ConfigureCard(int order, Currency currency, int amount, FlipAction onFlipCard,
                                                         const TexureRef* front, const TexureRef* back) {
  const TexureRef* icon = nullptr;
  if (auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>()) icon = ui->GetCurrencyIcon(currency);
  showPicture(_icon.get(), icon);
  const auto slot = static_cast<std::size_t>(currency);
  // Only the label of this currency is switched on. The others are not switched off, so the card
  // is expected to arrive with them hidden.
  if (slot < _amountLabels.size())
    if (engine::Text* label = _amountLabels[slot].get()) {
      label->gameObject().setActive(true);
      label->text = engine::text::toString(amount);
    }
  showPicture(_frontImage.get(), front);
  showPicture(_backImage.get(), back);
  // Credited now: leaving the screen before the cards open keeps every dealt amount.
  if (PlayerWallet* wallet = PlayerWallet::Instance.get())
    wallet->GiveCurrency(currency, amount);
  else
    engine::Log::error("FinishRewardItem: no wallet to credit " + engine::text::toString(amount));
  _order = order;
  _onFlipCard = std::move(onFlipCard);
  _currency = currency;
  _thisAmount = amount;
  return {currency, amount};
}

void FinishRewardItem::FlipCard() { startRoutine(Flip(this), "FlipCard"); }

// The handle is held by value and checked again after each wait, because the card can be destroyed
// while the routine sleeps.
engine::Routine FinishRewardItem::Flip(engine::Ptr<FinishRewardItem> self) {
  // The first clip of the card's controller sets the pace: cards open one clip length apart.
  const float clip = self->_am ? self->_am->firstClipLength() : 0.0f;
  // With a 0.5 s clip, card 2 starts opening after 1.0 s and reports at 1.5 s. Without an animator
  // the clip is 0, so cards report without a pause.
  co_await engine::waitSeconds(clip * static_cast<float>(self->_order));
  if (!self) co_return;
  if (engine::Animator* am = self->_am.get()) am->setTrigger(kOpenTrigger);
  co_await engine::waitSeconds(clip);
  if (self && self->_onFlipCard) self->_onFlipCard(self->_currency, self->_thisAmount);
}
