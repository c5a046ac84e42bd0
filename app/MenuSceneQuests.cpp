// The daily quests in the menu: the quest window (a root object of its own, kept across scene loads with
// its `QuestManager`), the row template, the main-reward card, and the home section's button.
#include <initializer_list>
#include <string>
#include <utility>

#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/localization/UILocalize.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/quests/QuestManager.h"
#include "progression/quests/QuestsHolder.h"

using engine::GameObject;
using Scenes::widgets::child;
using Scenes::widgets::image;
using Scenes::widgets::label;

namespace Scenes {

namespace {

// Builds the quest window as a root of its own and the button that opens it under the home
// section. BuildQuests wires the manager, the holder and the window together, and builds the
// main-reward card at once. Quest rows are different: only their builder is registered, under the
// template name the holder receives, and rows are made from it later. The small helpers return
// references to new objects, whose addresses go into the components' fields.
engine::Button& button(GameObject& parent, const char* name, const char* key) {
  auto& go = child(parent, name);
  go.addComponent<engine::Image>();
  // The label gets a key instead of fixed text, leaving the wording to localization.
  label(go, "Label").gameObject().addComponent<UILocalize>().key = key;
  return go.addComponent<engine::Button>();
}
// A reward kind's object with its amount text.
GameObject& rewardObject(GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  go.addComponent<engine::Image>();
  label(go, "Amount");
  return go;
}

// Runs once for each row instantiated from the template, so it must set up everything from the
// bare root. "QuestRow" is only the starting name: live rows are found under names such as
// "Quest_q_enter".
void buildQuestRow(GameObject& root) {
  root.setName("QuestRow");
  root.addComponent<engine::Image>();
  auto& row = root.addComponent<QuestItem>();
  row.descriptionText = &label(root, "Description");
  auto& progress = child(root, "Progress");
  row.fill = &image(progress, "Fill");
  row.fill->type = engine::ImageType::Filled;
  row.progressText = &label(progress, "Text");
  // Description and progress are listed together as one group, apart from the groups for the
  // completed and claimed states below.
  row.descObjects = {&row.descriptionText->gameObject(), &progress};
  auto& rewards = child(root, "Rewards");
  row.Bucks = &rewardObject(rewards, "Bucks");
  row.Gold = &rewardObject(rewards, "Gold");
  row.Nuts = &rewardObject(rewards, "Nuts");
  row.Nitro = &rewardObject(rewards, "Nitro");
  row.Rewind = &rewardObject(rewards, "Rewind");
  row.btn = &button(root, "ClaimButton", "quest_claim");
  auto& done = image(root, "Done").gameObject();
  row.completedObjects = {&done};
  auto& claimed = child(root, "Claimed");
  label(claimed, "Label").gameObject().addComponent<UILocalize>().key = "quest_claimed";
  row.claimedObjects = {&claimed};
}

// The card's links are all set before it is returned, so the caller only has to store its address
// in the holder.
MainRewardItem& buildMainReward(GameObject& window) {
  auto& go = child(window, "MainReward");
  go.addComponent<engine::Image>();
  auto& card = go.addComponent<MainRewardItem>();
  label(go, "Title").gameObject().addComponent<UILocalize>().key = "quest_main_reward";
  card._timer = &label(go, "Timer");
  auto& progress = child(go, "Progress");
  card._fill = &image(progress, "Fill");
  card._fill->type = engine::ImageType::Filled;
  card._complText = &label(progress, "Text");
  auto& rewards = child(go, "Rewards");
  using Slot = std::pair<const char*, engine::Ptr<GameObject>*>;
  // Each slot pairs a child's name with the address of the card field that must point to it:
  // {"Gold", &card.Gold} creates Rewards/Gold and stores it in card.Gold. The list type is spelled
  // out because nested braces alone give the loop no type to deduce.
  for (const Slot& slot : std::initializer_list<Slot>{{"Gold", &card.Gold}, {"Nuts", &card.Nuts}, {"Bucks", &card.Bucks},
                                                     {"Nitro", &card.Nitro}, {"Rewind", &card.Rewind}}) {
    GameObject& reward = rewardObject(rewards, slot.first);
    reward.setActive(false);  // shown when the reward holds it
    *slot.second = &reward;
  }
  auto& locked = image(go, "Locked").gameObject();
  engine::Button& claim = button(go, "ClaimButton", "quest_claim");
  card._claimButton = &claim;
  auto& gathered = child(go, "Gathered");
  label(gathered, "Label").gameObject().addComponent<UILocalize>().key = "quest_claimed";
  // Each list holds the objects tied to one state: the lock before completion, the claim button
  // after it, the rewards until gathered, the mark afterwards. Nothing in these lists is hidden
  // here, so the card's state has to be applied after building.
  card.nonCompletedObjects = {&locked};
  card.completedStateGOs = {&claim.gameObject()};
  card.nonGatheredGOs = {&rewards};
  card.gatheredStateGOs = {&gathered};
  return card;
}

}  // namespace

GameObject& BuildQuests(GameObject& home) {
  // Registered before the holder is given the same name below, so that the name already leads to a
  // builder when rows are wanted.
  engine::Templates::registerTemplate(kQuestRowTemplate, buildQuestRow);

  // Its own root: the manager keeps its object across scene loads, and the menu canvas must not go along.
  auto& root = GameObject::create("QuestWindow");
  // A root outside the menu canvas needs its own canvas to draw and its own raycaster to receive
  // presses. The sorting order places it above canvases with a lower one.
  root.addComponent<engine::Canvas>().sortingOrder = 20;
  root.addComponent<engine::GraphicRaycaster>();
  auto& manager = root.addComponent<QuestManager>();
  auto& holder = root.addComponent<QuestsHolder>();
  manager._questsHolder = &holder;

  auto& window = child(root, "Window");
  window.addComponent<engine::Image>();
  manager._window = &window;
  label(window, "Title").gameObject().addComponent<UILocalize>().key = "daily_quests";
  // The close handler keeps this pointer instead of a plain reference and tests it on each press,
  // so a press after the manager is gone does nothing.
  engine::Ptr<QuestManager> to = &manager;
  button(window, "Close", "back").onClick().subscribe(manager, [to] {
    if (QuestManager* m = to.get()) m->Close();
  });
  holder.questContainer = &child(window, "List");
  holder.questPrefab = kQuestRowTemplate;
  holder._mainRewardItem = &buildMainReward(window);
  // Only the child is hidden. The root stays active, and with it the manager and the holder.
  window.setActive(false);  // the start-up sets the manager up first; opening it checks the day

  auto& buttonGo = child(home, "QuestButton");
  buttonGo.addComponent<engine::Image>();
  buttonGo.addComponent<engine::Button>();
  label(buttonGo, "Label").gameObject().addComponent<UILocalize>().key = "daily_quests";
  // The button is given no pointer to the manager built above. After a menu reload the button is
  // new while the earlier manager lives on, and the button must open that one.
  auto& questButton = buttonGo.addComponent<QuestButton>();
  questButton._complText = &label(buttonGo, "Counter");
  questButton._notification = &image(buttonGo, "Notification").gameObject();
  return root;
}

}  // namespace Scenes
