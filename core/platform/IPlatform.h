#pragma once
// The platform object: what the game asks of the device platform and its social network. The game
// itself reads only initialized() and playerUID(); the rest serves the platform layer.
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/PlatformTypes.h"

namespace engine {
class GameObject;
}

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  virtual bool initialized() const = 0;  // the login of the platform is done
  virtual bool isMobile() const { return false; }
  virtual platformType platform() const = 0;
  virtual std::string platformName() const { return platformTypeName(platform()); }
  virtual std::string playerUID() const = 0;  // the device login id
  virtual FriendRecord* playerInfo() { return nullptr; }
  virtual void setPlayerInfo(FriendRecord* info) {}
  virtual std::string refSite() const { return {}; }
  virtual int sex() const { return 0; }
  virtual int age() const { return 0; }
  virtual std::string locale() const { return {}; }  // a system-language name
  virtual void setLocale(std::string_view name) {}
  virtual std::string sessionKey() const { return {}; }
  virtual std::string secret() const { return {}; }
  // The fingerprint of the app's signing certificate; empty when there is none.
  virtual std::string GetSignatureHash() { return {}; }
  // Login; reports to the named method of the object.
  virtual void Init(engine::GameObject* object, std::string method) {}
  virtual void gotoViralTask(int i, int task) {}
  virtual bool isViralTaskDone(int i, int task) { return false; }
  virtual void EventDone(int i, VoidCallback callback) {}
  virtual ViralEvent* getViralEvent(int i) { return nullptr; }
  virtual bool isViralEventDone(int i, IntCallback callback) { return false; }
  virtual bool isQuestDone() { return false; }
  virtual void QuestDone() {}
  virtual bool isMissionDone(int i) { return false; }
  virtual std::vector<SnMissionDesc> getMissions() { return {}; }
  virtual void OnMissionDone(std::string_view text) {}
  virtual SocialQuest* socialQuest() { return nullptr; }
  virtual void setSocialQuest(SocialQuest quest) {}
  virtual void gotoMission(int i) {}
  virtual void InviteFrends() {}
  virtual void OnUserInfo(std::string_view json) {}
  virtual void gotoUserByUID(std::string_view uid) {}
  virtual void FillFriendsRating(engine::GameObject* object, std::string method) {}
  virtual void TakeScreenshot() {}
  virtual void TakeScreenshot(engine::GameObject* object, std::string method) {}
  virtual void APICallback(std::string_view json) {}
  virtual void PostLevelUpOnWall(int) {}
  virtual void PostWeaponOnWall(int) {}
  virtual void PostItemOnWall(int) {}
  virtual void PostMissionOnWall(int) {}
  virtual void PostBonusOnWall() {}
  virtual void PostMapSlot(int) {}
  virtual void openRangTable() {}
  virtual bool checkGroupLink(std::string_view) { return false; }
  virtual void openURL(std::string_view url) {}
  virtual bool canPostOnWall() const { return false; }
  virtual void PostWeaponSkinOnWall(int) {}
  virtual void PostSpecOnWall(int) {}
  virtual void PostSkinOnWall(int) {}
  virtual void PostClothesOnWall(int) {}
  virtual bool isWindowed() const { return false; }
  virtual void Logout() {}
  virtual void Restart() {}
  virtual snType sn() const = 0;
  virtual void setSn(snType t) {}
  virtual bool canInviteFriends() const { return false; }
  virtual std::string defaultNickname() const { return {}; }
  virtual std::string prewUID() const { return {}; }  // the login id of an earlier login kind
  virtual std::string GetLocale(std::string_view key) { return std::string(key); }
  virtual void ShowRateApp() {}
  virtual void ShowAppHomepage() {}
};
