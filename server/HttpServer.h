#pragma once
// The HTTP face of the game server: POST <base>mainScript.php, and content bundles as static files.
#include <memory>
#include <string>

#include "server/GameServer.h"

namespace server {

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 0;              // 0: any free port
  std::string base = "/";    // the script is at base + "mainScript.php"
  std::string staticDir;     // served under base when set
};

class HttpServer {
 public:
  HttpServer(GameServer& game, HttpOptions options);
  ~HttpServer();
  // Binds; the port bound (or -1). Throws engine::GameError when the static folder is missing.
  int bind();
  // Serves until stop(); blocks.
  void listen();
  void stop();
  bool running() const;

  static std::string normalizeBase(std::string base);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
