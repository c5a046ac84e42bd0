/*
 * Turns the query of an opened link into a started track. The two Execute methods decode the code;
 * a built-in track goes straight to LocalTrackLoader, while a shared one passes through
 * RequestTrack to the server and, once the reply is there, through OnTrackReply to
 * SharedTracksContainer. Nothing is stored here in between: owner, slot, duel player and rating
 * flag travel with the request's callback.
 */
#include "editor/sharing/DeepLinkScenarios.h"

#include "core/server/ServerScript.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/LocalTrackLoader.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"

namespace {

constexpr int kRequestSharedTrack = 202;

// The code behind "c=".
std::string codeOf(const std::string& p) { return p.size() > 2 ? p.substr(2) : std::string(); }

// Numbers become text as well, so a "v" of 4 reads "4"; a missing key gives empty text instead of
// an error.
std::string textOf(const engine::Json& reply, const char* key) {
  auto it = reply.find(key);
  return it == reply.end() ? std::string() : engine::jsonAsText(*it);
}

}  // namespace

void DeepLinkScenarios::ExecuteMapScenario(const std::string& p) {
  auto code = DeepLinkBuilder::DecodeMap(codeOf(p));
  if (!code) return;
  // No duel player, and rating is on; the shared duel passes the opposite for both.
  RequestTrack(std::to_string(code->owner), std::to_string(code->slot), std::nullopt, true);
}

void DeepLinkScenarios::ExecuteShareDuelScenario(const std::string& p) {
  auto code = DeepLinkBuilder::DecodeDuel(codeOf(p));
  if (!code) return;
  std::string player = std::to_string(code->player);
  std::string track = std::to_string(code->track);
  // Owner 0 stands for a built-in track, which is loaded from the configuration without a request.
  if (code->owner == 0) {
    LocalTrackLoader::LoadTrackFromConfig(player, track);
    return;
  }
  LoadSharedTrack(player, std::to_string(code->owner), track);
}

void DeepLinkScenarios::LoadSharedTrack(const std::string& playerID, const std::string& ownerID,
                                        const std::string& slot) {
  // The duel link passes numbers turned into text, which are never empty; the check matters for
  // other callers of this public method.
  if (playerID.empty() || ownerID.empty() || slot.empty()) {
    engine::Log::error("Aborting deeplink execution. Missing parameters");
    return;
  }
  RequestTrack(ownerID, slot, playerID, false);
}

void DeepLinkScenarios::RequestTrack(const std::string& owner, const std::string& slot,
                                     std::optional<std::string> duelPlayer, bool enableRating) {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::error("DeepLinkScenarios: no server client, the shared track " + owner + "/" + slot +
                       " is not fetched");
    return;
  }
  // The reply comes through a callback, so the lambda holds copies; references to these parameters
  // could be dangling by then.
  client->Request(kRequestSharedTrack, ServerFields{{"owner", owner}, {"slot", slot}},
                  [owner, slot, duelPlayer, enableRating](const std::string& reply) {
                    OnTrackReply(reply, owner, slot, duelPlayer, enableRating);
                  });
}

void DeepLinkScenarios::OnTrackReply(const std::string& reply, const std::string& owner, const std::string& slot,
                                     const std::optional<std::string>& duelPlayer, bool enableRating) {
  auto json = engine::parseJson(reply, "shared track reply");
  // is_object comes before contains, so a reply that is valid JSON but an array or a number ends
  // here too.
  if (!json || !json->is_object() || !json->contains("data")) {
    engine::Log::error("Response from the server does not contain track data");
    return;
  }
  ServerTrackLoader::ServerTrackData record;
  record.TrackName = textOf(*json, "name");
  record.PlayerName = textOf(*json, "pp_name");
  record.TrackVersion = textOf(*json, "v");
  // Owner and slot are the ones that were asked for; the reply is not consulted for them.
  record.Owner = owner;
  record.Slot = slot;
  record.Vote = textOf(*json, "vote");
  // Only a GameError becomes a log line here; any other exception type passes through to whoever
  // runs the callback.
  try {
    SharedTracksContainer::StartTrack(std::move(record), duelPlayer, textOf(*json, "data"),
                                      SharedTracksContainer::ClassOf(*json), ServerTrackLoader::LoadCause::Deeplink,
                                      enableRating);
  } catch (const engine::GameError& e) {
    engine::Log::error(std::string("DeepLinkScenarios: the shared track ") + owner + "/" + slot +
                       " does not load: " + e.what());
  }
}
