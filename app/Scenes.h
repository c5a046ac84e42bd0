#pragma once
// The builders of the game's scenes (scene data as code): the entry scene, the start-up scene with
// every persistent object, the main menu, and the run scenes (RunScenes.cpp).
#include "engine/scene/Scene.h"

namespace Scenes {

inline constexpr const char* kFirstScene = "FirstScene";      // build index 0
inline constexpr const char* kStartupScene = "StartupScene";  // build index 1
inline constexpr const char* kMenuScene = "MenuScene";
inline constexpr const char* kTrackDayScene = "Track_day";
inline constexpr const char* kTrackNightScene = "Track_night";
inline constexpr const char* kManagerScene = "ManagerScene";

// Object names the headless player (and tests) find widgets by.
inline constexpr const char* kInfoPanel = "MessagePanel";
inline constexpr const char* kInfoPanelButton = "MessagePanel/Button";
inline constexpr const char* kTermsAccept = "AcceptButton";
inline constexpr const char* kNicknamePopup = "MenuCanvas/NicknamePopup";
inline constexpr const char* kNicknameField = "MenuCanvas/NicknamePopup/InputField";
inline constexpr const char* kNicknameClose = "MenuCanvas/NicknamePopup/CloseButton";
inline constexpr const char* kCareerTab = "MenuCanvas/MenuSwitcher/CareerTab";
inline constexpr const char* kCareerPlay = "MenuCanvas/CareerLevelPopup/Window/PlayButton";
inline constexpr const char* kRatePopup = "MenuCanvas/RatePopup";
inline constexpr const char* kRatePopupNo = "MenuCanvas/RatePopup/No";
inline constexpr const char* kRewardedIcons = "MenuCanvas/RewardedIcons";  // "Rewind", "Nitro", "Gold"
// The run.
inline constexpr const char* kRunCanvas = "RunCanvas";
inline constexpr const char* kStartRaceButton = "RunCanvas/StartScreen/PressToStart/StartRaceButton";
inline constexpr const char* kPlayButton = "RunCanvas/StartScreen/StartMenu/PlayButton";
inline constexpr const char* kPlayerSetup = "PlayerSetup";
inline constexpr const char* kCarStartTimer = "CarStartTimer";
inline constexpr const char* kFinishMenuButton = "RunCanvas/FinishScreen/Results/MenuButton";

void BuildFirstScene(engine::Scene& scene);
void BuildStartupScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);
// RunScenes.cpp
void BuildTrackDayScene(engine::Scene& scene);
void BuildTrackNightScene(engine::Scene& scene);
void BuildManagerScene(engine::Scene& scene);

}  // namespace Scenes
