// Stored profile texts and the login's profile values are outside data: any bytes must load into the
// inventory without a crash, and what loaded must answer queries and take changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/PlayerInventory.h"
#include "core/server/ServerPrefs.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Log::setEcho(false);
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    return true;
  }();
  (void)ready;
  auto& store = engine::KeyValueStore::global();
  store.deleteAll();
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // One line per stored text, in this order.
  static const char* keys[] = {"cars_customizations", "cars_boughts", "cars_improvements", "open_rewards",
                               "bought_tunes", "bought_cars", "cars_ratings"};
  std::size_t start = 0;
  for (const char* key : keys) {
    if (start > text.size()) break;
    std::size_t end = text.find('\n', start);
    store.setString(key, text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
  }
  // The whole input as the login's profile values and per-car records.
  if (auto json = engine::parseJson(text, "fuzz")) {
    ServerPrefs::LoadPrefsConfigs(*json);
    ServerPrefs::LoadServerPrefs(*json);
  }
  ServerPrefs::LoadPrefsConfigs(engine::Json(std::string(text)));

  PlayerInventory::InitPrefs();
  for (int id : {-1, 0, 1, 7, 4096, 100000}) {
    PlayerInventory::HaveCar(id);
    PlayerInventory::GetCarRating(id);
    PlayerInventory::GetCarTune(id, TuneType::Sign);
    PlayerInventory::IsRewardOpened(id, 1);
  }
  PlayerInventory::HaveTune(std::string(text.substr(0, 16)));
  PlayerInventory::BuyTune(std::string(text.substr(0, 16)), true);
  PlayerInventory::SetCarTune(3, TuneType::Neon, 1);
  PlayerInventory::SetRewardOpened(2, 4);
  return 0;
}
