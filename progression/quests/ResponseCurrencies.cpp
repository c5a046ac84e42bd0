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
  auto it = reply.find(key);
  if (it == reply.end()) throw engine::GameError(std::string("no \"") + key + "\"");
  const std::optional<std::int64_t> v = engine::jsonWholeNumber(*it);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    throw engine::GameError(std::string("\"") + key + "\" is no whole number: " + engine::jsonAsText(*it));
  return static_cast<int>(*v);
}
}  // namespace

ResponseCurrencies ResponseCurrencies::Read(const engine::Json& reply) {
  if (!reply.is_object()) throw engine::GameError("the reply is no JSON object");
  ResponseCurrencies out;
  out.Bucks = total(reply, "bucks");
  out.Gold = total(reply, "gold");
  out.Nuts = total(reply, "nuts");
  out.Nitro = total(reply, "nitro");
  out.Rewind = total(reply, "rewind");
  return out;
}

void ResponseCurrencies::Apply() const {
  if (Rewind > 0) PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, Rewind);
  if (Nitro > 0) PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, Nitro);
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) {
    if (Bucks > 0 || Gold > 0 || Nuts > 0) engine::Log::error("ResponseCurrencies: no wallet to take the granted totals");
    return;
  }
  if (Bucks > 0) wallet->SetBucksNoRequest(Bucks);
  if (Gold > 0) wallet->SetGoldNoRequest(Gold);
  if (Nuts > 0) wallet->SetNutsNoRequest(Nuts);
}
