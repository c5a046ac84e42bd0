/*
 * Turns a shared track received as text into a run: decode unpacks and checks it,
 * LoadTrackFromServer puts the result into _std and the run record, and LoadBiomeScene opens the
 * scene for the record's biome. CheckTrack runs the same decoding without keeping anything. A
 * track that does not decode throws GameError, apart from an unreadable class letter, which is
 * logged and replaced.
 */
#include "editor/sharing/ServerTrackLoader.h"

#include "core/config/MiscConfig.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Fields.h"
#include "race/run/TrackDataBus.h"

namespace {

TrackCustomData LoadCustomData(const engine::Bytes& data) {
  auto json = LevelBlocks::readCustomData(data);
  auto custom = json ? LE_LevelDatabase_Default::ParseCustomData(*json) : std::nullopt;
  // Without this data there is no biome to choose a scene by, so the track is refused;
  // LoadSafeCustomData falls back to class C instead.
  if (!custom) throw engine::GameError("ServerTrackLoader: the shared track's custom data does not read");
  return *custom;
}

CarRatingLetter LoadSafeCustomData(const engine::Bytes& meta) {
  auto json = LevelBlocks::readSafeCustomData(meta);
  auto safe = json ? LE_LevelDatabase_Default::ParseSafeCustomData(*json) : std::nullopt;
  if (!safe) {
    engine::Log::error(std::string(ErrorMessagedCfg::FailedToLoadServerTrackMeta) +
                       "no class letter 16 bytes before the end");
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

struct ServerTrackLoader::Decoded {
  engine::Bytes data, meta;
  int trackId = 0, version = 0;
  TrackCustomData custom;
  CarRatingLetter letter = CarRatingLetter::C;
};

ServerTrackLoader::Decoded ServerTrackLoader::decode(const ServerTrackData& serverData, const std::string& trackStr) {
  LevelBytes blocks = ExampleGame_LoadSave::LoadFromStr(TrackReaderWriter::WriteTrack(trackStr));
  if (!blocks) throw engine::GameError("ServerTrackLoader: the shared track does not decode into its blocks");
  Decoded d;
  // The id is the two texts joined, not added: owner 1234 and slot 5 give 12345. A negative result
  // is refused like text that is no number.
  if (!engine::text::tryParse(serverData.Owner + serverData.Slot, d.trackId) || d.trackId < 0)
    throw engine::GameError("ServerTrackLoader: no track id from owner '" + serverData.Owner.substr(0, 32) +
                            "' and slot '" + serverData.Slot.substr(0, 32) + "'");
  // The error messages quote at most 32 characters of a server text, which keeps a long value from
  // swelling them.
  if (!engine::text::tryParse(serverData.TrackVersion, d.version))
    throw engine::GameError("ServerTrackLoader: the track version '" + serverData.TrackVersion.substr(0, 32) +
                            "' is no number");
  d.custom = LoadCustomData(blocks->first);
  d.letter = LoadSafeCustomData(blocks->second);
  // The blocks are moved out last, since both readers above still need them.
  d.data = std::move(blocks->first);
  d.meta = std::move(blocks->second);
  return d;
}

void ServerTrackLoader::CheckTrack(const ServerTrackData& serverData, const std::string& trackStr) {
  decode(serverData, trackStr);
}

void ServerTrackLoader::LoadTrackFromServer(ServerTrackData serverData, std::optional<std::string> playerID,
                                            std::optional<std::string> trackStr, LoadCause cause, bool enableRating) {
  // No track text means nothing to start; the run record and _std stay as they were.
  if (!trackStr) return;
  // Everything is read before anything is kept, so a bad track leaves the last one in place.
  Decoded d = decode(serverData, *trackStr);
  const int trackId = d.trackId, version = d.version;
  TrackCustomData custom = d.custom;
  CarRatingLetter letter = d.letter;
  auto blocks = std::make_optional(std::make_pair(std::move(d.data), std::move(d.meta)));

  TrackData& run = TrackDataBus::Instance().Data;
  run.IsTrackFromServer = true;
  // A run without a duel player clears the id left by an earlier one.
  run.DuelPlayerID = playerID.value_or("");
  serverData.ServerData = {std::move(blocks->first), std::move(blocks->second)};
  // serverData must not be read after this move, so the rating copy and the run record take their
  // values from _std, which by now includes the two blocks.
  _std = std::move(serverData);
  _loadCause = cause;
  if (enableRating) RateSharedTrack::RateSharedTrackDataBus::STD = _std;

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

// The scene follows from the biome in the run record, so CustomData must be filled before the
// call; LocalTrackLoader relies on this too.
void ServerTrackLoader::LoadBiomeScene() {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (!screen) {
    engine::Log::error("ServerTrackLoader: no loading screen to open the track " +
                       TrackDataBus::Instance().Data.TrackName);
    return;
  }
  screen->LoadTrackHere(ExampleGame_Editor::GetTrackName(TrackDataBus::Instance().Data.CustomData.BiomeType));
}
