#pragma once
// The builders of the game's scenes (scene data as code): the entry scene, the start-up scene with
// every persistent object, and the main menu.
#include "engine/scene/Scene.h"

namespace Scenes {

inline constexpr const char* kFirstScene = "FirstScene";      // build index 0
inline constexpr const char* kStartupScene = "StartupScene";  // build index 1
inline constexpr const char* kMenuScene = "MenuScene";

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

void BuildFirstScene(engine::Scene& scene);
void BuildStartupScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);

}  // namespace Scenes
