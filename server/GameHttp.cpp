/*
 * Connects the game server to HTTP: request bodies posted under the base go to it, and static
 * files are mounted beside it.
 */
#include "server/GameHttp.h"

#include "engine/base/Error.h"

namespace server {

std::string normalizeBase(std::string base) {
  if (base.empty() || base.front() != '/') base.insert(base.begin(), '/');
  if (base.back() != '/') base += '/';
  return base;
}

void serveGame(HttpServer& http, GameServer& game, const std::string& base, const std::string& staticDir) {
  std::string root = normalizeBase(base);
  // The lambda holds a reference, so game must outlive the handler registered in http.
  http.post(root + "mainScript.php", [&game](const HttpRequest& req) {
    Reply reply = game.handle(req.body);
    std::string type = reply.body.starts_with("{") ? "application/json" : "text/plain";
    return HttpResponse{reply.status, std::move(reply.body), std::move(type)};
  });
  if (!staticDir.empty() && !http.mount(root, staticDir)) throw engine::GameError("no static folder " + staticDir);
}

}  // namespace server
