#pragma once
// The game's requests: signature and token checks, then one handler per request code.
// Thread-safe: the HTTP layer calls handle() from its worker threads.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/web/Web.h"
#include "server/Form.h"
#include "server/Store.h"

namespace server {

struct Reply {
  int status = 200;
  std::string body;
};

class GameServer {
 public:
  using Clock = std::function<std::int64_t()>;  // unix seconds

  GameServer(Store& store, std::string phraseDigest, Clock clock = {});

  // A whole request body as posted to the script.
  Reply handle(std::string_view body);
  Reply handleFields(const engine::FormFields& fields);

  const FormLimits& limits() const { return limits_; }

  // Fresh random token, and the hash under which it is stored.
  static std::string newToken();
  static std::string hashToken(std::string_view token);

  static constexpr std::size_t kMaxUid = 128;
  static constexpr std::size_t kMaxProfileValue = 16u << 10;
  static constexpr std::size_t kMaxName = 64;
  static constexpr std::int64_t kMaxCars = 2000;
  static constexpr int kAvailableMaps = 3;

 private:
  struct Request;
  Reply login(const Request& r);
  Reply sessionCheck(const Request& r);
  Reply setProfile(const Request& r, const Player& p);
  Reply deleteAccount(const Player& p);
  Reply setNickname(const Request& r, const Player& p);
  Reply storeRewardedUses(const Request& r, const Player& p);
  Reply resetRewardedUses(const Player& p);
  std::optional<Player> authenticate(const Request& r);

  Store& store_;
  std::string digest_;
  Clock clock_;
  FormLimits limits_;
  std::mutex mutex_;
};

}  // namespace server
