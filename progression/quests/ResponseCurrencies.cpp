/*
 * Turns a server's grant reply into five checked totals and writes the positive ones into the
 * player's boosters and wallet. Read either returns the whole set or throws, so a faulty reply
 * leaves nothing to apply.
 */
#include "progression/quests/ResponseCurrencies.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace {
int total(const engine::Json& reply, const char* key) {
  const std::int64_t v = engine::jsonRequiredWholeNumber(reply, key);
  // The range is tested before the cast because narrowing would silently alter a large value;
  // 4294967297 would typically turn into 1.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw engine::GameError(std::string("\"") + key + "\" is no whole number: " + std::to_string(v));
  return static_cast<int>(v);
}
}  // namespace

namespace ServerTotals {

ResponseCurrencies Read(const engine::Json& reply) {
  if (!reply.is_object()) throw engine::GameError("the reply is no JSON object");
  ResponseCurrencies out;
  out.Bucks = total(reply, "bucks");
  out.Gold = total(reply, "gold");
  out.Nuts = total(reply, "nuts");
  out.Nitro = total(reply, "nitro");
  out.Rewind = total(reply, "rewind");
  return out;
}

bool AllZero(const ResponseCurrencies& t) { return t.Nitro == 0 && t.Rewind == 0 && t.Gold == 0 && t.Bucks == 0 && t.Nuts == 0; }

void Apply(const ResponseCurrencies& t) {
  // Boosters are set before the wallet is looked up, so they are still updated when there is no
  // wallet. The warning below appears only if a positive balance is being dropped.
  if (t.Rewind > 0) PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, t.Rewind);
  if (t.Nitro > 0) PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, t.Nitro);
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) {
    if (t.Bucks > 0 || t.Gold > 0 || t.Nuts > 0) engine::Log::warning("ServerTotals: no wallet, balances not set");
    return;
  }
  if (t.Bucks > 0) wallet->SetBucksNoRequest(t.Bucks);
  if (t.Gold > 0) wallet->SetGoldNoRequest(t.Gold);
  if (t.Nuts > 0) wallet->SetNutsNoRequest(t.Nuts);
}

}  // namespace ServerTotals
