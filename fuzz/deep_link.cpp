// Share links are other players' data: any text must dispatch, decode or be refused without a crash,
// and a shared track's text must load or be refused as a whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/services/DeepLinkOpener.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/DeepLinkScenarios.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::string input(reinterpret_cast<const char*>(data), size);
  DeepLinkOpener::Dispatch(input);
  DeepLinkOpener::Dispatch("https://cargame.example/map?" + input);
  DeepLinkOpener::Dispatch("https://cargame.example/duel/?" + input);
  DeepLinkScenarios::ExecuteShareDuelScenario(input);
  DeepLinkBuilder::DecodeMap(input);
  // A typed share code: read back, it must name the same track.
  if (auto parts = DeepLinkBuilder::ParseShareCode(input)) {
    long long owner = parts->owner.empty() ? 0 : std::stoll(parts->owner);
    auto code = DeepLinkBuilder::ShareCode(owner, parts->slot[0] - '0');
    if (!parts->owner.empty() && (!code || DeepLinkBuilder::ParseShareCode(*code)->owner != parts->owner)) std::abort();
  }
  ServerTrackLoader::ServerTrackData record;
  record.Owner = "12";
  record.Slot = "3";
  record.TrackVersion = "1";
  try {
    ServerTrackLoader::LoadTrackFromServer(record, std::nullopt, input, ServerTrackLoader::LoadCause::Deeplink, true);
  } catch (const engine::GameError&) {
  }
  return 0;
}
