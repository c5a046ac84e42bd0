// The season pass in the menu scene: its window over the menu (the level rows, the progress toward the
// next level, three featured rewards), the home section's button, and the templates of a level row and
// of the featured rewards.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/ConfigEnums.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "garage/CarPreview.h"
#include "progression/career/TotalCareerCompletitionCounter.h"
#include "progression/seasonpass/SeasonPassButton.h"
#include "progression/seasonpass/SeasonPassManager.h"
#include "progression/seasonpass/SeasonPassRewardIcon.h"
#include "progression/seasonpass/SeasonPassRewardItem.h"
#include "progression/seasonpass/SeasonPassRewardPair.h"
#include "progression/shop/CarTuneIconInstaller.h"

using engine::GameObject;
using Scenes::widgets::button;
using Scenes::widgets::child;
using Scenes::widgets::image;
using Scenes::widgets::label;

namespace Scenes {

namespace {


engine::Image& bar(GameObject& parent, const char* name) {
  auto& fill = image(parent, name);
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  return fill;
}

enum class Look { Currency, Car, Tune };

// One kind's widget, hidden until a reward of its kind draws it. The gather button sits under the ready
// decoration, so it can be pressed only while the cell is ready.
SeasonPassRewardIcon& rewardIcon(GameObject& parent, const char* name, Look look, bool gather) {
  auto& go = child(parent, name);
  auto& icon = go.addComponent<SeasonPassRewardIcon>();
  if (gather) {
    auto& can = child(go, "CanGather");
    can.addComponent<engine::Image>();
    icon.GatherButton = &button(can, "GatherButton");
    can.setActive(false);
    icon.CanGatherGO = &can;
  }
  icon.Icon = &image(go, "Icon");
  if (look == Look::Currency) {
    icon.Amount = &label(go, "Amount");
  } else {
    icon.Name = &label(go, "Name");
    icon.RarityMainColors = {&image(go, "RarityMain")};
    icon.RaritySecondaryColors = {&image(go, "RaritySecondary")};
  }
  if (look == Look::Car) {
    icon.Class = &label(go, "Class");
    icon.Rating = &label(go, "Rating");
    icon.ClassColors = {&image(go, "ClassColor")};
    icon.PreviewButton = &button(go, "PreviewButton");
  }
  go.setActive(false);
  return icon;
}

// A free or premium cell: one widget per look, the kinds pointing at theirs, and the gathered mark.
SeasonPassRewardData& rewardCell(GameObject& row, const char* name, bool premium, engine::Ptr<GameObject>& mark) {
  auto& go = child(row, name);
  auto& cell = go.addComponent<SeasonPassRewardData>();
  cell._isPremium = premium;
  auto& currency = rewardIcon(go, "Currency", Look::Currency, true);
  auto& car = rewardIcon(go, "Car", Look::Car, true);
  auto& tune = rewardIcon(go, "Tune", Look::Tune, true);
  for (RewardType type : {RewardType::Bucks, RewardType::Gold, RewardType::Nuts, RewardType::Nitro, RewardType::Rewind})
    cell.Icons.push_back({type, &currency});
  cell.Icons.push_back({RewardType::Car, &car});
  for (RewardType type : {RewardType::Wheels, RewardType::Sign, RewardType::Paint}) cell.Icons.push_back({type, &tune});
  auto& gathered = image(go, "Gathered").gameObject();
  gathered.setActive(false);
  mark = &gathered;
  return cell;
}

void buildRewardRow(GameObject& root) {
  auto& row = root.addComponent<SeasonPassRewardPair>();
  row._neededMedalsText = &label(root, "Level");
  row._freeReward = &rewardCell(root, "Free", false, row._freeMark);
  row._premiumReward = &rewardCell(root, "Premium", true, row._premMark);
  row._shadow = &image(root, "Shadow").gameObject();
}

void buildPromo(GameObject& root, Look look) {
  auto& installer = root.addComponent<CarTuneIconInstaller>();
  installer._icon = &rewardIcon(root, "Icon", look, false);
}

}  // namespace

void RegisterSeasonPassTemplates() {
  engine::Templates::registerTemplate(kSeasonPassRow, &buildRewardRow);
  engine::Templates::registerTemplate(kSeasonPassPromoCar, [](GameObject& root) { buildPromo(root, Look::Car); });
  engine::Templates::registerTemplate(kSeasonPassPromoTune, [](GameObject& root) { buildPromo(root, Look::Tune); });
}

SeasonPassManager& BuildMenuSeasonPass(GameObject& canvas, GameObject& home, TotalCareerCompletitionCounter& totals) {
  RegisterSeasonPassTemplates();
  // The manager's object stays active so that the start-up sets it up; its window opens on demand.
  auto& holder = child(canvas, "SeasonPassWindow");
  auto& manager = holder.addComponent<SeasonPassManager>();
  manager._medalsCounter = &totals;
  manager._carIcon = kSeasonPassPromoCar;
  manager._tuneIcon = kSeasonPassPromoTune;
  auto& window = child(holder, "Window");
  window.addComponent<engine::Image>();
  manager._window = &window;
  engine::Ptr<SeasonPassManager> managerPtr = &manager;
  button(window, "Close").onClick().subscribe(manager, [managerPtr] {
    if (auto* m = managerPtr.get()) m->Close();
  });
  auto& progress = child(window, "Progress");
  manager._levelText = &label(progress, "Level", "0");
  manager._gainedMedalsText = &label(progress, "Medals");
  manager._fill = &bar(progress, "Fill");
  manager._progressItems = {&progress};
  manager._previewRewardsContainer = &child(window, "Featured");
  manager._rewardsContent = &child(window, "Rewards");
  window.setActive(false);

  // A car reward's preview hides the window and shows it again when the preview ends.
  if (engine::Transform* preview = canvas.transform().find("CarPreview"))
    if (auto* carPreview = preview->gameObject().getComponent<CarPreview>()) carPreview->_passManager = &window;

  auto& buttonGo = button(home, "SeasonPassButton").gameObject();
  auto& passButton = buttonGo.addComponent<SeasonPassButton>();
  passButton._passManager = &manager;
  passButton._lvlText = &label(buttonGo, "Level", "0");
  passButton._percentText = &label(buttonGo, "Medals");
  passButton._fill = &bar(buttonGo, "Fill");
  auto& notification = image(buttonGo, "Notification").gameObject();
  notification.setActive(false);
  passButton._notification = &notification;
  return manager;
}

}  // namespace Scenes
