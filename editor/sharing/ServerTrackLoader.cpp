#include "editor/sharing/ServerTrackLoader.h"

#include "core/config/MiscConfig.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Fields.h"
#include "race/run/TrackDataBus.h"

namespace {

TrackCustomData LoadCustomData(const engine::Bytes& data) {
  auto json = LevelBlocks::readCustomData(data);
  auto custom = json ? LE_LevelDatabase_Default::ParseCustomData(*json) : std::nullopt;
  if (!custom) throw engine::GameError("ServerTrackLoader: the shared track's custom data does not read");
  return *custom;
}

CarRatingLetter LoadSafeCustomData(const engine::Bytes& meta) {
  auto json = LevelBlocks::readSafeCustomData(meta);
  auto safe = json ? LE_LevelDatabase_Default::ParseSafeCustomData(*json) : std::nullopt;
  if (!safe) {
    engine::Log::error(std::string(ErrorMessagedCfg::FailedToLoadServerTrackMeta) + "no class letter 16 bytes before the end");
    return CarRatingLetter::C;
  }
  return safe->CarRating;
}

}  // namespace

void ServerTrackLoader::Clear() {
  _std = ServerTrackData{};  // the load cause stays for the finish screen
}

void ServerTrackLoader::ResetForTests() {
  _std = ServerTrackData{};
  _loadCause = LoadCause::Deeplink;
}

void ServerTrackLoader::LoadTrackFromServer(ServerTrackData serverData, std::optional<std::string> playerID,
                                            std::optional<std::string> trackStr, LoadCause cause, bool enableRating) {
  if (!trackStr) return;
  // Everything is read before anything is kept, so a bad track leaves the last one in place.
  LevelBytes blocks = ExampleGame_LoadSave::LoadFromStr(TrackReaderWriter::WriteTrack(*trackStr));
  if (!blocks) throw engine::GameError("ServerTrackLoader: the shared track does not decode into its blocks");
  int trackId = 0, version = 0;
  if (!engine::text::tryParse(serverData.Owner + serverData.Slot, trackId))
    throw engine::GameError("ServerTrackLoader: no track id from owner '" + serverData.Owner + "' and slot '" +
                            serverData.Slot + "'");
  if (!engine::text::tryParse(serverData.TrackVersion, version))
    throw engine::GameError("ServerTrackLoader: the track version '" + serverData.TrackVersion + "' is no number");
  TrackCustomData custom = LoadCustomData(blocks->first);
  CarRatingLetter letter = LoadSafeCustomData(blocks->second);

  TrackData& run = TrackDataBus::Instance().Data;
  run.IsTrackFromServer = true;
  run.DuelPlayerID = playerID.value_or("");
  serverData.ServerData = {std::move(blocks->first), std::move(blocks->second)};
  _std = std::move(serverData);
  _loadCause = cause;

  run.TrackID = trackId;
  run.TrackVersion = version;
  run.TrackName = _std.TrackName;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackListName = _std.PlayerName;
  run.SafeCustomData.CarRating = letter;
  run.CustomData = custom;
  run.TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  LoadBiomeScene();
}

void ServerTrackLoader::LoadBiomeScene() {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (!screen) {
    engine::Log::error("ServerTrackLoader: no loading screen to open the track " + TrackDataBus::Instance().Data.TrackName);
    return;
  }
  screen->LoadTrackHere(ExampleGame_Editor::GetTrackName(TrackDataBus::Instance().Data.CustomData.BiomeType));
}
