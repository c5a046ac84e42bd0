#pragma once
// The game's requests: signature and token checks, then the handler of the request code.
// Thread-safe: the HTTP layer calls handle() from its worker threads; handlers run one at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/Web.h"
#include "server/Economy.h"
#include "server/Form.h"
#include "server/Store.h"

namespace server {

struct Reply {
  int status = 200;
  std::string body;
};

// What a handler sees of a request: the code, the signed fields (no "sig") and the time it arrived.
struct Request {
  int code = 0;
  std::map<std::string, std::string> fields;
  std::int64_t now = 0;  // unix seconds
  const std::string* get(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
  }
};

// Set on the command line.
struct GameSettings {
  std::optional<Version> minVersion;          // a login below it gets 406
  std::optional<std::int64_t> rateUsTimeout;  // seconds, sent in the login reply
  EconomyConfig economy;                      // --config DIR; without it the economy requests answer error
};

class GameServer {
 public:
  using Clock = std::function<std::int64_t()>;  // unix seconds
  // A request of a known player: "id" names it and "token" is its live token.
  using PlayerHandler = std::function<Reply(const Request&, const Player&)>;
  // A request that finds or checks its player itself (the login, the session check).
  using OpenHandler = std::function<Reply(const Request&)>;

  GameServer(Store& store, std::string phraseDigest, Clock clock = {}, GameSettings settings = {});

  // A whole request body as posted to the script.
  Reply handle(std::string_view body);
  Reply handleFields(const engine::FormFields& fields);

  // One handler per request code; the request files register theirs (Requests.h).
  void onPlayer(int code, PlayerHandler handler);
  void onOpen(int code, OpenHandler handler);

  Store& store() { return store_; }
  const GameSettings& settings() const { return settings_; }
  const FormLimits& limits() const { return limits_; }
  // The player whose live token the request carries with its "id".
  std::optional<Player> authenticate(const Request& r);

  // Fresh random token, and the hash under which it is stored.
  static std::string newToken();
  static std::string hashToken(std::string_view token);

  static constexpr std::size_t kMaxUid = 128;
  static constexpr std::size_t kMaxProfileValue = 16u << 10;
  static constexpr std::size_t kMaxName = 64;
  static constexpr std::size_t kMaxChangeValue = 4u << 10;  // a value kept only in the log of changes
  static constexpr std::int64_t kMaxCars = 2000;
  static constexpr std::size_t kMaxCarIndex = 4096;  // "car" is 0..4096, "bought_cars" one flag per car
  static constexpr std::size_t kMaxItemIndex = 4096;  // a part's index in a car's look and in "bought_tune"

 private:
  Store& store_;
  std::string digest_;
  Clock clock_;
  GameSettings settings_;
  FormLimits limits_;
  std::map<int, PlayerHandler> playerHandlers_;
  std::map<int, OpenHandler> openHandlers_;
  std::mutex mutex_;
};

}  // namespace server
