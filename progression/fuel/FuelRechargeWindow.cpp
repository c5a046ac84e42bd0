/*
 * Moves fuel in and out of the stored tank and runs the countdown to the next free unit. The saved
 * timer in the store outlives the window and feeds CheckForAvaliableFreeFuel and Open, while
 * _savedDataTime is the start that update counts from once Open has set it. Added fuel goes
 * through AddFuel, which caps and stores it, raises the change event and redraws the window. A
 * spend goes through TakeFuel, which is static, needs no window and leaves the storing to the
 * server's reply.
 */
#include "progression/fuel/FuelRechargeWindow.h"

#include <algorithm>

#include "core/profile/PlayerWallet.h"
#include "core/server/UnixTimeGlobal.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }
void show(engine::GameObject* go, bool on) {
  if (go) go->setActive(on);
}
}  // namespace

void FuelRechargeWindow::awake() {
  if (auto* b = _buyFuel.get()) b->onClick().subscribe(*this, [this] { BuyFuel(); });
  if (auto* b = _close.get()) b->onClick().subscribe(*this, [this] { Close(); });
}

void FuelRechargeWindow::TakeFuel(int amount) {
  const int before = GetCurrentFuelAmount();
  const int after = before - amount;
  // 20 to 19 starts a new interval; 19 to 18 does not, since one is already running.
  const bool fullTankStartsToEmpty = before == FuelWriter::kFullTank && after == FuelWriter::kFullTank - 1;
  // The reply only stores: it may come after the menu is gone.
  FuelWriter::WriteFuel(after, fullTankStartsToEmpty, RechargeReason::none,
                        [after](std::int64_t) { store().setInt(FuelWriter::kAmountKey, after); });
}

void FuelRechargeWindow::AddFuel(int amount, std::int64_t timer, RechargeReason reason) {
  const int before = GetCurrentFuelAmount();
  if (before >= FuelWriter::kFullTank) return;
  // A refill adds 20 whatever the tank holds, and the clamp cuts it: 3 + 20 gives 20.
  const int after = std::clamp(before + amount, 0, FuelWriter::kFullTank);
  store().setInt(FuelWriter::kAmountKey, after);
  if (reason == RechargeReason::full_recharge) {
    // The Ptr reads as null once the window is destroyed, where a captured this would dangle.
    engine::Ptr<FuelRechargeWindow> self = this;
    FuelWriter::WriteFuel(after, false, reason, [self, after, timer](std::int64_t) {
      FuelRechargeWindow* window = self.get();
      if (!window) return;  // the menu is gone: the amount is stored already
      window->OnFuelAmountChanged.invoke();
      window->UpdateWindow(after, timer);
    });
    return;
  }
  OnFuelAmountChanged.invoke();
  UpdateWindow(after, timer);
}

std::optional<std::int64_t> FuelRechargeWindow::StoredTimer() {
  const std::string text = store().getString(kSavedTimerKey, "");
  if (text.empty()) return std::nullopt;
  std::int64_t seconds = 0;
  if (!engine::text::tryParse(text, seconds)) {
    engine::Log::error("FuelRechargeWindow: the stored \"" + std::string(kSavedTimerKey) +
                       "\" is no number, no free fuel is credited: " + text);
    return std::nullopt;
  }
  return seconds;
}

void FuelRechargeWindow::CheckForAvaliableFreeFuel() {
  const std::optional<std::int64_t> saved = StoredTimer();
  if (!saved) return;
  std::int64_t elapsed = 0;
  // The stored text can hold a value near either end of the 64-bit range, where a plain
  // subtraction could overflow, which is undefined in C++.
  if (__builtin_sub_overflow(UnixTimeGlobal::ServerNowUnix(), *saved, &elapsed)) {
    engine::Log::error("FuelRechargeWindow: the stored free-fuel timer is out of range: " + std::to_string(*saved));
    return;
  }
  // Truncated toward zero: a clock that went back moves the timer back by whole intervals.
  const std::int64_t units = elapsed / kFreeUnitSeconds;
  // Moving by whole units keeps the remainder: saved at 1000 and now 1950 gives 3 units and a
  // timer of 1900. The sum lies between the two times, so it cannot overflow.
  store().setString(kSavedTimerKey, std::to_string(*saved + units * kFreeUnitSeconds));
  if (units > 0) {
    engine::Log::info("Adding fuel at start");
    // Limited before the cast, because a very old timer can give more units than an int holds.
    AddFuel(static_cast<int>(std::min<std::int64_t>(units, FuelWriter::kFullTank)), -1, RechargeReason::none);
  }
}

void FuelRechargeWindow::Open() {
  const std::optional<std::int64_t> saved = StoredTimer();
  _savedDataTime = saved ? *saved : UnixTimeGlobal::ServerNowUnix();
  show(_window.get(), true);
  // Passes -1 so that the interval start just set is kept.
  UpdateWindow(GetCurrentFuelAmount(), -1);
}

void FuelRechargeWindow::Close() { show(_window.get(), false); }

bool FuelRechargeWindow::IsOpen() const {
  const engine::GameObject* window = _window.get();
  return window && window->activeInHierarchy();
}

void FuelRechargeWindow::update() {
  if (!IsOpen() || GetCurrentFuelAmount() == FuelWriter::kFullTank) return;
  const std::int64_t now = UnixTimeGlobal::ServerNowUnix();
  const std::int64_t left = kFreeUnitSeconds - (now - _savedDataTime);
  if (auto* text = _timerText.get()) text->text = Countdown(std::max<std::int64_t>(left, 0));
  if (left > 0) return;
  _savedDataTime = now;
  // Stored as well, so that the next panel opening does not credit the same interval again.
  store().setString(kSavedTimerKey, std::to_string(now));
  AddFuel(1, now, RechargeReason::none);
}

void FuelRechargeWindow::BuyFuel() {
  engine::Button* button = _buyFuel.get();
  const engine::Text* label = nullptr;
  if (button && !button->transform().children().empty())
    label = button->transform().children().front()->gameObject().getComponent<engine::Text>();
  int price = 0;
  // A missing button, child or text leaves label null and ends here, as an unreadable price does.
  // A negative price is refused because subtracting it would add Gold.
  if (!label || !engine::text::tryParse(label->text, price) || price < 0) {
    engine::Log::error("FuelRechargeWindow: the refill button shows no price; nothing is bought");
    return;
  }
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) {
    engine::Log::error("FuelRechargeWindow: no wallet to pay the refill from");
    return;
  }
  if (!wallet->IsEnoughMoney(Currency::Gold, price)) return;
  wallet->SetGoldNoRequest(wallet->GetGold() - price);
  _savedDataTime = UnixTimeGlobal::ServerNowUnix();
  AddFuel(FuelWriter::kFullTank, _savedDataTime, RechargeReason::full_recharge);
}

void FuelRechargeWindow::UpdateWindow(int amount, std::int64_t timer) {
  const bool full = amount == FuelWriter::kFullTank;
  if (auto* b = _buyFuel.get()) b->gameObject().setActive(!full);
  show(_timer.get(), !full);
  // Shows the whole interval, 00:05:00, until the next update puts in the time really left.
  if (auto* text = _timerText.get()) text->text = Countdown(kFreeUnitSeconds);
  if (timer != -1) _savedDataTime = timer;
}

std::string FuelRechargeWindow::Countdown(std::int64_t seconds) {
  return engine::TimeSpan::fromMilliseconds(seconds * 1000).format("hh\\:mm\\:ss");
}
