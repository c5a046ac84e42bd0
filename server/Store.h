#pragma once
// The server's data in SQLite: players, their profile values and per-car records, the log of
// changes, the rewarded-ad uses, runs, shared tracks and their votes, the economy's grants. Every statement is
// prepared with bound values.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct Player {
  std::int64_t id = 0;
  std::string uid;
  std::string tokenHash;  // hex SHA-256 of the live token
  std::int64_t registerTime = 0;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A player's best run on one track. Career tracks have owner 0 and version 0; a shared track is its
// owner, the owner's id followed by the slot, and the track's version.
struct StoredRun {
  std::int64_t player = 0;
  std::int64_t owner = 0;
  std::int64_t slot = 0;
  std::int64_t version = 0;
  int kind = 0;             // 0: race (request 3), 1: drift (303)
  double record = 0;        // race: hundredths, drift: the score
  std::string recordText;   // as the game sent it: "len" of a race, "score" of a drift run
  std::string data;         // the ghost's wire form; empty for drift runs
  std::string cpLen;
  std::string car;
  std::int64_t rating = 0;
  int mode = 0;
  std::int64_t time = 0;
  std::string name;         // the player's nickname, filled by the queries that hand runs out
};

// A published track in its owner's slot: "data" as the game sent it (its compressed level text).
struct SharedTrack {
  std::int64_t owner = 0;
  std::int64_t slot = 0;
  std::string name;
  std::string data;
  int cls = 0;      // class letter number; 5 is ALL
  int stadium = 0;  // biome number
  int tt = 0;       // track type number
  std::string tags;
  std::int64_t version = 0;  // raised by every publication into the slot
  std::int64_t likes = 0;
  std::int64_t time = 0;     // first publication into the slot
  std::string ownerName;     // the owner's nickname, filled by the queries that hand tracks out
};

class Store {
 public:
  // Opens the database, creating the file and its tables when missing. Throws engine::GameError.
  explicit Store(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::optional<Player> playerByUid(const std::string& uid);
  std::optional<Player> playerById(std::int64_t id);
  std::int64_t createPlayer(const std::string& uid, const std::string& tokenHash, std::int64_t now);
  void setTokenHash(std::int64_t id, const std::string& tokenHash);
  void deletePlayer(std::int64_t id);

  void setProfile(std::int64_t id, const std::string& key, const std::string& value);
  Pairs profile(std::int64_t id);  // in key order
  void setCar(std::int64_t id, const std::string& key, const std::string& value);
  Pairs cars(std::int64_t id);
  std::int64_t carCount(std::int64_t id);
  // Keeps the newest kMaxChanges entries of a player.
  void logChange(std::int64_t id, std::int64_t now, int requestCode, const std::string& key, const std::string& value);
  Pairs changes(std::int64_t id);  // oldest first

  // Rewarded-ad uses: the packed value and the UTC day of the last reset.
  std::optional<std::pair<std::int64_t, std::int64_t>> rewarded(std::int64_t id);
  void setRewarded(std::int64_t id, std::int64_t uses, std::int64_t day);

  // Runs: one per player, track and kind.
  std::optional<StoredRun> run(std::int64_t player, std::int64_t owner, std::int64_t slot, std::int64_t version, int kind);
  void putRun(const StoredRun& run);
  // The best runs of other players on a track, best first (lowest race time, highest drift score), ties
  // by the earlier upload.
  std::vector<StoredRun> bestRuns(std::int64_t owner, std::int64_t slot, std::int64_t version, int kind,
                                  std::int64_t except, int count);
  // A player's career bests (owner 0, version 0), one per slot: the race run where a slot holds both.
  std::vector<StoredRun> careerBests(std::int64_t player);
  std::string profileValue(std::int64_t id, const std::string& key);
  void deleteProfile(std::int64_t id, const std::string& key);

  // Daily quests: the UTC day (unix seconds / 86400) whose quest set the player has, set by the first
  // request 701 of a day, and the quests (by id, "m" the main reward) granted in that set.
  std::optional<std::int64_t> questDay(std::int64_t player);
  // Also drops the grants of every other day.
  void startQuestDay(std::int64_t player, std::int64_t day);
  std::set<std::string> questGrants(std::int64_t player, std::int64_t day);
  void addQuestGrant(std::int64_t player, std::int64_t day, const std::string& quest, std::int64_t now);
  // Season-pass cells granted, once ever each: (row, position 0 free / 1 premium).
  std::set<std::pair<int, int>> passGrants(std::int64_t player);
  void addPassGrant(std::int64_t player, int row, int position, std::int64_t now);

  // Shared tracks: one per owner and slot; votes one per player and track, dropped with the track.
  static constexpr std::int64_t kDefaultTrackSlots = 3;
  static constexpr std::int64_t kMaxTrackSlots = 10;
  // The slots a player may fill: 3 unless granted otherwise, never above 10.
  std::int64_t trackSlots(std::int64_t player);
  void setTrackSlots(std::int64_t player, std::int64_t count);
  std::optional<SharedTrack> track(std::int64_t owner, std::int64_t slot);
  std::vector<std::pair<std::int64_t, std::string>> trackNames(std::int64_t owner);  // (slot, name) by slot
  // Into the slot, a version above the one it held; tags left as they were when `tags` is null. Gives
  // the new version.
  std::int64_t putTrack(const SharedTrack& track, const std::string* tags);
  void deleteTrack(std::int64_t owner, std::int64_t slot);
  std::optional<int> vote(std::int64_t player, std::int64_t owner, std::int64_t slot);
  // False when the player has voted on the track before.
  bool addVote(std::int64_t player, std::int64_t owner, std::int64_t slot, int vote);
  // The tracks a player may be handed: of type tt, class cls or ALL, neither the player's own nor voted
  // on by them; with top100, only those among the 100 best liked of that type and class. `pick` gets
  // how many there are and gives the index of the one handed out.
  std::optional<SharedTrack> pickTrack(std::int64_t player, int tt, int cls, bool top100,
                                       const std::function<std::int64_t(std::int64_t)>& pick);

  // Runs f inside one transaction; rolled back if it throws.
  template <class F>
  void transaction(F&& f) {
    exec("BEGIN IMMEDIATE");
    try {
      f();
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
    exec("COMMIT");
  }

  static constexpr int kMaxChanges = 1000;

 private:
  class Statement;
  void exec(const char* sql);
  sqlite3* db_ = nullptr;
};

}  // namespace server
