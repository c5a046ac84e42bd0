#pragma once
// Every fuel spend and Gold refill is written to the server (request 700 "fuel"); its reply may move
// the free-fuel timer.
#include <cstdint>
#include <functional>
#include <string>

enum class RechargeReason { none = 0, full_recharge = 1 };
const char* RechargeReasonName(RechargeReason reason);

class FuelWriter {
 public:
  static constexpr int kRequest = 700;
  static constexpr const char* kAmountKey = "fuel_amount";
  static constexpr int kFullTank = 20;  // a new profile's amount

  // The stored "fuel_amount" (a full tank when none is stored).
  static int StoredAmount();
  // A restart's unit of fuel: false, with nothing changed, when none is left; otherwise the amount less
  // one is stored and written (no timer rewrite, no reason, no callback).
  static bool SpendOne();

  // Sends "fuel" = amount and, unless `none`, "reason". On the reply: "t" refreshes the server clock,
  // "fuelTime" is stored as "fuel_free_saved_timer" when `rewriteLocalTimer`, and `onResponse` gets
  // "fuelTime" (0 without one). A failed request never calls back.
  static void WriteFuel(int amount, bool rewriteLocalTimer, RechargeReason rechargeReason,
                        std::function<void(std::int64_t)> onResponse = {});

  // The reply step, apart so it can be driven with any text.
  static void OnReply(int amount, bool rewriteLocalTimer, const std::string& reply,
                      const std::function<void(std::int64_t)>& onResponse);
};
