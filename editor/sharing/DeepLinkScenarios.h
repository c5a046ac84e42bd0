#pragma once
// What a received share link does, once the deep-link intake hands over its query ("c=" and the code):
// a map link fetches the shared track (request 202) and starts it; a duel link starts the built-in
// track, or fetches the shared one, against the sharing player's run. A code that does not decode is
// logged and nothing is requested.
#include <optional>
#include <string>

class DeepLinkScenarios {
 public:
  static void ExecuteMapScenario(const std::string& p);
  static void ExecuteShareDuelScenario(const std::string& p);
  // Request 202 for the owner's slot; the reply starts the track as the player's duel.
  static void LoadSharedTrack(const std::string& playerID, const std::string& ownerID, const std::string& slot);

 private:
  static void RequestTrack(const std::string& owner, const std::string& slot, std::optional<std::string> duelPlayer,
                           bool enableRating);
  static void OnTrackReply(const std::string& reply, const std::string& owner, const std::string& slot,
                           const std::optional<std::string>& duelPlayer, bool enableRating);
};
