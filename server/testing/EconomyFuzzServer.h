/*
 * Keeps one server for the whole process, on an in-memory database, and passes signed requests
 * straight to its handler without HTTP. The constructor logs a player in and sends request 701;
 * later sends carry that player's id and token. The stored state lasts from one call to the next,
 * so a reply can depend on earlier inputs.
 */
#pragma once
// Fuzz support: one in-memory GameServer with the test designer data and one logged-in player, to which
// the economy fuzz targets send signed requests.
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/web/Signing.h"
#include "server/Economy.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "server/testing/EconomyConfigFiles.h"

namespace server::testing {

class EconomyFuzzServer {
 public:
  static EconomyFuzzServer& get() {
    static EconomyFuzzServer s;
    return s;
  }
  std::string send(int code, engine::OptionalFields fields) {
    fields.emplace_back("requestCode", std::to_string(code));
    fields.emplace_back("id", std::to_string(id_));
    fields.emplace_back("token", token_);
    return game_.handle(engine::encodeForm(engine::signForm(fields, digest_).fields)).body;
  }
  std::string stored(const std::string& key) { return store_.profileValue(id_, key); }

 private:
  // Runs while game_ is being initialised, so the log echo is already off when the server is
  // built.
  static GameSettings settings(const EconomyConfigFiles& files) {
    engine::Log::setEcho(false);
    GameSettings s;
    s.economy = EconomyConfig::load(files.dir.string());
    return s;
  }
  EconomyFuzzServer() : store_(":memory:"), game_(store_, digest_, [] { return std::int64_t{1700000000}; }, settings(files_)) {
    engine::OptionalFields login = {{"uid", "fuzz"}, {"requestCode", "1"}};
    auto reply = engine::parseJson(game_.handle(engine::encodeForm(engine::signForm(login, digest_).fields)).body);
    // If the login reply is not a JSON object, id_ stays 0 and token_ empty, and later requests
    // carry those.
    if (reply && reply->is_object()) {
      id_ = reply->value("id", std::int64_t{0});
      token_ = reply->value("token", std::string());
    }
    send(701, {});
  }
  // Members are initialised in this order: files_ and digest_ must stay above game_, whose
  // initialiser reads both.
  EconomyConfigFiles files_;
  std::string digest_ = engine::phraseDigest("fuzz phrase");
  Store store_;
  GameServer game_;
  std::int64_t id_ = 0;
  std::string token_;
};

}  // namespace server::testing
