#pragma once
// Other players' tracks into a run: a random one or one of the top 100 of a mode and class (request
// 204), or the one of a share code (202). A reply becomes a run through ServerTrackLoader once the
// whole track has read and the garage has a car of its class letter.
#include <optional>
#include <string>

#include "core/config/ConfigEnums.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/codecs/Json.h"
#include "engine/scene/Component.h"

class SharedTracksContainer : public engine::Component {
 public:
  void LaunchRandomTrack(TrackType tt, CarRatingLetter cls);
  void LaunchTop100Tracks(TrackType tt, CarRatingLetter cls);
  // A typed share code; one that does not parse opens TrackNotFoundByID and sends nothing.
  void LaunchSharedTrackByID(const std::string& ID);

  // The reply's track into a run. Throws engine::GameError (nothing changed) when it does not read;
  // false (NoCarOfThisClass shown, nothing changed) when the garage has no car of its class letter.
  static bool ParseSharedTrackData(const std::string& data, ServerTrackLoader::LoadCause cause);
  // A 202 or 204 reply's track record ("name", "pp_name", "v", "player", "slot", "vote"; no blocks yet) and
  // its track text ("data"). Throws engine::GameError when the reply is no JSON object or lacks a key.
  struct TrackReply {
    ServerTrackLoader::ServerTrackData record;
    std::string track;
    CarRatingLetter cls = CarRatingLetter::C;
  };
  static TrackReply ReadTrackReply(const std::string& data);
  // The class letter of a reply's "cls" (C without it); throws engine::GameError when it does not read.
  static CarRatingLetter ClassOf(const engine::Json& reply);
  // The track read whole, then a car of its class letter, then the run: false with NoCarOfThisClass
  // when the garage has none; throws engine::GameError (nothing changed) when the track does not read.
  static bool StartTrack(ServerTrackLoader::ServerTrackData record, std::optional<std::string> duelPlayer,
                         const std::string& track, CarRatingLetter cls, ServerTrackLoader::LoadCause cause,
                         bool enableRating);

 private:
  void launchPicked(TrackType tt, CarRatingLetter cls, bool top100);
};

// After a rated shared track: asks once for a like or a dislike (request 205).
class RateSharedTrack {
 public:
  struct RateSharedTrackDataBus {
    static inline ServerTrackLoader::ServerTrackData STD;  // the track to rate; empty after a vote
  };
  // The yes/no dialog when there is a track to rate that the player has not voted on.
  static void Show();
  static void Result(int vote, const ServerTrackLoader::ServerTrackData& std);
  static void Like(const ServerTrackLoader::ServerTrackData& std) { Result(1, std); }
  static void Dislike(const ServerTrackLoader::ServerTrackData& std) { Result(-1, std); }
};
