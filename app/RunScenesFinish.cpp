// The run scene's finish screen: the results (names, score, place, new-record label, rows, medals), the
// reward cards with their counters and the open and double buttons, and the buttons that follow the
// rewards. The card template is built here too: an animator whose first clip sets the flip time.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/localization/UILocalize.h"
#include "core/services/Sharing.h"
#include "engine/anim/Animator.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/screens/FinishRewardItem.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/ResultRows.h"

using engine::GameObject;

namespace Scenes {

namespace {
using widgets::child;
using widgets::label;

// Adds a "Label" child holding the text and puts the localization component on that same object,
// so the caption comes from the table key and no literal text is passed.
void localized(GameObject& parent, const char* key) {
  label(parent, "Label").gameObject().addComponent<UILocalize>().key = key;
}

// A button whose press calls `action` on the finish screen while it lives.
engine::Button& button(GameObject& parent, const char* name, const char* key, FinishScreen& screen,
                       void (FinishScreen::*action)()) {
  // Image, button and caption are made for every caller; only the press handler is optional.
  GameObject& go = child(parent, name);
  go.addComponent<engine::Image>();
  auto& b = go.addComponent<engine::Button>();
  localized(go, key);
  // A null action leaves the press unbound. OpenRewardsButton is built this way: the screen only
  // receives the button, in _openRewardsBtn.
  if (action) {
    // The handler captures this pointer and tests it at each press, because a plain reference
    // would dangle if a press came after the screen was destroyed.
    engine::Ptr<FinishScreen> to = &screen;
    b.onClick().subscribe(screen, [to, action] {
      if (FinishScreen* s = to.get()) (s->*action)();
    });
  }
  return b;
}

constexpr float kCardFlipSeconds = 0.5f;  // the card's flip clip

// Builder registered under kRewardCard. It fills the card's own fields with the parts it has just
// made, so code using a card needs no lookup by name.
void BuildRewardCard(GameObject& root) {
  root.addComponent<engine::RectTransform>();
  auto& card = root.addComponent<FinishRewardItem>();
  card._backImage = &child(root, "Back").addComponent<engine::Image>();
  card._frontImage = &child(root, "Front").addComponent<engine::Image>();
  card._icon = &child(root, "Icon").addComponent<engine::Image>();
  const char* amounts[] = {"GoldAmount", "BucksAmount", "NutsAmount"};
  // The label array sets the loop's length and the names are read by the same index, so amounts
  // needs at least as many entries as _amountLabels. Index 1, for example, is BucksAmount.
  for (std::size_t k = 0; k < card._amountLabels.size(); ++k) {
    engine::Text& amount = label(root, amounts[k], "0");
    amount.gameObject().setActive(false);
    card._amountLabels[k] = &amount;
  }
  auto controller = engine::AnimatorController::create("RewardCard");
  auto flip = engine::AnimationClip::create("CardFlip", kCardFlipSeconds);
  // Both states play the same half-second clip; what tells them apart is the state, not the
  // animation.
  controller->addState("Closed", flip);
  controller->addState("Open", flip);
  controller->addTrigger(FinishRewardItem::kOpenTrigger);
  // The trigger is the sole condition, and there is no transition back, so this controller never
  // returns an opened card to Closed.
  controller->addTransition({"Closed", "Open", {{engine::AnimatorCondition::Kind::Trigger, FinishRewardItem::kOpenTrigger}}});
  auto& animator = root.addComponent<engine::Animator>();
  animator.setController(controller);
  card._am = &animator;
}
}  // namespace

// Runs at the start of BuildFinishScreen, so the card and row templates are registered before the
// screen is given their keys.
void RegisterFinishTemplates() {
  engine::Templates::registerTemplate(kRewardCard, &BuildRewardCard);
  ResultRows::RegisterTemplates();
}

void BuildFinishScreen(GameObject& canvas) {
  RegisterFinishTemplates();
  auto& finishGo = child(canvas, "FinishScreen");
  auto& finish = finishGo.addComponent<FinishScreen>();
  auto& blur = finishGo.addComponent<engine::BackgroundBlur>();
  // The blur sits on the FinishScreen object, which stays active, so hiding the results does not
  // cover it and it is switched off by itself.
  blur.setEnabled(false);
  finish._blur = &blur;
  finish._shareDuel = &finishGo.addComponent<ShareDuel>();

  auto& results = child(finishGo, "Results");
  // Scores, medals, cards and buttons all hang under this one object, so its active flag shows or
  // hides them together.
  finish._finishScreenParts = {&results};
  finish._levelListName = &label(results, "ListName");
  finish._levelName = &label(results, "TrackName");
  finish._currentScoreText = &label(results, "Score");
  finish._place = &label(results, "Place");
  auto& newRecord = child(results, "NewRecord");
  localized(newRecord, "finish_new_record");
  newRecord.setActive(false);
  finish._newScoreLabel = &newRecord;

  auto& rows = child(results, "Rows");
  rows.addComponent<engine::RectTransform>();
  finish._itemsContainer = &rows;
  finish._finishItemPrefab = ResultRows::kPlayerFinishItem;

  // Bronze, silver, gold; each with its highlight as its first child.
  auto& medals = child(results, "Medals");
  finish._medalsParent = &medals;
  // The order fixes the indices in _medals: 0 is bronze, 1 silver, 2 gold.
  for (const char* name : {"Bronze", "Silver", "Gold"}) {
    auto& medal = child(medals, name);
    medal.addComponent<engine::Image>();
    child(medal, "Highlight").addComponent<engine::Image>();
    // Takes the first child by position, so anything added to the medal ahead of the highlight
    // would be hidden in its place. With its own flag off, the highlight stays dark when the medal
    // alone is activated.
    medal.transform().children().front()->gameObject().setActive(false);
    medal.setActive(false);
    finish._medals.push_back(&medal);
  }

  auto& cards = child(results, "Rewards");
  cards.addComponent<engine::RectTransform>();
  finish._rewardsParent = &cards;
  finish._rewardPrefab = kRewardCard;
  auto& counters = child(results, "Counters");
  // Same currency order as the card's amount labels, so index 2 means nuts in both lists. Each
  // count is a child of its icon and appears with it.
  for (const char* name : {"Gold", "Bucks", "Nuts"}) {
    auto& icon = child(counters, name);
    icon.addComponent<engine::Image>();
    label(icon, "Count", "0");
    icon.setActive(false);
    finish._currencyRewardIcons.push_back(&icon);
  }
  finish._openRewardsBtn = &button(results, "OpenRewardsButton", "finish_open_rewards", finish, nullptr);
  auto& doubleRewards = button(results, "DoubleRewardsButton", "finish_double_rewards", finish, &FinishScreen::GetDoubleRewardsAd);
  doubleRewards.gameObject().setActive(false);
  finish._doubleRewardsBtn = &doubleRewards;

  auto& after = child(results, "Buttons");
  finish._postRewardButtonsParent = &after;
  finish._restartButton = &button(after, "RestartButton", "finish_restart", finish, &FinishScreen::Restart).gameObject();
  button(after, "MenuButton", "finish_menu", finish, &FinishScreen::Menu);
  auto& next = button(after, "NextTrackButton", "finish_next_track", finish, &FinishScreen::NextTrack);
  next.gameObject().setActive(false);
  finish._nextTrackButton = &next;
  // Shares its caption key with NextTrackButton but calls a different method. Both start hidden,
  // and each is activated separately.
  auto& nextDaily = button(after, "NextTrackDailyButton", "finish_next_track", finish, &FinishScreen::NextTrackDaily);
  nextDaily.gameObject().setActive(false);
  finish._nextTrackDailyButton = &nextDaily;
  finish._shareDuelBtn = &button(after, "DuelButton", "finish_duel", finish, &FinishScreen::Duel).gameObject();
  // Restart, menu and duel keep their own active flags on, so they appear as soon as this parent
  // does; the two next-track buttons need activating as well.
  after.setActive(false);
  results.setActive(false);
}

}  // namespace Scenes
