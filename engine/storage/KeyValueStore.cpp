#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& globalStore() {
  static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryKeyValueStore>();
  return store;
}
// An empty view may have no data pointer, which SQLite would bind as NULL.
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

KeyValueStore& KeyValueStore::global() { return *globalStore(); }
void KeyValueStore::setGlobal(std::unique_ptr<KeyValueStore> store) {
  globalStore() = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

// --- in memory -----------------------------------------------------------------------------------
void MemoryKeyValueStore::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}
void MemoryKeyValueStore::setInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), Value(value)); }
void MemoryKeyValueStore::setFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value(value));
}
std::string MemoryKeyValueStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(def);
  return std::get<std::string>(it->second);
}
int MemoryKeyValueStore::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
}
float MemoryKeyValueStore::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : def;
}
bool MemoryKeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void MemoryKeyValueStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}
void MemoryKeyValueStore::deleteAll() { values_.clear(); }

// --- SQLite --------------------------------------------------------------------------------------
SqliteKeyValueStore::SqliteKeyValueStore(const std::string& path) : path_(path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw GameError("key-value store: cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  // Every write is its own transaction, synced before it returns: a crash loses nothing written.
  char* err = nullptr;
  int rc = sqlite3_exec(db_,
                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                        nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    sqlite3_close(db_);
    db_ = nullptr;
    int primary = rc & 0xFF;
    std::string message = "key-value store: cannot use " + path + ": " + why;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw CorruptStore(message);
    throw GameError(message);
  }
  try {
    put_ = prepare("INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
    get_ = prepare("SELECT kind, value FROM kv WHERE key = ?1");
    has_ = prepare("SELECT 1 FROM kv WHERE key = ?1");
    delete_ = prepare("DELETE FROM kv WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM kv");
  } catch (...) {
    // The destructor does not run for a half-made store.
    for (sqlite3_stmt* st : {put_, get_, has_, delete_, deleteAll_}) sqlite3_finalize(st);
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  for (sqlite3_stmt* s : {put_, get_, has_, delete_, deleteAll_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::openOrRecover(const std::string& path) {
  try {
    return std::make_unique<SqliteKeyValueStore>(path);
  } catch (const CorruptStore& e) {
    // Only a file that is no store is set aside; its bytes stay for whoever wants them.
    Log::error(std::string(e.what()) + "; kept as " + path + ".broken, starting an empty store");
    std::error_code ec;
    std::filesystem::rename(path, path + ".broken", ec);
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(path + side, ec);
  } catch (const GameError& e) {
    // Locked, unreadable folder, full disk...: the file is left alone and this run keeps its settings in memory.
    Log::error(std::string(e.what()) + "; the stored settings are left untouched and this run keeps them in memory");
    return std::make_unique<SqliteKeyValueStore>(":memory:");
  }
  try {
    return std::make_unique<SqliteKeyValueStore>(path);
  } catch (const GameError& e) {
    Log::error(std::string(e.what()) + "; this run keeps its settings in memory");
    return std::make_unique<SqliteKeyValueStore>(":memory:");
  }
}

sqlite3_stmt* SqliteKeyValueStore::prepare(const char* sql) const {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db_);
    throw GameError("key-value store: " + path_ + ": " + why);
  }
  return s;
}

bool SqliteKeyValueStore::run(sqlite3_stmt* stmt, const char* what, std::string_view key) const {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  Log::error(std::string("key-value store: ") + what + " \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
  return false;
}

sqlite3_stmt* SqliteKeyValueStore::startPut(std::string_view key, int kind) {
  bindText(put_, 1, key);
  sqlite3_bind_int(put_, 2, kind);
  return put_;
}

void SqliteKeyValueStore::setString(std::string_view key, std::string_view value) {
  auto* s = startPut(key, kString);
  bindText(s, 3, value);
  run(s, "set", key);
}
void SqliteKeyValueStore::setInt(std::string_view key, int value) {
  auto* s = startPut(key, kInt);
  sqlite3_bind_int(s, 3, value);
  run(s, "set", key);
}
void SqliteKeyValueStore::setFloat(std::string_view key, float value) {
  auto* s = startPut(key, kFloat);
  sqlite3_bind_double(s, 3, static_cast<double>(value));
  run(s, "set", key);
}

bool SqliteKeyValueStore::find(std::string_view key, int kind) const {
  bindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_int(get_, 0) == kind) return true;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::error("key-value store: get \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return false;
}

std::string SqliteKeyValueStore::getString(std::string_view key, std::string_view def) const {
  if (!find(key, kString)) return std::string(def);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
  std::string out = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(get_, 1))) : std::string();
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return out;
}
int SqliteKeyValueStore::getInt(std::string_view key, int def) const {
  if (!find(key, kInt)) return def;
  int v = sqlite3_column_int(get_, 1);
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return v;
}
float SqliteKeyValueStore::getFloat(std::string_view key, float def) const {
  if (!find(key, kFloat)) return def;
  auto v = static_cast<float>(sqlite3_column_double(get_, 1));
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return v;
}
bool SqliteKeyValueStore::hasKey(std::string_view key) const {
  bindText(has_, 1, key);
  bool found = sqlite3_step(has_) == SQLITE_ROW;
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return found;
}
void SqliteKeyValueStore::deleteKey(std::string_view key) {
  bindText(delete_, 1, key);
  run(delete_, "delete", key);
}
void SqliteKeyValueStore::deleteAll() { run(deleteAll_, "delete all", "*"); }

}  // namespace engine
