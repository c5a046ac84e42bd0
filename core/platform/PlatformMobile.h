#pragma once
// The game's platform object on phones: a persistent component of the start-up scene. It registers as
// PlatformGlobals::SN, allows landscape only, picks the interface language, and runs the start-up
// routine: locale table, the ads manager's first-run consent, publisher analytics, social SDK, the
// device login id, then afterLogin (the loading screen's cue to log in to the game server).
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/IPlatform.h"
#include "core/platform/PlatformGlobals.h"
#include "core/platform/SocialNet.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Texture2D;
}

class PlatformMobile : public engine::Component, public IPlatform {
 public:
  PlatformMobile();
  ~PlatformMobile() override;

  // A service start-up (the social SDK) that has not answered after this long is logged and skipped.
  static constexpr float kServiceStartTimeout = 10.0f;  // seconds of unscaled time

  // --- fields
  snType _sn = snType::mobile;
  SystemLanguage _locale = SystemLanguage::English;
  std::optional<std::string> _playerUID;  // empty from the start-up routine on; nothing after Logout
  std::string _secret;  // Base64 of model and id: reversible, so never logged and never a credential
  engine::Ptr<engine::GameObject> goToMessage;
  std::string messageFunc;
  int _sex = 0, _age = 0;
  bool gdprShown = false;
  bool _connect = false;
  engine::Ptr<engine::Component> _errorMenu;
  engine::Event<> afterLogin;
  bool _startConfigLoaded = false;
  SocialNetBase* _po = nullptr;
  std::map<snType, std::unique_ptr<SocialNetBase>> platforms;
  std::vector<ViralEvent> _viralEvent = std::vector<ViralEvent>(1);
  std::string _debugKey;
  VoidCallback prepareGameParams;
  std::array<bool, 32> _missions{};
  bool _q = false;
  SocialQuest _socialQuest;
  std::string playStoreUrl;     // setting "platform.playStoreUrl"
  std::string otherGameStoreUrl;  // setting "platform.otherGameUrl"
  FriendRecord* _playerInfo = nullptr;

  // --- engine callbacks
  void awake() override;
  void start() override;
  void onDestroy() override;

  // --- IPlatform
  bool initialized() const override { return _initialized; }
  bool isMobile() const override { return true; }
  platformType platform() const override { return platformType::mobile; }
  std::string playerUID() const override { return _playerUID.value_or(std::string()); }
  FriendRecord* playerInfo() override { return _playerInfo; }
  void setPlayerInfo(FriendRecord* info) override { _playerInfo = info; }
  std::string refSite() const override { return {}; }
  int sex() const override { return _sex; }
  int age() const override { return _age; }
  std::string locale() const override { return systemLanguageName(_locale); }
  // GameError for a text that names no system language.
  void setLocale(std::string_view name) override;
  std::string sessionKey() const override { return _debugKey; }
  std::string secret() const override { return _secret; }
  std::string GetSignatureHash() override;
  void Init(engine::GameObject* object, std::string method) override;
  void gotoViralTask(int i, int task) override;
  bool isViralTaskDone(int i, int task) override;
  ViralEvent* getViralEvent(int i) override;
  bool isViralEventDone(int i, IntCallback callback) override { return false; }
  bool isQuestDone() override;
  void QuestDone() override { _q = true; }
  bool isMissionDone(int i) override;
  std::vector<SnMissionDesc> getMissions() override;
  void OnMissionDone(std::string_view text) override;
  SocialQuest* socialQuest() override { return &_socialQuest; }
  void setSocialQuest(SocialQuest quest) override { _socialQuest = std::move(quest); }
  void gotoMission(int i) override;
  void gotoUserByUID(std::string_view uid) override;
  void FillFriendsRating(engine::GameObject* object, std::string method) override;
  bool checkGroupLink(std::string_view) override { return true; }
  void openURL(std::string_view url) override;
  bool canPostOnWall() const override { return false; }
  bool isWindowed() const override { return true; }
  void Logout() override;
  snType sn() const override { return _sn; }
  void setSn(snType t) override { _sn = t; }
  bool canInviteFriends() const override { return _sn == snType::vk; }
  std::string defaultNickname() const override;
  std::string prewUID() const override;
  std::string GetLocale(std::string_view key) override;
  void ShowRateApp() override;
  void ShowAppHomepage() override;
  void getFriendsToInvite(FriendCallback callback);
  void Invite(std::string_view uid);

  // --- other members
  void InitAsPlatformSpecific(engine::GameObject* object, std::string method) { InitAsGoogle(object, std::move(method)); }
  void InitAsGoogle(engine::GameObject* object, std::string method);
  void InitAsGuest(engine::GameObject* object, std::string method);
  void InitAsGameCenter(engine::GameObject* object, std::string method);
  void InitAsApple(engine::GameObject* object, std::string method);
  void LoginAsNative();
  void initDone();
  void FailedLogin();
  void OnAuth(bool success);
  void initPlatform();
  void InitADS() { gdprShown = true; }
  void OnAcceptClick() { gdprShown = true; }
  void ShowGDRP() {}
  void startWorkingWithVk() {}
  void GetWebData(std::string_view) {}
  void OnAttributionConversion() {}
  void ReConnect();
  void CheckConnect() { _connect = true; }
  void LoadStartConfig() { _startConfigLoaded = true; }
  void StartConfigLoaded(std::string_view) { _startConfigLoaded = true; }
  // GameError for a text that is no JSON object.
  void missionsFromServer(std::string_view json);
  // Decodes PNG or JPEG bytes into the texture; "Bad texture" on failure.
  bool tryLoadTexture(engine::Texture2D& texture, const std::vector<std::uint8_t>& bytes);
  // Once per install: the quality level for this device model from the resource "fps", else by the
  // graphics tier (setting "device.graphicsTier"); the level before is stored under "s_fps".
  void DetectQuality();
  // Stores the empty text under "login", then waits a frame.
  engine::Routine LogoutRoutine();
  engine::Routine RestartRoutine();

  // The device's language as the interface language it gets (Belarusian and Ukrainian read Russian).
  static SystemLanguage ChooseLanguage(SystemLanguage device);
  // The device login id: "mob@" + lowercase hex MD5 of model followed by the unique id.
  static std::string DeviceLoginId(const std::string& model, const std::string& uniqueId);

 protected:
  // False for the variant without the publisher's services: no ads-manager wait, no analytics start.
  bool usesPublisherServices_ = true;

 private:
  engine::Routine StartRoutine();
  engine::Routine ReinitRoutine();
  engine::Routine SocialSdkStep();
  std::vector<std::unique_ptr<SocialNetBase>> _unlistedAdapters;
  void runDeviceLoginAs(snType kind);
  MobileBase* adapterFor(snType kind);
  bool _initialized = false;
};

// The same platform for games without the publisher's services.
class PlatformMobilePure : public PlatformMobile {
 public:
  PlatformMobilePure() { usesPublisherServices_ = false; }
};

