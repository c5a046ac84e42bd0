#pragma once
// The social-network adapter of the platform layer. On phones (MobileBase) it holds two links and
// answers with empty lists; nothing in the game posts, invites or reads friends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/PlatformTypes.h"

namespace engine {
class GameObject;
}
class IPlatform;

class SocialNetBase {
 public:
  explicit SocialNetBase(IPlatform* owner) : _owner(owner) {}
  virtual ~SocialNetBase() = default;

  std::string playerUID;
  int sex = 0, age = 0;
  std::string defaultNickname;
  IPlatform* _owner;
  std::vector<SnMissionDesc> _missionNames;
  std::string public_url, sn_url;  // the links openURL serves by name

  // An action that, when run, sends the message `func` to `go` (nothing once `go` is gone).
  static std::function<void()> messageToEventAction(engine::GameObject* go, std::string func);
  // Asks the hosting web page to run a function; a phone has no hosting page, so nothing happens.
  static void HostPageCall(std::string_view function, std::string_view argument);

  virtual void Init(engine::GameObject* object, std::string method) = 0;
  virtual void GetWebData(std::string_view text) = 0;
  virtual void gotoUserByUID(std::string_view uid);
  virtual std::string GetUserUrl(std::string_view uid) = 0;
  virtual void FillFriendsRating(engine::GameObject* go, std::string method) = 0;
  virtual void TakeScreenshot(engine::GameObject* go, std::string method) = 0;
  virtual void APICallback(std::string_view json) {}
  virtual void OnUserInfo(std::string_view json) {}
  virtual void openRangTable() = 0;
  virtual std::vector<SnMissionDesc> getMissions() { return _missionNames; }
  virtual void gotoMission(int id);
  virtual void PostLevelUpOnWall(int) {}
  virtual void PostWeaponOnWall(int) {}
  virtual void PostMissionOnWall(int) {}
  virtual void PostBonusOnWall() {}
  virtual void PostMapSlot(int) {}
  virtual void PostItemOnWall(int) {}
  virtual void PostSpecOnWall(int) {}
  virtual void PostClothesOnWall(int) {}
  virtual void PostSkinOnWall(int) {}
  // Not implemented on any platform this game ships on: GameError.
  virtual void Logout();
  virtual void getFriendsToInvite(FriendCallback callback);
  virtual void Invite(std::string_view uid);
  virtual void OpenURL(const std::string& url);
  virtual void EditorWebData(std::string_view json) {}
  void PostViralOnWall(int);
};

class MobileBase : public SocialNetBase {
 public:
  // Loads the viral configuration from the resource "SN/base"; its community page becomes public_url.
  explicit MobileBase(IPlatform* owner);

  std::optional<SNViral> viralConfig;

  void Init(engine::GameObject* object, std::string method) override {}
  void GetWebData(std::string_view text) override {}
  std::string GetUserUrl(std::string_view uid) override { return {}; }
  void FillFriendsRating(engine::GameObject* go, std::string method) override;
  void TakeScreenshot(engine::GameObject* go, std::string method) override {}
  void openRangTable() override;
  std::vector<SnMissionDesc> getMissions() override { return {}; }
  void Logout() override {}
};
