#include "core/services/RateApp.h"

#include "core/server/DefaultValues.h"
#include "core/server/UnixTimeGlobal.h"
#include "core/services/AnalyticsSender.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

engine::Ptr<RateApp> RateApp::Instance;

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

// A plain function, not inside the routine: the answer travels in the wait's condition.
engine::WaitAwaiter waitForAnswer(std::shared_ptr<std::optional<bool>> answer) {
  return engine::waitUntil([answer] { return answer->has_value(); });
}
}  // namespace

// The stored value is outside data: every sum wraps in 32 bits, as it is stored.
std::int64_t RateApp::SecondsTillNext(int appRated, int timeout, std::int64_t deviceUnixNow, std::int64_t deltaUnix) {
  std::uint32_t magnitude = appRated < 0 ? 0u - static_cast<std::uint32_t>(appRated) : static_cast<std::uint32_t>(appRated);
  auto due = static_cast<std::int32_t>(magnitude + static_cast<std::uint32_t>(timeout));
  return static_cast<std::int64_t>(due) - deviceUnixNow - deltaUnix;
}

int RateApp::RefusalValue(std::int64_t deviceUnixNow, std::int64_t deltaUnix) {
  std::uint32_t now = static_cast<std::uint32_t>(deviceUnixNow) + static_cast<std::uint32_t>(deltaUnix);
  return static_cast<std::int32_t>(0u - now);
}

void RateApp::Init(engine::Component&) { Instance = this; }

void RateApp::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void RateApp::Show(bool directCall, std::function<void()> onYes) {
  const int rated = store().getInt("app_rated", 0);
  if (rated >= 1 && !directCall) {
    engine::Log::info("Already rated the app");
    return;
  }
  std::int64_t left = SecondsTillNext(rated, DefaultValues::RATE_US_TIMEOUT, UnixTimeGlobal::GetLocalTimeUnix(),
                                      UnixTimeGlobal::CurrentDeltaUnix());
  engine::Log::info("Time till next rate us popup: " + std::to_string(left));
  if (left >= 1 && !directCall) return;

  for (auto* b : {_posBtn.get(), _negBtn.get(), _clsBtn.get()})
    if (b) b->onClick().clear();
  if (auto* yes = _posBtn.get())
    yes->onClick().subscribe(*this, [this, onYes] {
      LikeGame();
      if (onYes) onYes();
    });
  for (auto* b : {_negBtn.get(), _clsBtn.get()})
    if (b) b->onClick().subscribe(*this, [this] { NotRate(); });
  SetShown(true);
}

void RateApp::SetShown(bool on) {
  if (auto* c = _canvas.get()) c->setEnabled(on);
  else gameObject().setActive(on);
}

bool RateApp::IsShown() const {
  if (auto* c = _canvas.get()) return c->enabled() && gameObject().activeInHierarchy();
  return gameObject().activeInHierarchy();
}

void RateApp::LikeGame() { startRoutine(ReviewFlow(), "ReviewFlow"); }

engine::Routine RateApp::ReviewFlow() {
  // The review manager is asked anew for every flow.
  auto answer = std::make_shared<std::optional<bool>>();
  engine::StoreReview::get().requestReview([answer](bool completed) { *answer = completed; });
  co_await waitForAnswer(answer);
  if (!**answer) {
    engine::Log::error("Something went wrong in review flow. Closing popup.");
    NotRate();
    co_return;
  }
  store().setInt("app_rated", 1);
  AnalyticsSender::RateApp(5);
  SetShown(false);
}

void RateApp::NotRate() {
  AnalyticsSender::RateApp(0);
  store().setInt("app_rated", RefusalValue(UnixTimeGlobal::GetLocalTimeUnix(), UnixTimeGlobal::CurrentDeltaUnix()));
  SetShown(false);
}

RateApp& RateApp::Create(engine::GameObject& root) {
  engine::ConstructionScope scope;
  auto& canvas = root.addComponent<engine::Canvas>();
  canvas.sortingOrder = 50;
  canvas.setEnabled(false);
  root.addComponent<engine::GraphicRaycaster>();
  auto& yes = engine::GameObject::createChild(root, "Yes").addComponent<engine::Button>();
  auto& no = engine::GameObject::createChild(root, "No").addComponent<engine::Button>();
  auto& close = engine::GameObject::createChild(root, "Close").addComponent<engine::Button>();
  auto& popup = root.addComponent<RateApp>();
  popup._posBtn = &yes;
  popup._negBtn = &no;
  popup._clsBtn = &close;
  popup._canvas = &canvas;
  return popup;
}
