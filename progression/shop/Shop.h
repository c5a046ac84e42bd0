#pragma once
// The shop, menu section 2: one page per section button, each page holding pack widgets
// (`PurchaseCurrencyPack`). It switches the pages, chooses the first page with something to sell each
// time the section is shown, shows a page's notice once it has nothing left, and grants packs.
#include <string>
#include <vector>

#include "core/config/PacksContainer.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Shop : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<Shop> Instance;
  // The stored flag of a bought pack: "pack_currency_" + id + ".pack", 1 once bought.
  static std::string PackKey(const std::string& id);

  std::vector<engine::Ptr<engine::Button>> _sectionBtns;  // child 0 the selected look, child 1 the other
  std::vector<engine::Ptr<engine::GameObject>> _pages;     // child 1 of a page: its notice
  const PacksContainer* _packsContainer = nullptr;

  // Publishes `Instance` and fetches the packs.
  void Init(engine::Component& sender) override;
  void onDestroy() override;

  // Shows page `index` (-1: none) and marks its button.
  void SwitchSection(int index);
  // The section was shown: page 0, else 1, else 2, the first that still sells something.
  void ChooseStartPage();
  // Whether a pack widget under the page is still shown; when none is, the page's notice shows.
  bool IsAnyPackAvaliableOnThePage(engine::GameObject& page);
  // The availability test of the page shown (for its notice).
  void CheckCurrentPage();

  void GiveCurrency(const PacksContainer::CurrencyAmountPair& pair);
  // Marks the pack bought, then grants its cars and currency amounts in order.
  void GiveCurrencyPackFromID(const std::string& id);
};

// On the shop's section object: showing the section runs the shop's page choice.
class ShopSection : public engine::Component {
 public:
  void onEnable() override;
};
