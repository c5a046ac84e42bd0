#pragma once
// The server's data in SQLite: players, their profile values and per-car records, the log of
// changes, the rewarded-ad uses. Every statement is prepared with bound values.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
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
