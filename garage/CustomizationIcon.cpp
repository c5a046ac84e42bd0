/*
 * Reports one list entry's state straight from its UI objects and lights the price badge that fits
 * a currency.
 */
#include "garage/CustomizationIcon.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/career/NamesRetriever.h"

namespace {
bool on(const engine::Ptr<engine::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

void CustomizationIcon::EnablePrice(bool enabled, ::Currency currency, int price) {
  if (!enabled) return;
  const bool gold = currency == ::Currency::Gold;
  // Text and icon are checked apart, so a badge with only one of them still shows it.
  if (auto* text = (gold ? GoldText : BucksText).get()) {
    text->setEnabled(true);
    text->text = NamesRetriever::ShortenNumber(price);
  }
  if (auto* icon = (gold ? GoldIcon : BucksIcon).get()) icon->setEnabled(true);
}

bool CustomizationIcon::Highlighted() const { return on(Hightlight); }
bool CustomizationIcon::Applied() const { return on(AppliedElement); }
bool CustomizationIcon::Locked() const { return on(ContentLock); }

const std::string& CustomizationIcon::NameText() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string kNone;
  auto* text = IconName.get();
  return text ? text->text : kNone;
}
