#pragma once
// The rate-the-app popup of the menu. Yes starts the store's review flow; no, close or a failed flow
// postpone the next question by `DefaultValues::RATE_US_TIMEOUT` from then; after a completed review it
// is not offered on its own again. Stored "app_rated": 0 never answered, 1 reviewed, a negative value
// minus the server time of the last refusal.
#include <cstdint>
#include <functional>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/IMenuInitializie.h"

class RateApp : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<RateApp> Instance;

  engine::Ptr<engine::Button> _posBtn, _negBtn, _clsBtn;
  // Shows and hides the popup, like the message panels; without one the popup's object is switched.
  // The object itself stays active, so the menu start-up finds it to set it up.
  engine::Ptr<engine::Canvas> _canvas;

  void Init(engine::Component& sender) override;
  // Opens the popup when it is due; `directCall` skips both checks. `onYes` runs when the player says yes.
  void Show(bool directCall, std::function<void()> onYes = {});
  // Starts the review flow (for a button bound in the scene).
  void LikeGame();
  void NotRate();
  bool IsShown() const;

  void onDestroy() override;

  // Seconds until the next question may come, for a stored "app_rated" and the times now.
  static std::int64_t SecondsTillNext(int appRated, int timeout, std::int64_t deviceUnixNow, std::int64_t deltaUnix);
  // What a refusal stores: minus the server time now, in 32 bits.
  static int RefusalValue(std::int64_t deviceUnixNow, std::int64_t deltaUnix);

  // The popup's layout under `root` (hidden behind its canvas): "Yes", "No", "Close".
  static RateApp& Create(engine::GameObject& root);

 private:
  engine::Routine ReviewFlow();
  void SetShown(bool on);
};
