#include "server/Store.h"

#include "engine/base/Error.h"

namespace server {

using engine::GameError;

class Store::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
      throw GameError(std::string("database: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& bind(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there.
  bool step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw GameError(std::string("database: ") + sqlite3_errmsg(db_));
  }
  void run() {
    while (step()) {
    }
  }
  std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
  double real(int col) { return sqlite3_column_double(s_, col); }
  std::string text(int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

Store::Store(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw GameError("cannot open the database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=NORMAL");
  exec("PRAGMA foreign_keys=ON");
  exec(
      "CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE,"
      " token_hash TEXT NOT NULL, register_time INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS profile (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (player, key));"
      "CREATE TABLE IF NOT EXISTS cars (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (player, key));"
      "CREATE TABLE IF NOT EXISTS changes (n INTEGER PRIMARY KEY AUTOINCREMENT,"
      " player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE, time INTEGER NOT NULL,"
      " request INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS changes_player ON changes (player, n);"
      "CREATE TABLE IF NOT EXISTS rewarded (player INTEGER PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,"
      " uses INTEGER NOT NULL, day INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS runs (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " owner INTEGER NOT NULL, slot INTEGER NOT NULL, version INTEGER NOT NULL, kind INTEGER NOT NULL,"
      " record REAL NOT NULL, record_text TEXT NOT NULL, data TEXT NOT NULL, cp_len TEXT NOT NULL,"
      " car TEXT NOT NULL, rating INTEGER NOT NULL, mode INTEGER NOT NULL, time INTEGER NOT NULL,"
      " PRIMARY KEY (player, owner, slot, version, kind));"
      "CREATE INDEX IF NOT EXISTS runs_track ON runs (owner, slot, version, kind, record);");
}

Store::~Store() { sqlite3_close(db_); }

void Store::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : "unknown";
    sqlite3_free(err);
    throw GameError("database: " + why);
  }
}

std::optional<Player> Store::playerByUid(const std::string& uid) {
  Statement s(db_, "SELECT id, uid, token_hash, register_time FROM players WHERE uid = ?1");
  s.bind(1, uid);
  if (!s.step()) return std::nullopt;
  return Player{s.integer(0), s.text(1), s.text(2), s.integer(3)};
}

std::optional<Player> Store::playerById(std::int64_t id) {
  Statement s(db_, "SELECT id, uid, token_hash, register_time FROM players WHERE id = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return Player{s.integer(0), s.text(1), s.text(2), s.integer(3)};
}

std::int64_t Store::createPlayer(const std::string& uid, const std::string& tokenHash, std::int64_t now) {
  Statement s(db_, "INSERT INTO players (uid, token_hash, register_time) VALUES (?1, ?2, ?3)");
  s.bind(1, uid).bind(2, tokenHash).bind(3, now).run();
  return sqlite3_last_insert_rowid(db_);
}

void Store::setTokenHash(std::int64_t id, const std::string& tokenHash) {
  Statement(db_, "UPDATE players SET token_hash = ?2 WHERE id = ?1").bind(1, id).bind(2, tokenHash).run();
}

void Store::deletePlayer(std::int64_t id) {
  Statement(db_, "DELETE FROM players WHERE id = ?1").bind(1, id).run();
}

void Store::setProfile(std::int64_t id, const std::string& key, const std::string& value) {
  Statement(db_, "INSERT INTO profile (player, key, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (player, key) DO UPDATE SET value = excluded.value")
      .bind(1, id).bind(2, key).bind(3, value).run();
}

Pairs Store::profile(std::int64_t id) {
  Statement s(db_, "SELECT key, value FROM profile WHERE player = ?1 ORDER BY key");
  s.bind(1, id);
  Pairs out;
  while (s.step()) out.emplace_back(s.text(0), s.text(1));
  return out;
}

void Store::setCar(std::int64_t id, const std::string& key, const std::string& value) {
  Statement(db_, "INSERT INTO cars (player, key, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (player, key) DO UPDATE SET value = excluded.value")
      .bind(1, id).bind(2, key).bind(3, value).run();
}

Pairs Store::cars(std::int64_t id) {
  Statement s(db_, "SELECT key, value FROM cars WHERE player = ?1 ORDER BY key");
  s.bind(1, id);
  Pairs out;
  while (s.step()) out.emplace_back(s.text(0), s.text(1));
  return out;
}

std::int64_t Store::carCount(std::int64_t id) {
  Statement s(db_, "SELECT COUNT(*) FROM cars WHERE player = ?1");
  s.bind(1, id);
  return s.step() ? s.integer(0) : 0;
}

void Store::logChange(std::int64_t id, std::int64_t now, int requestCode, const std::string& key,
                      const std::string& value) {
  Statement(db_, "INSERT INTO changes (player, time, request, key, value) VALUES (?1, ?2, ?3, ?4, ?5)")
      .bind(1, id).bind(2, now).bind(3, static_cast<std::int64_t>(requestCode)).bind(4, key).bind(5, value).run();
  Statement(db_, "DELETE FROM changes WHERE player = ?1 AND n <= (SELECT n FROM changes WHERE player = ?1"
                 " ORDER BY n DESC LIMIT 1 OFFSET ?2)")
      .bind(1, id).bind(2, static_cast<std::int64_t>(kMaxChanges)).run();
}

Pairs Store::changes(std::int64_t id) {
  Statement s(db_, "SELECT key, value FROM changes WHERE player = ?1 ORDER BY n");
  s.bind(1, id);
  Pairs out;
  while (s.step()) out.emplace_back(s.text(0), s.text(1));
  return out;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Store::rewarded(std::int64_t id) {
  Statement s(db_, "SELECT uses, day FROM rewarded WHERE player = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return std::make_pair(s.integer(0), s.integer(1));
}

void Store::setRewarded(std::int64_t id, std::int64_t uses, std::int64_t day) {
  Statement(db_, "INSERT INTO rewarded (player, uses, day) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (player) DO UPDATE SET uses = excluded.uses, day = excluded.day")
      .bind(1, id).bind(2, uses).bind(3, day).run();
}

namespace {
constexpr const char* kRunColumns =
    "r.player, r.owner, r.slot, r.version, r.kind, r.record, r.record_text, r.data, r.cp_len, r.car, r.rating,"
    " r.mode, r.time, COALESCE((SELECT value FROM profile WHERE player = r.player AND key = 'name'), '')";

// Reads a row of kRunColumns.
template <class S>
StoredRun readRun(S& s) {
  return StoredRun{s.integer(0), s.integer(1), s.integer(2), s.integer(3), static_cast<int>(s.integer(4)), s.real(5),
                   s.text(6), s.text(7), s.text(8), s.text(9), s.integer(10), static_cast<int>(s.integer(11)),
                   s.integer(12), s.text(13)};
}
}  // namespace

std::optional<StoredRun> Store::run(std::int64_t player, std::int64_t owner, std::int64_t slot, std::int64_t version,
                                    int kind) {
  Statement s(db_, (std::string("SELECT ") + kRunColumns +
                    " FROM runs r WHERE player = ?1 AND owner = ?2 AND slot = ?3 AND version = ?4 AND kind = ?5")
                       .c_str());
  s.bind(1, player).bind(2, owner).bind(3, slot).bind(4, version).bind(5, static_cast<std::int64_t>(kind));
  if (!s.step()) return std::nullopt;
  return readRun(s);
}

void Store::putRun(const StoredRun& r) {
  Statement(db_, "INSERT INTO runs (player, owner, slot, version, kind, record, record_text, data, cp_len, car,"
                 " rating, mode, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"
                 " ON CONFLICT (player, owner, slot, version, kind) DO UPDATE SET record = excluded.record,"
                 " record_text = excluded.record_text, data = excluded.data, cp_len = excluded.cp_len,"
                 " car = excluded.car, rating = excluded.rating, mode = excluded.mode, time = excluded.time")
      .bind(1, r.player).bind(2, r.owner).bind(3, r.slot).bind(4, r.version).bind(5, static_cast<std::int64_t>(r.kind))
      .bind(6, r.record).bind(7, r.recordText).bind(8, r.data).bind(9, r.cpLen).bind(10, r.car).bind(11, r.rating)
      .bind(12, static_cast<std::int64_t>(r.mode)).bind(13, r.time).run();
}

std::vector<StoredRun> Store::bestRuns(std::int64_t owner, std::int64_t slot, std::int64_t version, int kind,
                                       std::int64_t except, int count) {
  const char* order = kind == 0 ? " ORDER BY r.record ASC, r.time ASC LIMIT ?6" : " ORDER BY r.record DESC, r.time ASC LIMIT ?6";
  Statement s(db_, (std::string("SELECT ") + kRunColumns +
                    " FROM runs r WHERE owner = ?1 AND slot = ?2 AND version = ?3 AND kind = ?4 AND player != ?5" + order)
                       .c_str());
  s.bind(1, owner).bind(2, slot).bind(3, version).bind(4, static_cast<std::int64_t>(kind)).bind(5, except)
      .bind(6, static_cast<std::int64_t>(count));
  std::vector<StoredRun> out;
  while (s.step()) out.push_back(readRun(s));
  return out;
}

std::vector<StoredRun> Store::careerBests(std::int64_t player) {
  Statement s(db_, (std::string("SELECT ") + kRunColumns +
                    " FROM runs r WHERE player = ?1 AND owner = 0 AND version = 0 AND record > 0"
                    " AND kind = (SELECT MIN(kind) FROM runs WHERE player = ?1 AND owner = 0 AND version = 0"
                    " AND record > 0 AND slot = r.slot) ORDER BY r.slot")
                       .c_str());
  s.bind(1, player);
  std::vector<StoredRun> out;
  while (s.step()) out.push_back(readRun(s));
  return out;
}

std::string Store::profileValue(std::int64_t id, const std::string& key) {
  Statement s(db_, "SELECT value FROM profile WHERE player = ?1 AND key = ?2");
  s.bind(1, id).bind(2, key);
  return s.step() ? s.text(0) : std::string();
}

}  // namespace server
