#include "core/services/RewardedIconsResetter.h"

#include <bitset>

#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "engine/storage/KeyValueStore.h"

int RewardedIconsResetter::UsesOf(int comb, int iconID) {
  if (iconID < 0 || iconID > 2) return 0;
  return static_cast<int>((static_cast<std::uint32_t>(comb) >> (8 * iconID)) & 0xFFu);
}

int RewardedIconsResetter::WithUses(int comb, int iconID, std::uint8_t uses) {
  if (iconID < 0 || iconID > 2) return comb;
  std::uint32_t shift = 8u * static_cast<std::uint32_t>(iconID);
  std::uint32_t v = static_cast<std::uint32_t>(comb) & ~(0xFFu << shift) & 0x00FFFFFFu;
  return static_cast<int>(v | (static_cast<std::uint32_t>(uses) << shift));
}

void RewardedIconsResetter::CheckReset() {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::error("RewardedIconsResetter: no server client, the rewarded uses are not reset");
    return;
  }
  client->Request(kRequestReset, std::nullopt, [](const std::string& reply) { OnReply(reply); });
}

void RewardedIconsResetter::OnReply(const std::string& reply) {
  try {
    auto json = engine::parseJson(reply, "rewarded reset reply");
    if (!json || !json->is_object()) throw engine::GameError("the reply is no JSON object");
    std::int64_t received64 = engine::jsonRequiredWholeNumber(*json, "rewardedUses");
    if (received64 < INT32_MIN || received64 > INT32_MAX)
      throw engine::GameError("\"rewardedUses\" is out of range: " + std::to_string(received64));
    const int received = static_cast<int>(received64);
    UsesComb = received == -1 ? DEF_USESCOMB : received;
    engine::KeyValueStore::global().setInt("booster_rewarded_uses", UsesComb);

    std::int64_t serverTime = engine::jsonRequiredWholeNumber(*json, "t");
    LoadingScreen* screen = LoadingScreen::Instance.get();
    if (screen && screen->UTG) screen->UTG->UpdateDeltaUnix(serverTime);
    else engine::Log::warning("RewardedIconsResetter: no server clock yet, the server time of the reset is skipped");
    Initialized = true;

    auto reset = json->find("reset");
    engine::Log::info(engine::text::format(
        "Resetting rewarded uses: {0}. Reward Uses: Dec={1} Comb= {2} Bin={3}",
        reset == json->end() ? std::string() : engine::jsonAsText(*reset), received, UsesComb,
        std::bitset<32>(static_cast<std::uint32_t>(received)).to_string()));
  } catch (const std::exception& e) {
    engine::Log::error(engine::text::format(
        "Failed to make rewarded reset request.\r\n                    Resp: {0}\r\n                    Exception: {1}",
        reply, std::string(e.what())));
  }
}
