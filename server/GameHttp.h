#pragma once
// The game server over HTTP: POST <base>mainScript.php goes to GameServer, and with a static folder its
// files (the content bundles, v<revision>/<file>.zip) are served under the base.
#include <string>

#include "server/GameServer.h"
#include "server/HttpServer.h"

namespace server {

// "/" + base + "/", each slash added only when missing.
std::string normalizeBase(std::string base);

// Throws engine::GameError when the static folder is missing.
void serveGame(HttpServer& http, GameServer& game, const std::string& base, const std::string& staticDir = {});

}  // namespace server
