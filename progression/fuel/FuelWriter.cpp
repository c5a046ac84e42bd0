/*
 * Spends fuel locally and reports new totals to the server. A spend lowers the stored number first
 * and then sends the result; the request carries a callback that hands the reply text to OnReply,
 * which moves the clock, may store the free-fuel timer and finally tells the caller. WriteFuel
 * sends the amount it is given without storing it, so code that calls it directly has to keep
 * "fuel_amount" up to date itself.
 */
#include "progression/fuel/FuelWriter.h"

#include "core/server/ServerPrefs.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "engine/storage/KeyValueStore.h"

const char* RechargeReasonName(RechargeReason reason) {
  return reason == RechargeReason::full_recharge ? "full_recharge" : "none";
}

int FuelWriter::StoredAmount() { return engine::KeyValueStore::global().getInt(kAmountKey, kFullTank); }

bool FuelWriter::SpendOne() {
  const int amount = StoredAmount();
  if (amount <= 0) return false;
  // Stored before the request goes out, so the spend stands whatever the server answers: 5 becomes
  // 4 here, and "4" is what gets sent.
  engine::KeyValueStore::global().setInt(kAmountKey, amount - 1);
  WriteFuel(amount - 1, false, RechargeReason::none);
  return true;
}

void FuelWriter::WriteFuel(int amount, bool rewriteLocalTimer, RechargeReason rechargeReason,
                           std::function<void(std::int64_t)> onResponse) {
  ServerFields fields{{"fuel", std::to_string(amount)}};
  if (rechargeReason != RechargeReason::none) fields["reason"] = RechargeReasonName(rechargeReason);
  ServerPrefs::SendProfile(std::move(fields), [amount, rewriteLocalTimer, onResponse = std::move(onResponse)](
                                                  const std::string& reply) {
    OnReply(amount, rewriteLocalTimer, reply, onResponse);
  });
}

namespace {
// `out` changes only on success. A missing key fails quietly, while a value that can't be read as
// a whole number is also logged.
bool wholeNumber(const engine::Json& object, const char* key, std::int64_t& out) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (auto v = engine::jsonWholeNumber(*it)) {
    out = *v;
    return true;
  }
  engine::Log::warning(engine::text::format("FuelWriter: \"{0}\" is no whole number: {1}", std::string(key),
                                            engine::jsonAsText(*it)));
  return false;
}
}  // namespace

void FuelWriter::OnReply(int amount, bool rewriteLocalTimer, const std::string& reply,
                         const std::function<void(std::int64_t)>& onResponse) {
  engine::Log::info(engine::text::format("New fuel amount ({0}) written. Response: {1}", amount, reply));
  std::int64_t fuelTime = 0;
  auto json = engine::parseJson(reply, "fuel reply");
  if (json && json->is_object()) {
    std::int64_t t = 0;
    if (wholeNumber(*json, "t", t)) {
      LoadingScreen* screen = LoadingScreen::Instance.get();
      if (screen && screen->UTG) screen->UTG->UpdateDeltaUnix(t);
    }
    std::int64_t replyTime = 0;
    if (wholeNumber(*json, "fuelTime", replyTime)) fuelTime = replyTime;
    // Zero means the reply gave no usable time, so a timer stored earlier is not overwritten with
    // it.
    if (fuelTime != 0 && rewriteLocalTimer) {
      engine::KeyValueStore::global().setString("fuel_free_saved_timer", std::to_string(fuelTime));
      engine::Log::info(engine::text::format("Setting fuel timer: {0}", fuelTime));
    }
  } else {
    // The server took the write; an unreadable answer only loses the timer.
    engine::Log::error("FuelWriter: the reply is no JSON object; the fuel timer is left as it is");
  }
  // Reached for an unreadable reply too, which hands the callback 0.
  if (onResponse) onResponse(fuelTime);
}
