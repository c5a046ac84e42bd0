#pragma once
// The request handlers, one file per group of request codes. Each add* function registers its codes
// with GameServer::onPlayer or onOpen; GameServer's constructor calls every one of them.
#include "server/GameServer.h"

namespace server {

// Replies of every handler that refuses a request.
inline const Reply kError{200, "error"};
inline const Reply kOk{200, "ok"};

void addAccountRequests(GameServer& server);   // 1 login, 600 session check, 102 delete account, 400 nickname
void addProfileRequests(GameServer& server);   // 700 profile values, per-car records, log of changes
void addRewardedRequests(GameServer& server);  // 704, 705 rewarded-ad uses
void addRunRequests(GameServer& server);       // 3, 303 uploads of runs; 301, 302, 304 runs handed out
void addSharedTrackRequests(GameServer& server);  // 200-206 shared tracks, their votes and likes
void addEconomyRequests(GameServer& server);   // 701, 702 daily quests, 703 season-pass cells

// The fuel side of request 700 (EconomyRequests.cpp): checked with the other fields before anything is
// written, applied inside the request's transaction. Nothing when the request is refused.
struct FuelWrite {
  bool refill = false;       // "reason" "full_recharge" and the stored tank was below full: charge the price
  std::int64_t price = 0;
};
std::optional<FuelWrite> checkFuelWrite(const GameServer& server, Store& store, const Request& r, const Player& p);
void applyFuelWrite(Store& store, const Request& r, const Player& p, const FuelWrite& write);
Reply fuelReply(const Request& r);

}  // namespace server
