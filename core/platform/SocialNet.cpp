#include "core/platform/SocialNet.h"

#include "core/platform/IPlatform.h"
#include "engine/base/Error.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"
#include "engine/storage/Files.h"

SNViral::SNViral()
    : group_url(engine::Settings::global().getString("platform.communityUrl")),
      inviteImage(engine::Settings::global().getString("platform.inviteImage")),
      rankTable(engine::Settings::global().getString("platform.rankTableUrl")) {}

const char* platformTypeName(platformType t) {
  switch (t) {
    case platformType::editor: return "editor";
    case platformType::steam: return "steam";
    case platformType::mobile: return "mobile";
    case platformType::web: return "web";
  }
  return "editor";
}

std::function<void()> SocialNetBase::messageToEventAction(engine::GameObject* go, std::string func) {
  engine::Ptr<engine::GameObject> target(go);
  return [target, func = std::move(func)] {
    if (auto* g = target.get()) g->sendMessage(func);
  };
}

void SocialNetBase::HostPageCall(std::string_view, std::string_view) {}

void SocialNetBase::gotoUserByUID(std::string_view uid) {
  if (!uid.empty()) HostPageCall("OpenUrl", GetUserUrl(uid));
}

void SocialNetBase::gotoMission(int id) {
  auto missions = getMissions();
  for (size_t i = 0; i < missions.size(); ++i) {
    if (missions[i].id != id) continue;
    if (const SnMissionDesc* m = engine::checkedAt(_missionNames, i)) HostPageCall("OpenUrl", m->url);
    if (_owner) _owner->OnMissionDone(std::to_string(id));
    return;
  }
}

void SocialNetBase::Logout() { throw engine::GameError("Logout is not implemented"); }
void SocialNetBase::getFriendsToInvite(FriendCallback) { throw engine::GameError("getFriendsToInvite is not implemented"); }
void SocialNetBase::Invite(std::string_view) { throw engine::GameError("Invite is not implemented"); }
void SocialNetBase::PostViralOnWall(int) { throw engine::GameError("PostViralOnWall is not implemented"); }
void SocialNetBase::OpenURL(const std::string& url) { engine::Links::get().openUrl(url); }

MobileBase::MobileBase(IPlatform* owner) : SocialNetBase(owner) {
  if (auto text = engine::TextResources::load("SN/base")) {
    SNViral cfg;
    if (engine::readJsonText(*text, cfg, "SN/base")) {
      public_url = cfg.group_url;
      viralConfig = std::move(cfg);
    }
  }
  sn_url = engine::Settings::global().getString("platform.makerUrl");
}

void MobileBase::FillFriendsRating(engine::GameObject* go, std::string method) {
  if (go) go->sendMessage(method, {std::vector<FriendRecord>{}});
}

void MobileBase::openRangTable() {
  if (viralConfig) HostPageCall("OpenUrl", viralConfig->rankTable);
}
