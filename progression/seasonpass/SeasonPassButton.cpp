/*
 * Shows the season-pass button once enough tracks are finished and fills it from the pass manager.
 * awake decides whether it stays hidden and connects the click and the gather callback; each
 * enabling then starts a routine that waits for the manager before drawing.
 */
#include "progression/seasonpass/SeasonPassButton.h"

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/seasonpass/SeasonPassManager.h"
#include "race/records/SaveLoadSystem.h"

void SeasonPassButton::awake() {
  if (!SaveLoadSystem::HasFinishedTracks(kFinishedTracksNeeded)) {
    // The flag outlasts the deactivation: if the object is activated again, onEnable still returns
    // without drawing.
    _hidden = true;
    gameObject().setActive(false);
    return;
  }
  engine::Ptr<SeasonPassButton> self = this;
  if (auto* button = gameObject().getComponent<engine::Button>())
    button->onClick().subscribe(*this, [self] {
      if (SeasonPassButton* b = self.get())
        if (SeasonPassManager* manager = b->_passManager.get()) manager->Open();
    });
  // This has to be set before the manager builds its rows, because SetRewards hands them OnGather
  // as it stands then.
  if (SeasonPassManager* manager = _passManager.get())
    manager->SetOnGather(*this, [self] {
      if (SeasonPassButton* b = self.get()) b->UpdateNotification();
    });
}

void SeasonPassButton::onEnable() {
  if (_hidden) return;
  startRoutine(DrawWhenReady(this), "SeasonPassButton");
}

engine::Routine SeasonPassButton::DrawWhenReady(engine::Ptr<SeasonPassButton> self) {
  // The wait reads the handle this routine keeps (a copy captured inside the co_await would be
  // destroyed twice by this compiler).
  const engine::Ptr<SeasonPassButton>* handle = &self;
  co_await engine::waitUntil([handle] {
    const SeasonPassButton* b = handle->get();
    const SeasonPassManager* manager = b ? b->_passManager.get() : nullptr;
    // A missing button or manager also ends the wait, which could otherwise never finish. Both are
    // looked up again afterwards.
    return !manager || manager->Initialized;
  });
  SeasonPassButton* b = self.get();
  const SeasonPassManager* manager = b ? b->_passManager.get() : nullptr;
  if (!manager) co_return;
  const int medals = manager->GetCurrentMedals();
  const int next = manager->GetNextLvlMedals();
  if (auto* text = b->_lvlText.get()) text->text = std::to_string(manager->GetCurrentPassLvl());
  if (auto* text = b->_percentText.get()) text->text = engine::text::format("{0}/{1}", medals, next);
  // With 12 medals and 20 needed the bar is at 0.6; a need of 0 counts as full.
  if (auto* fill = b->_fill.get()) fill->setFillAmount(next > 0 ? static_cast<float>(medals) / static_cast<float>(next) : 1.0f);
  b->UpdateNotification();
}

void SeasonPassButton::UpdateNotification() {
  const SeasonPassManager* manager = _passManager.get();
  if (auto* mark = _notification.get(); mark && manager) mark->setActive(manager->HasNonGatheredRewards());
}
