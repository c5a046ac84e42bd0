/*
 * Keeps the game server's data in one SQLite connection: the constructor opens it and sets up the
 * schema, and the other methods turn each call into short prepared statements. A query binds its
 * values, steps through the rows and copies them into plain structs, while failures in prepare,
 * step or exec surface as GameError. Dependent rows go through foreign-key cascades and like
 * counts through triggers, so no method here cleans those up by hand. Methods that issue several
 * statements, such as logChange, startQuestDay and putTrack, open no transaction themselves; a
 * caller that needs them to be atomic wraps them in transaction().
 */
#include "server/Store.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace server {

using engine::GameError;

// Owns one prepared statement for the length of a scope or a single expression. Parameters count
// from 1 and result columns from 0, as in SQLite's own API. The bind overloads return the
// statement so calls can be chained on a temporary, which is finalized at the end of that
// expression.
class Store::Statement {
 public:
  // The SQL text is needed only during this call, so passing c_str() of a temporary string works.
  // Only the first statement in the text is compiled, which is why the schema goes through exec
  // instead. If preparing fails, s_ stays null and there is nothing to finalize, although the
  // destructor does not run.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
      throw GameError(std::string("database: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  // A plain int converts equally well to int64 and to double, so passing one would be ambiguous.
  // That is why callers cast int fields to std::int64_t first.
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& bind(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the argument may be a temporary that
    // dies before step(). An empty string still has a non-null data pointer and is bound as empty
    // text, not NULL, which the NOT NULL columns depend on.
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there.
  bool step() {
    // Constraint violations and lock timeouts show up here, not in prepare, so a write has not
    // succeeded until it has been stepped.
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw GameError(std::string("database: ") + sqlite3_errmsg(db_));
  }
  // For statements whose rows do not matter: it steps to the end and drops whatever comes back.
  // Without this call a chain of binds would change nothing.
  void run() {
    while (step()) {
    }
  }
  std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
  double real(int col) { return sqlite3_column_double(s_, col); }
  std::string text(int col) {
    // The text must be fetched before its byte count, because sqlite3_column_text may convert the
    // value and change its length. The pointer is valid only until the next step, hence the copy.
    // A NULL column reads as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

Store::Store(const std::string& path) {
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use the same
  // Store at the same time.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it holds the error text. The
    // message has to be copied before the close frees it, and the close has to happen here because
    // the destructor does not run after a throwing constructor. A null handle means not even that
    // could be allocated.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw GameError("cannot open the database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  // With a write-ahead log, readers and a writer on other connections do not block each other.
  exec("PRAGMA journal_mode=WAL");
  // In WAL mode this syncs at checkpoints instead of at each commit: a power loss can drop the
  // latest commits but does not corrupt the database.
  exec("PRAGMA synchronous=NORMAL");
  // SQLite applies this per connection and ignores it inside a transaction, so it has to be set on
  // each open. Without it the ON DELETE CASCADE clauses below do nothing, and deleting a player
  // would leave that player's rows behind.
  exec("PRAGMA foreign_keys=ON");
  // Runs on each open; IF NOT EXISTS leaves existing tables as they are, so editing a column here
  // does not alter a database already created. The primary keys are also the targets of the ON
  // CONFLICT clauses further down and must change together with them. AUTOINCREMENT starts at 1
  // and does not reuse ids, which keeps owner 0 free for career runs; runs.owner has no foreign
  // key because no player has that id.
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
      "CREATE INDEX IF NOT EXISTS runs_track ON runs (owner, slot, version, kind, record);"
      "CREATE TABLE IF NOT EXISTS track_slots (player INTEGER PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,"
      " count INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS tracks (owner INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " slot INTEGER NOT NULL, name TEXT NOT NULL, data TEXT NOT NULL, cls INTEGER NOT NULL,"
      " stadium INTEGER NOT NULL, tt INTEGER NOT NULL, tags TEXT NOT NULL, version INTEGER NOT NULL,"
      " likes INTEGER NOT NULL DEFAULT 0, time INTEGER NOT NULL, PRIMARY KEY (owner, slot));"
      "CREATE INDEX IF NOT EXISTS tracks_pick ON tracks (tt, cls, likes DESC, time);"
      "CREATE TABLE IF NOT EXISTS votes (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " owner INTEGER NOT NULL, slot INTEGER NOT NULL, vote INTEGER NOT NULL, PRIMARY KEY (player, owner, slot),"
      " FOREIGN KEY (owner, slot) REFERENCES tracks(owner, slot) ON DELETE CASCADE);"
      "CREATE INDEX IF NOT EXISTS votes_track ON votes (owner, slot);"
      "CREATE TABLE IF NOT EXISTS quest_days (player INTEGER PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,"
      " day INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS quest_grants (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " day INTEGER NOT NULL, quest TEXT NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (player, day, quest));"
      "CREATE TABLE IF NOT EXISTS pass_grants (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,"
      " row INTEGER NOT NULL, position INTEGER NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (player, row, position));"
      // The like count follows the votes, also when a voter's account goes.
      "CREATE TRIGGER IF NOT EXISTS votes_like AFTER INSERT ON votes WHEN new.vote = 1 BEGIN"
      " UPDATE tracks SET likes = likes + 1 WHERE owner = new.owner AND slot = new.slot; END;"
      "CREATE TRIGGER IF NOT EXISTS votes_unlike AFTER DELETE ON votes WHEN old.vote = 1 BEGIN"
      " UPDATE tracks SET likes = likes - 1 WHERE owner = old.owner AND slot = old.slot; END;");
}

// sqlite3_close refuses while statements are open. Each Statement lives inside one method call, so
// none is left by now.
Store::~Store() { sqlite3_close(db_); }

// Runs fixed SQL that may hold several statements, stopping at the first that fails. Nothing is
// bound here, so values from a request belong in a Statement instead.
void Store::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is allocated by SQLite, so it is copied and then released with sqlite3_free
    // before the throw.
    std::string why = err ? err : "unknown";
    sqlite3_free(err);
    throw GameError("database: " + why);
  }
}

// One step is enough because uid is UNIQUE. An unknown uid gives nullopt, not an error.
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

// A uid that is already taken violates the UNIQUE constraint and throws GameError, so no existing
// player is overwritten.
std::int64_t Store::createPlayer(const std::string& uid, const std::string& tokenHash, std::int64_t now) {
  Statement s(db_, "INSERT INTO players (uid, token_hash, register_time) VALUES (?1, ?2, ?3)");
  s.bind(1, uid).bind(2, tokenHash).bind(3, now).run();
  // The id column is an alias for the rowid, so the last inserted rowid on this connection is the
  // new player's id. It must be read before any other insert.
  return sqlite3_last_insert_rowid(db_);
}

// Replaces the single stored hash, so the previous one no longer matches. An unknown id updates no
// row and raises no error.
void Store::setTokenHash(std::int64_t id, const std::string& tokenHash) {
  Statement(db_, "UPDATE players SET token_hash = ?2 WHERE id = ?1").bind(1, id).bind(2, tokenHash).run();
}

// The cascade takes the player's profile, cars, log, runs, tracks, votes and grants along.
// Deleting the votes fires votes_unlike, so a track with 8 likes, one of them from this player,
// drops to 7.
void Store::deletePlayer(std::int64_t id) {
  Statement(db_, "DELETE FROM players WHERE id = ?1").bind(1, id).run();
}

// Inserts the key or, if the player already has it, replaces its value; excluded names the row
// that was about to be inserted.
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

// COUNT gives a row even for a player without cars, so an unknown id yields 0 as well.
std::int64_t Store::carCount(std::int64_t id) {
  Statement s(db_, "SELECT COUNT(*) FROM cars WHERE player = ?1");
  s.bind(1, id);
  return s.step() ? s.integer(0) : 0;
}

void Store::logChange(std::int64_t id, std::int64_t now, int requestCode, const std::string& key,
                      const std::string& value) {
  Statement(db_, "INSERT INTO changes (player, time, request, key, value) VALUES (?1, ?2, ?3, ?4, ?5)")
      .bind(1, id).bind(2, now).bind(3, static_cast<std::int64_t>(requestCode)).bind(4, key).bind(5, value).run();
  // Offset 0 is the newest entry, so offset 1000 finds the 1001st newest, and it goes together
  // with everything older. With 1000 entries or fewer the subquery is NULL, the comparison is not
  // true and nothing is deleted. The numbers n are shared by all players and have gaps for any one
  // of them, so subtracting 1000 from the newest n would not work.
  Statement(db_, "DELETE FROM changes WHERE player = ?1 AND n <= (SELECT n FROM changes WHERE player = ?1"
                 " ORDER BY n DESC LIMIT 1 OFFSET ?2)")
      .bind(1, id).bind(2, static_cast<std::int64_t>(kMaxChanges)).run();
}

// Orders by the insertion number rather than by time, so entries with equal times or a clock set
// back keep their order.
Pairs Store::changes(std::int64_t id) {
  Statement s(db_, "SELECT key, value FROM changes WHERE player = ?1 ORDER BY n");
  s.bind(1, id);
  Pairs out;
  while (s.step()) out.emplace_back(s.text(0), s.text(1));
  return out;
}

// Gives (uses, day). Nullopt means no row was ever stored, which a caller can tell apart from a
// stored 0.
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
// Shared by the run queries, which must alias the table as r. The order is fixed by readRun, which
// reads these 14 columns by index. The nickname is looked up at query time, so a rename also shows
// on older runs; a player without one gets an empty string.
constexpr const char* kRunColumns =
    "r.player, r.owner, r.slot, r.version, r.kind, r.record, r.record_text, r.data, r.cp_len, r.car, r.rating,"
    " r.mode, r.time, COALESCE((SELECT value FROM profile WHERE player = r.player AND key = 'name'), '')";

// Reads a row of kRunColumns.
template <class S>
StoredRun readRun(S& s) {
  // Column indexes follow kRunColumns and the values follow the field order of StoredRun, so a new
  // field has to be added in all three places. The casts are needed because braces reject
  // narrowing from int64 to int. It is a template because Statement is private to Store and cannot
  // be named out here.
  return StoredRun{s.integer(0), s.integer(1), s.integer(2), s.integer(3), static_cast<int>(s.integer(4)), s.real(5),
                   s.text(6), s.text(7), s.text(8), s.text(9), s.integer(10), static_cast<int>(s.integer(11)),
                   s.integer(12), s.text(13)};
}
}  // namespace

// The five arguments make up the whole primary key, so there is at most one row.
std::optional<StoredRun> Store::run(std::int64_t player, std::int64_t owner, std::int64_t slot, std::int64_t version,
                                    int kind) {
  Statement s(db_, (std::string("SELECT ") + kRunColumns +
                    " FROM runs r WHERE player = ?1 AND owner = ?2 AND slot = ?3 AND version = ?4 AND kind = ?5")
                       .c_str());
  s.bind(1, player).bind(2, owner).bind(3, slot).bind(4, version).bind(5, static_cast<std::int64_t>(kind));
  if (!s.step()) return std::nullopt;
  return readRun(s);
}

// Overwrites the stored run without comparing records, so the caller has to decide beforehand
// whether the new one is better. The name field is not written, since it comes from the profile
// when a run is read.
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
  // A sort direction cannot be bound as a parameter, so one of two fixed texts is chosen. For kind
  // 0, records 5230 and 5410 come out in that order; for any other kind 5410 comes first. SQLite
  // takes a negative LIMIT as no limit, so count should not be below 0.
  const char* order = kind == 0 ? " ORDER BY r.record ASC, r.time ASC LIMIT ?6" : " ORDER BY r.record DESC, r.time ASC LIMIT ?6";
  Statement s(db_, (std::string("SELECT ") + kRunColumns +
                    " FROM runs r WHERE owner = ?1 AND slot = ?2 AND version = ?3 AND kind = ?4 AND player != ?5" + order)
                       .c_str());
  // The excluded player is matched by id; passing 0 excludes nobody, because ids start at 1.
  s.bind(1, owner).bind(2, slot).bind(3, version).bind(4, static_cast<std::int64_t>(kind)).bind(5, except)
      .bind(6, static_cast<std::int64_t>(count));
  std::vector<StoredRun> out;
  while (s.step()) out.push_back(readRun(s));
  return out;
}

std::vector<StoredRun> Store::careerBests(std::int64_t player) {
  // For each slot the subquery picks the lowest kind that has a record above 0, so kind 0 wins
  // over kind 1. The record test has to be in both places: if a slot holds kind 0 with record 0
  // and kind 1 with 12000, the inner test skips the first and the drift run is returned. Without
  // it the minimum would be kind 0, the outer test would reject that row and the slot would be
  // missing.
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

// A missing key and a stored empty value both give an empty string, so callers cannot tell them
// apart here.
std::string Store::profileValue(std::int64_t id, const std::string& key) {
  Statement s(db_, "SELECT value FROM profile WHERE player = ?1 AND key = ?2");
  s.bind(1, id).bind(2, key);
  return s.step() ? s.text(0) : std::string();
}

void Store::deleteProfile(std::int64_t id, const std::string& key) {
  Statement(db_, "DELETE FROM profile WHERE player = ?1 AND key = ?2").bind(1, id).bind(2, key).run();
}

std::optional<std::int64_t> Store::questDay(std::int64_t player) {
  Statement s(db_, "SELECT day FROM quest_days WHERE player = ?1");
  s.bind(1, player);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

// Moves the player to the given day and then clears grants that belong to any other day. Calling
// it again with the same day keeps that day's grants.
void Store::startQuestDay(std::int64_t player, std::int64_t day) {
  Statement(db_, "INSERT INTO quest_days (player, day) VALUES (?1, ?2)"
                 " ON CONFLICT (player) DO UPDATE SET day = excluded.day")
      .bind(1, player).bind(2, day).run();
  Statement(db_, "DELETE FROM quest_grants WHERE player = ?1 AND day != ?2").bind(1, player).bind(2, day).run();
}

std::set<std::string> Store::questGrants(std::int64_t player, std::int64_t day) {
  Statement s(db_, "SELECT quest FROM quest_grants WHERE player = ?1 AND day = ?2");
  s.bind(1, player).bind(2, day);
  std::set<std::string> out;
  while (s.step()) out.insert(s.text(0));
  return out;
}

// A plain INSERT on purpose of the key (player, day, quest): a second grant of the same quest
// throws GameError, and inside transaction() that also undoes whatever was written with it.
void Store::addQuestGrant(std::int64_t player, std::int64_t day, const std::string& quest, std::int64_t now) {
  Statement(db_, "INSERT INTO quest_grants (player, day, quest, time) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, player).bind(2, day).bind(3, quest).bind(4, now).run();
}

// These rows carry no day or season, so a cell stays granted until the player is deleted.
std::set<std::pair<int, int>> Store::passGrants(std::int64_t player) {
  Statement s(db_, "SELECT row, position FROM pass_grants WHERE player = ?1");
  s.bind(1, player);
  std::set<std::pair<int, int>> out;
  while (s.step()) out.emplace(static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)));
  return out;
}

// As with quest grants, a repeated cell violates the primary key and throws instead of being
// ignored.
void Store::addPassGrant(std::int64_t player, int row, int position, std::int64_t now) {
  Statement(db_, "INSERT INTO pass_grants (player, row, position, time) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, player).bind(2, static_cast<std::int64_t>(row)).bind(3, static_cast<std::int64_t>(position))
      .bind(4, now).run();
}

// A player without a row gets the default of 3. The value is clamped on reading too, so a row
// holding 12 still counts as 10.
std::int64_t Store::trackSlots(std::int64_t player) {
  Statement s(db_, "SELECT count FROM track_slots WHERE player = ?1");
  s.bind(1, player);
  std::int64_t n = s.step() ? s.integer(0) : kDefaultTrackSlots;
  return std::clamp<std::int64_t>(n, 0, kMaxTrackSlots);
}

// Stores the total, not an increase, limited to 0 through 10: 12 is saved as 10 and -1 as 0.
void Store::setTrackSlots(std::int64_t player, std::int64_t count) {
  Statement(db_, "INSERT INTO track_slots (player, count) VALUES (?1, ?2)"
                 " ON CONFLICT (player) DO UPDATE SET count = excluded.count")
      .bind(1, player).bind(2, std::clamp<std::int64_t>(count, 0, kMaxTrackSlots)).run();
}

namespace {
// The counterpart of kRunColumns for tracks: queries must alias the table as t, and readTrack
// reads the 12 columns by index. The nickname belongs to the track's owner.
constexpr const char* kTrackColumns =
    "t.owner, t.slot, t.name, t.data, t.cls, t.stadium, t.tt, t.tags, t.version, t.likes, t.time,"
    " COALESCE((SELECT value FROM profile WHERE player = t.owner AND key = 'name'), '')";

template <class S>
SharedTrack readTrack(S& s) {
  // Must stay in step with both kTrackColumns and the field order of SharedTrack; several
  // neighbouring fields share a type, so a swap would compile unnoticed.
  return SharedTrack{s.integer(0), s.integer(1), s.text(2), s.text(3), static_cast<int>(s.integer(4)),
                     static_cast<int>(s.integer(5)), static_cast<int>(s.integer(6)), s.text(7), s.integer(8),
                     s.integer(9), s.integer(10), s.text(11)};
}
}  // namespace

std::optional<SharedTrack> Store::track(std::int64_t owner, std::int64_t slot) {
  Statement s(db_, (std::string("SELECT ") + kTrackColumns + " FROM tracks t WHERE owner = ?1 AND slot = ?2").c_str());
  s.bind(1, owner).bind(2, slot);
  if (!s.step()) return std::nullopt;
  return readTrack(s);
}

// Leaves out the level data, so listing an owner's tracks does not load it.
std::vector<std::pair<std::int64_t, std::string>> Store::trackNames(std::int64_t owner) {
  Statement s(db_, "SELECT slot, name FROM tracks WHERE owner = ?1 ORDER BY slot");
  s.bind(1, owner);
  std::vector<std::pair<std::int64_t, std::string>> out;
  while (s.step()) out.emplace_back(s.integer(0), s.text(1));
  return out;
}

// The version comes from the row read just before the write: a slot holding version 4 gets 5, an
// empty slot gets 1. Whatever version, likes or ownerName the argument carries is ignored.
std::int64_t Store::putTrack(const SharedTrack& t, const std::string* tags) {
  auto old = track(t.owner, t.slot);
  std::int64_t version = old ? old->version + 1 : 1;
  // The update part omits likes and time, so a new publication keeps the like count and the first
  // publication time. Updating in place also keeps the votes; replacing the row would delete it
  // first and cascade to them.
  Statement(db_, "INSERT INTO tracks (owner, slot, name, data, cls, stadium, tt, tags, version, time)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (owner, slot) DO UPDATE SET"
                 " name = excluded.name, data = excluded.data, cls = excluded.cls, stadium = excluded.stadium,"
                 " tt = excluded.tt, tags = excluded.tags, version = excluded.version")
      .bind(1, t.owner).bind(2, t.slot).bind(3, t.name).bind(4, t.data).bind(5, static_cast<std::int64_t>(t.cls))
      .bind(6, static_cast<std::int64_t>(t.stadium)).bind(7, static_cast<std::int64_t>(t.tt))
      .bind(8, tags ? *tags : (old ? old->tags : std::string())).bind(9, version).bind(10, t.time).run();
  return version;
}

// Votes on the track go with it through the foreign key. An empty slot is not an error.
void Store::deleteTrack(std::int64_t owner, std::int64_t slot) {
  Statement(db_, "DELETE FROM tracks WHERE owner = ?1 AND slot = ?2").bind(1, owner).bind(2, slot).run();
}

// Nullopt means the player has not voted, which differs from a stored vote of 0.
std::optional<int> Store::vote(std::int64_t player, std::int64_t owner, std::int64_t slot) {
  Statement s(db_, "SELECT vote FROM votes WHERE player = ?1 AND owner = ?2 AND slot = ?3");
  s.bind(1, player).bind(2, owner).bind(3, slot);
  if (!s.step()) return std::nullopt;
  return static_cast<int>(s.integer(0));
}

bool Store::addVote(std::int64_t player, std::int64_t owner, std::int64_t slot, int vote) {
  // OR IGNORE skips a second vote by the same player and leaves the first as it was. It does not
  // cover foreign keys, so voting on a track that does not exist throws. A new vote of 1 raises
  // the like count through votes_like.
  Statement(db_, "INSERT OR IGNORE INTO votes (player, owner, slot, vote) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, player).bind(2, owner).bind(3, slot).bind(4, static_cast<std::int64_t>(vote)).run();
  // Gives 1 for an inserted row and 0 for an ignored one. Changes made by triggers are not
  // counted, so the like update does not disturb the result.
  return sqlite3_changes(db_) == 1;
}

// With top100 the limit is applied before the player's own and voted tracks are removed. If 5 of
// the 100 best are the player's own and 20 are voted on, 75 remain, and lower-ranked tracks do not
// move up to fill the gap.
std::optional<SharedTrack> Store::pickTrack(std::int64_t player, int tt, int cls, bool top100,
                                            const std::function<std::int64_t(std::int64_t)>& pick) {
  // The candidates in a fixed order, so an index names one of them.
  std::string from = top100 ? "(SELECT * FROM tracks WHERE tt = ?1 AND (cls = ?2 OR cls = 5)"
                              " ORDER BY likes DESC, time, owner, slot LIMIT 100) t"
                            : "tracks t";
  // Class 5 tracks fit any requested class, while asking for class 5 matches those alone. A vote
  // of either value rules a track out, not just a like.
  std::string where = " WHERE t.tt = ?1 AND (t.cls = ?2 OR t.cls = 5) AND t.owner != ?3 AND NOT EXISTS"
                      " (SELECT 1 FROM votes v WHERE v.player = ?3 AND v.owner = t.owner AND v.slot = t.slot)";
  // One pass over the candidates' keys; only the one handed out is read whole.
  Statement s(db_, ("SELECT t.owner, t.slot FROM " + from + where + " ORDER BY t.owner, t.slot").c_str());
  s.bind(1, static_cast<std::int64_t>(tt)).bind(2, static_cast<std::int64_t>(cls)).bind(3, player);
  std::vector<std::pair<std::int64_t, std::int64_t>> keys;
  while (s.step()) keys.emplace_back(s.integer(0), s.integer(1));
  // Must come before the clamp: with no keys the upper bound would be -1 and there would be no
  // element to index. In that case pick is not called.
  if (keys.empty()) return std::nullopt;
  const auto n = static_cast<std::int64_t>(keys.size());
  // An index outside the range is pulled to the nearest end: with 3 candidates, 3 becomes 2 and -1
  // becomes 0.
  const auto& [owner, slot] = keys[static_cast<std::size_t>(std::clamp<std::int64_t>(pick(n), 0, n - 1))];
  return track(owner, slot);
}

}  // namespace server
