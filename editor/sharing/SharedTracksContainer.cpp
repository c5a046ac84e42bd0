/*
 * Requests shared tracks from the server and turns a reply into a run, then handles the vote on
 * the track. A launch sends request 204 or 202, and its reply goes through ParseSharedTrackData:
 * ReadTrackReply takes the record apart and StartTrack checks it, finds a car of its class and
 * loads it. Bad data travels as an exception to the request's callback, which logs it and may open
 * a panel. The vote works on the record in RateSharedTrackDataBus::STD, which Result empties
 * afterwards.
 */
#include "editor/sharing/SharedTracksContainer.h"

#include "core/server/ServerScript.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "garage/CarRuntimeUploader.h"
#include "race/run/TrackDataBus.h"

namespace {

void openPanel(MessagePanel::MessageType type) {
  if (MessagePanel* panel = MessagePanel::Instance.get()) panel->Open(type, "continue");
}

// A missing key throws, but a key that is present with a null value passes.
std::string required(const engine::Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw engine::GameError(std::string("the track record has no \"") + key + "\"");
  return engine::jsonAsText(*it);
}

}  // namespace

// A reply without "cls" counts as class C, while one that is present must be a number from 0 to 5:
// "3" is cast to the enum, "6" or "x" throws. launchPicked sends the class in the same numbering.
CarRatingLetter SharedTracksContainer::ClassOf(const engine::Json& reply) {
  if (!reply.contains("cls")) return CarRatingLetter::C;
  int n = 0;
  if (!engine::text::tryParse(engine::jsonAsText(reply["cls"]), n) || n < 0 || n > 5)
    throw engine::GameError("the class letter \"cls\" does not read");
  return static_cast<CarRatingLetter>(n);
}

// Returns false, with a panel already open, when no car of the class is found; bad track data
// throws instead. The order matters: a broken track must fail in CheckTrack before the car on the
// bus is replaced, and the class is set just when a car was found.
bool SharedTracksContainer::StartTrack(ServerTrackLoader::ServerTrackData record, std::optional<std::string> duelPlayer,
                                       const std::string& track, CarRatingLetter cls,
                                       ServerTrackLoader::LoadCause cause, bool enableRating) {
  // The whole track reads before the car is chosen or any record changes.
  ServerTrackLoader::CheckTrack(record, track);
  if (!CarRuntimeUploader::UploadCarOfClassToBus(cls)) {
    openPanel(MessagePanel::MessageType::NoCarOfThisClass);
    return false;
  }
  TrackDataBus::Instance().Data.TrackClass = cls;
  ServerTrackLoader::LoadTrackFromServer(std::move(record), std::move(duelPlayer), track, cause, enableRating);
  return true;
}

SharedTracksContainer::TrackReply SharedTracksContainer::ReadTrackReply(const std::string& data) {
  auto j = engine::parseJson(data, "shared track record");
  if (!j || !j->is_object()) throw engine::GameError("the reply is not a JSON object");
  TrackReply reply;
  reply.cls = ClassOf(*j);
  reply.record.TrackName = required(*j, "name");
  reply.record.PlayerName = required(*j, "pp_name");
  reply.record.TrackVersion = required(*j, "v");
  reply.record.Owner = required(*j, "player");
  reply.record.Slot = required(*j, "slot");
  reply.record.Vote = required(*j, "vote");  // null reads as empty: no vote
  reply.track = required(*j, "data");
  return reply;
}

bool SharedTracksContainer::ParseSharedTrackData(const std::string& data, ServerTrackLoader::LoadCause cause) {
  TrackReply reply = ReadTrackReply(data);
  // Copied first because the record is moved into StartTrack, and the log line below still needs
  // both.
  const std::string owner = reply.record.Owner, slot = reply.record.Slot;
  if (!StartTrack(std::move(reply.record), std::nullopt, reply.track, reply.cls, cause, true)) return false;
  engine::Log::info("Loading random shared track " + owner + "/" + slot);
  return true;
}

void SharedTracksContainer::LaunchRandomTrack(TrackType tt, CarRatingLetter cls) { launchPicked(tt, cls, false); }
void SharedTracksContainer::LaunchTop100Tracks(TrackType tt, CarRatingLetter cls) { launchPicked(tt, cls, true); }

void SharedTracksContainer::launchPicked(TrackType tt, CarRatingLetter cls, bool top100) {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) return;
  ServerFields fields{{"owner", std::to_string(ServerScript::PlayerID)},
                      {"slot", "0"},
                      {"tt", std::to_string(static_cast<int>(tt))},
                      {"cls", std::to_string(static_cast<int>(cls))}};
  if (top100) fields["m"] = "top100";
  // The callback holds just the flag and calls static functions, so it does not depend on this
  // container still existing when the reply comes.
  client->Request(204, std::move(fields), [top100](const std::string& reply) {
    try {
      ParseSharedTrackData(reply, top100 ? ServerTrackLoader::LoadCause::BestSharedTrack
                                         : ServerTrackLoader::LoadCause::TestSharedTrack);
    } catch (const std::exception& e) {
      // A reply such as {"err":"empty"} has no "name", so it lands here as an exception. It is
      // parsed again to tell "no track left" from a broken reply: the first opens a panel, the
      // second is just logged.
      auto j = engine::parseJson(reply, "shared track record");
      if (j && j->is_object() && j->contains("err") && engine::jsonAsText((*j)["err"]) == "empty")
        openPanel(top100 ? MessagePanel::MessageType::BestSharedTrackNotFound
                         : MessagePanel::MessageType::AllSharedTracksFinished);
      engine::Log::error((top100 ? "Failed to load top 100 tracks. Resp: " + reply + " Excp: "
                                 : "Failed to load random track. Resp: " + reply + ", Excp: ") +
                         e.what());
    }
  });
}

void SharedTracksContainer::LaunchSharedTrackByID(const std::string& ID) {
  // The code is split into owner and slot on the device, so one that does not parse gets the
  // not-found panel without a request.
  auto parts = DeepLinkBuilder::ParseShareCode(ID);
  if (!parts) {
    openPanel(MessagePanel::MessageType::TrackNotFoundByID);
    return;
  }
  ServerScript* client = ServerScript::Instance.get();
  if (!client) return;
  client->Request(202, ServerFields{{"owner", parts->owner}, {"slot", parts->slot}}, [](const std::string& reply) {
    try {
      // A false result needs no handling here, since StartTrack has already opened the panel about
      // the missing car.
      ParseSharedTrackData(reply, ServerTrackLoader::LoadCause::FindTrack);
    } catch (const std::exception& e) {
      engine::Log::warning(std::string("SharedTracksContainer: the track of the code does not load: ") + e.what());
      openPanel(MessagePanel::MessageType::TrackNotFoundByID);
    }
  });
}

void RateSharedTrack::Show() {
  const auto& std = RateSharedTrackDataBus::STD;
  // An empty owner means there is no shared track to rate, and a non-empty vote means the player
  // has rated it before.
  if (std.Owner.empty() || !std.Vote.empty()) return;
  MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get();
  if (!dialog) return;
  // The buttons work on this copy, so the vote goes to the track the dialog was opened for even if
  // STD changes meanwhile.
  ServerTrackLoader::ServerTrackData kept = std;
  dialog->LocalizeButtons("like", "dislike");
  // The close button leaves the track to be rated at the next prompt.
  dialog->Open(
      MessageYesNoPanel::MessageYesNoType::RateSharedTrack, [kept] { Like(kept); }, [kept] { Dislike(kept); }, [] {});
}

// The parameter named std does not disturb std::to_string, because lookup before "::" ignores
// variables.
void RateSharedTrack::Result(int vote, const ServerTrackLoader::ServerTrackData& std) {
  if (ServerScript* client = ServerScript::Instance.get())
    client->Request(
        205, ServerFields{
                 {"owner", std.Owner}, {"slot", std.Slot}, {"v", std.TrackVersion}, {"vote", std::to_string(vote)}});
  // Emptied after the fields are read, and without a client too. The owner is then empty, so the
  // next Show returns at once and the same track is not offered twice.
  RateSharedTrackDataBus::STD = ServerTrackLoader::ServerTrackData{};
}
