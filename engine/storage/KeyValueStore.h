#pragma once
// The key-value store of stored settings: strings, 32-bit integers and floats under text keys. A key
// holds one value of one kind; a read of another kind gives the caller's default. The SQLite form is
// durable at every write; the in-memory form is for tests.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;
  virtual int getInt(std::string_view key, int def = 0) const = 0;
  virtual float getFloat(std::string_view key, float def = 0) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  // The store of the running game: in memory until start-up installs the SQLite one.
  static KeyValueStore& global();
  static void setGlobal(std::unique_ptr<KeyValueStore> store);
};

class MemoryKeyValueStore : public KeyValueStore {
 public:
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key, std::string_view def = {}) const override;
  int getInt(std::string_view key, int def = 0) const override;
  float getFloat(std::string_view key, float def = 0) const override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

 private:
  using Value = std::variant<std::string, int, float>;
  std::map<std::string, Value, std::less<>> values_;
};

// A file that SQLite says is not a store, or a damaged one.
class CorruptStore : public GameError {
 public:
  using GameError::GameError;
};

class SqliteKeyValueStore : public KeyValueStore {
 public:
  // Opens or creates the file; GameError when it cannot be opened or is not a store.
  explicit SqliteKeyValueStore(const std::string& path);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  // Opens the file; one that cannot be read as a store is moved aside to `path + ".broken"` (kept, with
  // an error line) and a fresh store started in its place.
  static std::unique_ptr<SqliteKeyValueStore> openOrRecover(const std::string& path);

  // Writes that fail (a full disk, say) are logged and leave the stored value as it was.
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key, std::string_view def = {}) const override;
  int getInt(std::string_view key, int def = 0) const override;
  float getFloat(std::string_view key, float def = 0) const override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::string& path() const { return path_; }

 private:
  enum Kind { kString = 0, kInt = 1, kFloat = 2 };
  sqlite3_stmt* prepare(const char* sql) const;
  // Binds key and kind to the insert; the caller binds the value (parameter 3) and calls run.
  sqlite3_stmt* startPut(std::string_view key, int kind);
  bool run(sqlite3_stmt* stmt, const char* what, std::string_view key) const;
  // Steps the select for the key; true with the statement on its row when the key has that kind.
  bool find(std::string_view key, int kind) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
