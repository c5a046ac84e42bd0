// The career's progress in the menu scene: the cup list with one button per career cup (its lock and
// completion bar), the cup locks and the medal count behind them, the career totals, quick play in the
// home section, and the templates of the cups' milestone reward cells.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CupIcon.h"
#include "progression/career/QuickCareerPlay.h"
#include "progression/career/RewardItem.h"
#include "progression/career/TotalCareerCompletitionCounter.h"
#include "progression/career/TracksListContentLock.h"

using engine::GameObject;
using Scenes::widgets::child;
using Scenes::widgets::image;
using Scenes::widgets::label;

namespace Scenes {

namespace {


// One cup button: locked until the cup locks open it (the button does nothing, the lock shows).
void buildCupButton(GameObject& cups, const LevelsList& cup) {
  auto& go = child(cups, ("Cup" + std::to_string(cup.ListID)).c_str());
  go.addComponent<engine::Image>();
  auto& button = go.addComponent<engine::Button>();
  button.setInteractable(false);
  auto& icon = go.addComponent<CupIcon>();
  icon.CupID = cup.ListID;
  label(go, "Name", cup.Name.c_str());
  auto& lock = child(go, "Lock");
  lock.addComponent<engine::Image>();
  auto& lockText = label(lock, "Text");
  auto& bar = child(go, "Progress");
  image(bar, "Back");
  auto& fill = image(bar, "Fill");
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  label(bar, "Percent", "0%");
  icon.ContentLock = {&button, &lock, &lockText, &bar};
}

// What every cell shows: the medals its milestone needs and the fill toward it.
void cellBase(GameObject& root, RewardItem& item) {
  item._neededMedalsText = &label(root, "NeededMedals");
  auto& fill = image(root, "Fill");
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  item._fill = &fill;
}

// The gather marks of a cell: the gather button lives under "CanGather", pressed only while it shows.
RewardLinks& cellLinks(GameObject& go) {
  auto& links = go.addComponent<RewardLinks>();
  auto& can = child(go, "CanGather");
  auto& gather = child(can, "GatherButton");
  gather.addComponent<engine::Image>();
  links.GatherButton = &gather.addComponent<engine::Button>();
  links.GatherButton->setInteractable(false);
  can.setActive(false);
  links.CanGatherGO = &can;
  auto& gathered = child(go, "Gathered");
  gathered.addComponent<engine::Image>();
  gathered.setActive(false);
  links.GatheredMark = &gathered;
  links.Amount = &label(go, "Amount");
  return links;
}

void buildRewardCurrency(GameObject& root) {
  // Child 0 holds the three looks: Bucks, Gold, then the look of every other currency.
  auto& looks = child(root, "Looks");
  for (const char* look : {"Bucks", "Gold", "Nuts"}) {
    auto& go = child(looks, look);
    image(go, "Icon");
    cellLinks(go);
    go.setActive(false);
  }
  cellBase(root, root.addComponent<RewardCurrency>());
}

// A car or part cell: the base, the gather marks, the item's picture, name and rarity colours.
template <class Cell>
Cell& itemCell(GameObject& root) {
  auto& cell = root.addComponent<Cell>();
  cellBase(root, cell);
  cellLinks(root);
  cell._icon = &image(root, "Icon");
  cell._name = &label(root, "Name");
  cell._rarityMainColors = {&image(root, "RarityMain")};
  cell._raritySecondaryColors = {&image(root, "RaritySecondary")};
  return cell;
}

void buildRewardCar(GameObject& root) {
  auto& cell = itemCell<RewardCar>(root);
  cell._class = &label(root, "Class");
  cell._rating = &label(root, "Rating");
  cell._classColors = {&image(root, "ClassColor")};
  auto& preview = child(root, "PreviewButton");
  preview.addComponent<engine::Image>();
  cell._previewButton = &preview.addComponent<engine::Button>();
}

void buildRewardTune(GameObject& root) { itemCell<RewardTune>(root); }

}  // namespace

void RegisterRewardCellTemplates() {
  engine::Templates::registerTemplate(kRewardCurrencyCell, &buildRewardCurrency);
  engine::Templates::registerTemplate(kRewardCarCell, &buildRewardCar);
  engine::Templates::registerTemplate(kRewardTuneCell, &buildRewardTune);
}

MenuProgress BuildMenuProgress(GameObject& careerLevels, GameObject& home, GameObject& systems) {
  RegisterRewardCellTemplates();
  MenuProgress out;
  auto& cupList = child(careerLevels, "CupList");
  out.cupList = &cupList;
  out.calculator = &cupList.addComponent<CareerCompletitionCalculator>();
  cupList.addComponent<TracksListContentLock>();
  auto& cups = child(cupList, "Cups");
  for (const LevelsList* cup : CareerCompletitionCalculator::CareerCups()) buildCupButton(cups, *cup);

  // The totals show on the cup list; they count at menu start on the systems object, which stays active,
  // so that what reads them (the season pass) need not open the career first.
  auto& totals = child(cupList, "Totals");
  auto& counter = child(systems, "CareerTotals").addComponent<TotalCareerCompletitionCounter>();
  counter._medalAmount = &label(totals, "MedalAmount", "0/0");
  auto& fill = image(totals, "Fill");
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  counter._medalAmountFill = &fill;
  counter._bronzeMedals = &label(totals, "Bronze", "0");
  counter._silverMedals = &label(totals, "Silver", "0");
  counter._goldMedals = &label(totals, "Gold", "0");
  out.totals = &counter;

  // Quick play in the home section: the cup to race next, its completion, and the button to its levels.
  auto& quickGo = child(home, "QuickPlay");
  auto& quick = quickGo.addComponent<QuickCareerPlay>();
  quick._modeBg = &quickGo.addComponent<engine::Image>();
  quick._cupName = &label(quickGo, "CupName");
  quick._percents = &label(quickGo, "Percents", "0%");
  auto& quickFill = image(quickGo, "Fill");
  quickFill.type = engine::ImageType::Filled;
  quickFill.setFillAmount(0.0f);
  quick._fill = &quickFill;
  quick._colors = {&image(quickGo, "CupColor")};
  auto& play = child(quickGo, "PlayButton");
  play.addComponent<engine::Image>();
  quick._btn = &play.addComponent<engine::Button>();
  out.quickPlay = &quick;
  return out;
}

}  // namespace Scenes
