/*
 * Gives each test its own database file and calls the server's handler directly, without HTTP.
 * SetUp() opens the store and the game on it; a test then calls login() and passes the reply
 * through as() to build the fields for send(). A test may change settings and call open() again to
 * restart on the same data.
 */
#pragma once
// Test support: a GameServer on a fresh database file of its own, with a settable clock, and signed
// requests sent to it as the game sends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/web/Signing.h"
#include "server/GameServer.h"
#include "server/Store.h"

class GameServerTest : public ::testing::Test {
 protected:
  using json = nlohmann::json;

  void SetUp() override {
    path = std::filesystem::temp_directory_path() /
           ("gs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    // A run that was cut short may have left a file of this name; the test must start from an
    // empty database.
    std::filesystem::remove(path);
    open();
  }
  void TearDown() override {
    // The game works on *store, so it must go first; the files are removed once both are closed.
    game.reset();
    store.reset();
    std::filesystem::remove(path);
    // SQLite's write-ahead log and shared-memory files, which can be left beside the database.
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
  }
  void open() {
    game.reset();
    store = std::make_unique<server::Store>(path.string());
    // The clock reads now through this, so a test moves time by assigning now, without reopening.
    game = std::make_unique<server::GameServer>(*store, digest, [this] { return now; }, settings);
  }
  std::string send(int code, engine::OptionalFields fields, const std::string& phraseDigest = {}) {
    // Added before signing so that the signature covers it. Passing another phraseDigest signs the
    // request with a different phrase than the server's.
    fields.emplace_back("requestCode", std::to_string(code));
    auto form = engine::signForm(fields, phraseDigest.empty() ? digest : phraseDigest);
    return game->handle(engine::encodeForm(form.fields)).body;
  }
  json login(const std::string& uid) { return json::parse(send(1, {{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}})); }
  // l must be a login reply holding a numeric id and a string token.
  engine::OptionalFields as(const json& l, engine::OptionalFields more = {}) {
    more.emplace_back("id", std::to_string(l["id"].get<long long>()));
    more.emplace_back("token", l["token"].get<std::string>());
    return more;
  }

  std::filesystem::path path;
  std::string digest = engine::phraseDigest("test phrase of the server");
  std::int64_t now = 1700000000;
  server::GameSettings settings;  // taken by open()
  std::unique_ptr<server::Store> store;
  std::unique_ptr<server::GameServer> game;
};

