#pragma once
// The persistent scene loader and the start-up's login. It switches between the menu, a run (a biome
// scene with "ManagerScene" on top) and the track editor behind a full-screen overlay, and it sends
// the login once the platform has the device's login id, then applies the reply and opens the menu
// or the tutorial.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "core/server/UnixTimeGlobal.h"
#include "engine/codecs/Json.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "race/records/TrackSaveRun.h"

class VersionHolder;

class LoadingScreen : public engine::Component {
 public:
  struct UnvalidatedRewards {
    RewardType type = RewardType::Car;
    int ID = 0;  // the item's index in its owned-flags text
    bool operator==(const UnvalidatedRewards&) const = default;
  };

  // A run that has not reported its track data after this long is logged (the overlay stays).
  static constexpr float kTrackDataWarning = 30.0f;  // seconds of unscaled time
  static constexpr float kLoginRetryDelay = 1.0f;    // seconds of scaled time

  static engine::Ptr<LoadingScreen> Instance;

  engine::Ptr<VersionHolder> _versionHolder;
  engine::Ptr<engine::GameObject> _loadingScreen;  // the overlay
  std::string _gameVersion;
  std::optional<std::string> _buildNumber;
  std::optional<UnixTimeGlobal> UTG;
  bool Top100Enabled = true;
  std::optional<std::map<std::string, TrackSaveRun>> Shadows;
  std::vector<UnvalidatedRewards> UnvalidRewards;
  std::vector<engine::RoutineHandle> _sceneLoaders;
  bool _dataCleared = false;
  bool TrackDataLoaded = false;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // --- scene switching
  void LoadMenuHere();
  void LoadTrackHere(const std::string& sceneName);
  void LoadEditorHere(bool loadWithLevelObjects);
  bool IsLoadingScreenActive() const;
  void StopLoaders();
  void ClearTrackData();

  // --- start-up and login
  const std::string& GetGameVersion() const { return _gameVersion; }
  void CheckGameVersion();
  // Bound to the platform's afterLogin.
  void GetPlayerID();
  void Login();
  // Applies a login reply; throws on a reply that cannot be applied.
  void Login39(const std::string& reply);
  void GetRecordsFromServer(const std::string& text);
  void InitSlots(const engine::Json& reply);
  void ValidateRewards();
  void LoadMenuOrTutorial();

  // The reply text with every "token" value masked, fit for the log.
  static std::string MaskToken(std::string_view text);
  // The error line of a login reply that could not be applied.
  static std::string LoginFailureText(const std::string& reply, const std::string& error);

 private:
  engine::Routine LoadMenu();
  engine::Routine LoadTrack(std::string sceneName);
  engine::Routine LoadEditor(bool loadWithLevelObjects);
  engine::Routine LoginAgainLater();
  void startLoader(engine::Routine routine, const char* name);
  void showOverlay(bool on);
  void clearSharedTrack();
  void askAfterFinishInterstitial();
  void offerRateApp();
  void bindStartupErrors();
  void unbindStartupErrors();

  int networkErrorListener_ = 0;
  int httpErrorListener_ = 0;
  int protocolErrorListener_ = 0;
};
