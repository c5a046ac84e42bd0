/*
 * Draws the quest window from the live quest manager and passes claim clicks back to it.
 * RefreshQuests rebuilds the rows, and each row copies its quest data and caches the state it last
 * read, which then decides its place in the list. The main-reward card and the menu button cache
 * no state and ask the manager on every redraw. Without a manager the counters fall back to zero.
 */
#include "progression/quests/QuestsHolder.h"

#include <algorithm>

#include "core/localization/Localize.h"
#include "core/server/UnixTimeGlobal.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/quests/QuestManager.h"

namespace {

void show(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->setActive(on);
}
void showAll(const std::vector<engine::Ptr<engine::GameObject>>& list, bool on) {
  for (const auto& go : list) show(go, on);
}
// A reward object with its amount, hidden for 0 or less.
void showAmount(const engine::Ptr<engine::GameObject>& go, int amount) {
  engine::GameObject* g = go.get();
  if (!g) return;
  g->setActive(amount > 0);
  if (amount <= 0) return;
  if (auto* text = g->getComponentInChildren<engine::Text>(true)) text->text = std::to_string(amount);
}
std::string twoDigits(std::int64_t v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }
std::string ofTotal(int done, int total) { return std::to_string(done) + "/" + std::to_string(total); }

QuestManager* manager() { return QuestManager::Instance.get(); }

}  // namespace

// --- the list ---------------------------------------------------------------------------------------

void QuestsHolder::RefreshQuests() {
  engine::GameObject* container = questContainer.get();
  if (!container) return;
  // The children are copied into a vector first, so that destroying one cannot disturb the loop.
  // Children already marked for destruction are passed over here, and again in the last loop, so
  // an outgoing row is not updated.
  for (engine::Transform* child : std::vector<engine::Transform*>(container->transform().children()))
    if (!child->gameObject().destroyPending()) engine::GameObject::destroy(&child->gameObject());
  std::vector<QuestItem*> rows;
  if (QuestManager* m = manager()) {
    for (const QuestData* quest : m->GetActiveQuests()) {
      engine::GameObject* go = engine::Templates::instantiate(questPrefab, &container->transform());
      QuestItem* row = go ? go->getComponent<QuestItem>() : nullptr;
      if (!row) {
        engine::Log::error("Quest row template \"" + questPrefab + "\" gives no QuestItem");
        if (go) engine::GameObject::destroy(go);
        continue;
      }
      go->setName("Quest_" + quest->questID);
      row->Initialize(*quest);
      rows.push_back(row);
    }
  }
  // Done rows to the top, claimed ones to the bottom.
  for (QuestItem* row : rows) {
    // Walking the row list instead of the container's children keeps the loop steady while
    // siblings move. Each done row goes in front of the earlier ones, so done rows A and B end up
    // as B, A; claimed rows keep their order, as each goes behind the previous one.
    if (row->GetState() == 1) row->transform().setAsFirstSibling();
    else if (row->GetState() == 2) row->transform().setAsLastSibling();
  }
  for (engine::Transform* child : container->transform().children())
    if (!child->gameObject().destroyPending())
      if (auto* item = child->gameObject().getComponent<QuestItem>()) item->UpdateProgress();
  if (MainRewardItem* card = _mainRewardItem.get()) card->UpdateState();
}

void QuestsHolder::SetMainReward(std::int64_t lastResetTime) {
  MainRewardItem* card = _mainRewardItem.get();
  QuestManager* m = manager();
  if (!card || !m || !m->questConfig) return;
  card->Init(m->questConfig->MainRewardForDailyQuests, lastResetTime);
}

// --- one row ----------------------------------------------------------------------------------------

void QuestItem::awake() {
  if (engine::Button* b = btn.get()) b->onClick().subscribe(*this, [this] { OnClaimReward(); });
}

void QuestItem::Initialize(const QuestData& data) {
  // The row keeps its own copy because later claims and progress updates need the id, rewards and
  // required amount after this call has returned.
  questData = data;
  if (engine::Text* t = descriptionText.get()) t->text = Localize::T(data.description);
  showAmount(Bucks, data.Rewards.Bucks);
  showAmount(Gold, data.Rewards.Gold);
  showAmount(Nuts, data.Rewards.Nuts);
  showAmount(Nitro, data.Rewards.Nitro);
  showAmount(Rewind, data.Rewards.Rewind);
  // Both calls set _state, which RefreshQuests reads once all rows are made in order to sort them.
  UpdateProgress();
  UpdateCompletionState();
}

void QuestItem::OnClaimReward() {
  if (QuestManager* m = manager()) m->ClaimQuestReward(questData.Rewards, questData.questID);
  // The redraw shows what the manager holds when the claim call returns; a state that changes
  // later needs another update to appear here.
  UpdateCompletionState();
}

void QuestItem::UpdateProgress() {
  QuestManager* m = manager();
  const int progress = m ? m->GetQuestProgress(questData.questID) : 0;
  _state = m ? m->GetQuestState(questData.questID) : 0;
  const int required = questData.requiredAmount;
  // The inner max keeps the upper bound from going below 0, since std::clamp is undefined when its
  // bounds are reversed. With 7 counted and 5 required, reached is 5. A row whose state is above 0
  // ignores the counter and shows 5/5 with a full bar.
  const int reached = std::clamp(progress, 0, std::max(required, 0));
  if (engine::Text* t = progressText.get()) t->text = ofTotal(_state > 0 ? required : reached, required);
  if (engine::Image* f = fill.get())
    f->setFillAmount(_state > 0 || required <= 0 ? 1.0f : static_cast<float>(reached) / static_cast<float>(required));
}

void QuestItem::UpdateCompletionState() {
  // Without a manager the last known state stays, whereas UpdateProgress falls back to 0. The
  // description objects remain visible in state 1, so the completed objects appear together with
  // them.
  if (QuestManager* m = manager()) _state = m->GetQuestState(questData.questID);
  if (engine::Button* b = btn.get()) b->setInteractable(_state == 1);
  showAll(descObjects, _state < 2);
  showAll(completedObjects, _state == 1);
  showAll(claimedObjects, _state == 2);
}

// --- the main-reward card ---------------------------------------------------------------------------

void MainRewardItem::awake() {
  if (engine::Button* b = _claimButton.get()) b->onClick().subscribe(*this, [this] { OnClaimMainReward(); });
}

void MainRewardItem::Init(const MainRewardsDailyQuests& data, std::int64_t lastResetTime) {
  reward = data;
  // The test leaves an object as it is when its amount is 0 or less; calling showAmount directly
  // would hide it.
  if (data.Rewards.Gold > 0) showAmount(Gold, data.Rewards.Gold);
  if (data.Rewards.Nuts > 0) showAmount(Nuts, data.Rewards.Nuts);
  UpdateState();
  SetResetTime(lastResetTime);
}

void MainRewardItem::SetResetTime(std::int64_t t) { _lastResetTime = t != 0 ? t : UnixTimeGlobal::ServerNowUnix(); }

void MainRewardItem::OnClaimMainReward() {
  if (QuestManager* m = manager()) m->ClaimMainReward();
  UpdateState();
}

void MainRewardItem::UpdateState() {
  QuestManager* m = manager();
  const int state = m ? m->GetQuestState(QuestManager::MAIN_REWARD_ID) : 0;
  // The groups overlap: state 0 shows the first and third, state 1 the second and third, and state
  // 2 only the fourth.
  showAll(nonCompletedObjects, state == 0);
  showAll(completedStateGOs, state == 1);
  showAll(nonGatheredGOs, state < 2);
  showAll(gatheredStateGOs, state == 2);
  const int done = m ? m->GetCompletedGatheredRewards() : 0;
  const int total = m ? m->GetTotalRewards() : 0;
  // With no rewards at all the bar is empty and the text reads 0/0, unlike a quest row, whose bar
  // is full when nothing is required.
  if (engine::Image* f = _fill.get()) f->setFillAmount(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
  if (engine::Text* t = _complText.get()) t->text = ofTotal(std::clamp(done, 0, std::max(total, 0)), total);
}

void MainRewardItem::update() {
  if (engine::Text* t = _timer.get()) t->text = TimerText(UnixTimeGlobal::ServerNowUnix(), _lastResetTime);
}

std::string MainRewardItem::TimerText(std::int64_t now, std::int64_t lastResetTime) {
  // The remainder makes the countdown start over each day without a new reset time: 90000 s after
  // the reset, 3600 s of the second day are gone and 82800 s are left, shown as "23h:00m". On the
  // exact boundary a whole day is left, "24h:00m". A reset time later than now gives a negative
  // remainder and so more than 86400 s, which is why the hours are capped below.
  const std::int64_t left = TwentyFourHours - (now - lastResetTime) % TwentyFourHours;  // C++ % keeps the dividend's sign
  const std::int64_t hours = left / 3600;
  const std::int64_t minutes = (left - hours * 3600) / 60;
  return twoDigits(std::min<std::int64_t>(hours, 24)) + "h:" + twoDigits(minutes) + "m";
}

// --- the menu button --------------------------------------------------------------------------------

void QuestButton::awake() {
  if (auto* b = getComponent<engine::Button>())
    b->onClick().subscribe(*this, [] {
      // The manager is looked up at the click, so the button opens whichever instance is live by
      // then.
      if (QuestManager* m = manager()) m->Open();
    });
}

void QuestButton::start() {
  // The live manager: after a menu reload this scene's own copy has removed itself.
  if (QuestManager* m = manager()) {
    // The manager can outlive this button, so the callback keeps a handle that it checks, not a
    // bare pointer. The assignment replaces the callback of an earlier button.
    engine::Ptr<QuestButton> self = this;
    m->OnUpdateStates = [self] {
      if (QuestButton* b = self.get()) b->Redraw();
    };
  }
  Redraw();
}

void QuestButton::Redraw() {
  QuestManager* m = manager();
  const int done = m ? m->GetCompletedGatheredRewards() : 0;
  const int total = m ? m->GetTotalRewards() : 0;
  if (engine::Text* t = _complText.get()) t->text = ofTotal(std::clamp(done, 0, std::max(total, 0)), total);
  show(_notification, m && m->HasCompletedRewards());
}
