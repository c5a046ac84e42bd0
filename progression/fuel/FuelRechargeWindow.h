#pragma once
// The fuel store window of the fast-race panel: the countdown to the next free unit, the refill for
// Gold, and the tank itself (spends, free units, refills). One free unit comes back every 5 minutes
// while the tank is not full; time spent with the window closed is credited in whole units when the
// panel opens. A spend reaches the stored amount only when the server acknowledges its write.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/fuel/FuelWriter.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class FuelRechargeWindow : public engine::Component {
 public:
  static constexpr int FREE_FUEL_TIME_MINS = 5;
  static constexpr std::int64_t kFreeUnitSeconds = FREE_FUEL_TIME_MINS * 60;
  static constexpr const char* kSavedTimerKey = "fuel_free_saved_timer";

  engine::Ptr<engine::GameObject> _window;  // shown while the window is open
  engine::Ptr<engine::Button> _buyFuel;     // its first child's text is the refill price in Gold
  engine::Ptr<engine::Button> _close;
  engine::Ptr<engine::GameObject> _timer;   // the countdown, hidden with a full tank
  engine::Ptr<engine::Text> _timerText;

  // Raised after fuel was added (the fast-race panel shows the new amount).
  engine::Event<> OnFuelAmountChanged;

  // "fuel_amount", a full tank when none is stored.
  static int GetCurrentFuelAmount() { return FuelWriter::StoredAmount(); }
  static bool IsEnoughFuel() { return GetCurrentFuelAmount() > 0; }
  // Writes the amount less `amount`; the new amount is stored when the server replies. The server's
  // timer is taken only when a full tank starts to empty.
  static void TakeFuel(int amount);

  // Adds fuel up to a full tank and stores it at once (nothing at all with a full tank). `timer` is
  // the unix seconds of the new interval's start, -1 for none. A refill is written to the server
  // first and shown when it replies; free units are stored locally only.
  void AddFuel(int amount, std::int64_t timer, RechargeReason reason);
  // The whole free units earned since the saved timer; the part of an interval already run stays.
  void CheckForAvaliableFreeFuel();

  void Open();
  void Close();
  // The refill: the label's price in Gold, taken without a request (the refill's write tells the
  // server); nothing without enough Gold.
  void BuyFuel();

  bool IsOpen() const;
  std::int64_t SavedDataTime() const { return _savedDataTime; }

  void awake() override;
  void update() override;

 private:
  void UpdateWindow(int amount, std::int64_t timer);
  static std::optional<std::int64_t> StoredTimer();
  static std::string Countdown(std::int64_t seconds);

  std::int64_t _savedDataTime = 0;  // UTC unix seconds: the running free-unit interval's start
};
