#pragma once
// The five totals a server grant answers with (quest claims 702, season-pass cells 703). They are
// absolute: each one that is above 0 replaces the local balance or booster amount, without a further
// request; a total of 0 never lowers anything.
#include "core/config/QuestConfig.h"
#include "engine/codecs/Json.h"

// The same five amounts as a quest's reward.
using ResponseCurrencies = QuestRewards;

namespace ServerTotals {
// The reply's integers "bucks", "gold", "nuts", "nitro" and "rewind"; engine::GameError naming the first
// that is missing or no whole number in the int range.
ResponseCurrencies Read(const engine::Json& reply);
bool AllZero(const ResponseCurrencies& totals);
// In this order, each only when above 0: the rewind boosters, the nitro boosters, Bucks, Gold, Nuts.
void Apply(const ResponseCurrencies& totals);
}  // namespace ServerTotals
