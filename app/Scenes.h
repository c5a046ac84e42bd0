#pragma once
// The builders of the game's scenes (scene data as code): the entry scene, the start-up scene with
// every persistent object, the main menu, and the run scenes (RunScenes.cpp).
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Scene.h"

class CareerLevelsContainer;
class CareerCompletitionCalculator;
class CarsGarageLoader;
class LocalLevelPopup;
class SettingsMenu;
class Shop;
class DailyTrackPopup;
class DailyTracksContainer;
class FuelRechargeWindow;
class MenuSwitcher;
class StartScreen;
class QuickCareerPlay;
class SeasonPassManager;
class TotalCareerCompletitionCounter;
class TutorialManager;
class MusicPlayerWidget;
namespace engine {
class GameObject;
class ScrollRect;
}

namespace Scenes {

inline constexpr const char* kFirstScene = "FirstScene";      // build index 0
inline constexpr const char* kStartupScene = "StartupScene";  // build index 1
inline constexpr const char* kMenuScene = "MenuScene";
inline constexpr const char* kTrackDayScene = "Track_day";
inline constexpr const char* kTrackNightScene = "Track_night";
inline constexpr const char* kManagerScene = "ManagerScene";
inline constexpr const char* kLevelEditorScene = "LevelEditor";

// Object names the headless player (and tests) find widgets by.
inline constexpr const char* kInfoPanel = "MessagePanel";
inline constexpr const char* kInfoPanelButton = "MessagePanel/Button";
inline constexpr const char* kTermsAccept = "AcceptButton";
inline constexpr const char* kNicknamePopup = "MenuCanvas/NicknamePopup";
inline constexpr const char* kNicknameField = "MenuCanvas/NicknamePopup/InputField";
inline constexpr const char* kNicknameClose = "MenuCanvas/NicknamePopup/CloseButton";
inline constexpr const char* kCareerPlay = "MenuCanvas/CareerLevelPopup/Window/PlayButton";
inline constexpr const char* kRatePopup = "MenuCanvas/RatePopup";
inline constexpr const char* kRatePopupNo = "MenuCanvas/RatePopup/No";
inline constexpr const char* kRewardedIcons = "MenuCanvas/RewardedIcons";  // "Rewind", "Nitro", "Gold"
// The menu's settings window and the home section's button that opens it. Under "Window" of either
// settings window (the pause menu's holds its pages itself): "Tabs/<Page>Tab" and "Pages/<Page>" for the
// pages "Graphics", "Controls", "Sound", "Other", each with its "ResetButton"; toggles
// "Pages/Graphics/Quality/Toggle<level>", ".../FrameRate/Toggle<0: 30, 1: 60>",
// "Pages/Controls/Steering/Toggle<type>", "Pages/Other/Language/Toggle<0..4>"; switches "Pages/Graphics/ShowFPS",
// "Pages/Sound/OwnMusic", "Pages/Other/RacingLine", "Pages/Other/CarDamage"; sliders ".../<Row>/Slider".
inline constexpr const char* kMenuSettings = "MenuCanvas/Settings";
inline constexpr const char* kMenuSettingsWindow = "MenuCanvas/Settings/Window";
inline constexpr const char* kMenuSettingsButton = "MenuCanvas/Sections/Home/SettingsButton";
inline constexpr const char* kMenuSettingsBack = "MenuCanvas/Settings/Window/BackButton";
// The menu's sections and their tabs ("MenuCanvas/MenuSwitcher/" + "HomeTab", "ShopTab", "CareerTab",
// "GarageTab", "EditorTab").
inline constexpr const char* kMenuSwitcher = "MenuCanvas/MenuSwitcher";
inline constexpr const char* kSections = "MenuCanvas/Sections";  // "Home", "Shop", "Career", "Garage", "Editor"
inline constexpr const char* kCareerSection = "MenuCanvas/Sections/Career";
// The play modes' tabs ("CareerModeTab", "FastRacesTab", "SharedTracksTab") and their containers
// ("MenuCanvas/Sections/Career/PlayContainers/" + "CareerMode", "FastRaces", "SharedTracks").
inline constexpr const char* kGameModes = "MenuCanvas/Sections/Career/GameModes";
inline constexpr const char* kRateAppButton = "MenuCanvas/Sections/Home/RateApp/Button";
inline constexpr const char* kSocialButtons = "MenuCanvas/Sections/Home/Social";  // one per network, by name
inline constexpr const char* kShopOfferTimer = "MenuCanvas/Sections/Shop/OfferTimer";
inline constexpr const char* kGarageTab = "MenuCanvas/MenuSwitcher/GarageTab";
inline constexpr const char* kCareerTab = "MenuCanvas/MenuSwitcher/CareerTab";
inline constexpr const char* kHomeTab = "MenuCanvas/MenuSwitcher/HomeTab";
// The garage: its systems' object (stand, camera rig), its page and the grid, whose icons are named
// after their cars ("MenuCanvas/Sections/Garage/GaragePage/CarList/Grid/Pebble").
inline constexpr const char* kGarage = "Garage";
inline constexpr const char* kGaragePage = "MenuCanvas/Sections/Garage/GaragePage";
inline constexpr const char* kGarageGrid = "MenuCanvas/Sections/Garage/GaragePage/CarList/Grid";
inline constexpr const char* kGarageApply = "MenuCanvas/Sections/Garage/GaragePage/ApplyButton";
inline constexpr const char* kGarageBuy = "MenuCanvas/Sections/Garage/GaragePage/BuyButton";
inline constexpr const char* kGarageUpgrade = "MenuCanvas/Sections/Garage/GaragePage/UpgradeButton";
inline constexpr const char* kUpgradePage = "MenuCanvas/Sections/Garage/UpgradePage";  // "Speed/Improve/Button", "Back"
// The career section's popups that send the player to the garage for a car ("Window/PickCar").
inline constexpr const char* kCareerSelectCar = "MenuCanvas/CareerLevelPopup/Window/SelectCarButton";
// The career's level list of one cup: its tiles are named after their tracks ("Scroll/Tiles/CUP1_1").
inline constexpr const char* kCareerLevelPopup = "MenuCanvas/CareerLevelPopup";
inline constexpr const char* kCareerLevelList = "MenuCanvas/Sections/Career/CareerLevels/LevelList";
inline constexpr const char* kCareerTiles = "MenuCanvas/Sections/Career/CareerLevels/LevelList/Scroll/Tiles";
inline constexpr const char* kCareerLevelListBack = "MenuCanvas/Sections/Career/CareerLevels/LevelList/BackButton";
inline constexpr const char* kLevelTile = "ui/career/LevelTile";  // the level-tile template
// Fast races: the panel ("FuelAmount", "FuelCells/Cell0".."Cell19", "AddFuel", "OpenFastRace",
// "OpenFastDrift"), the fuel window ("Window/BuyFuel" with its "Price", "Window/Close", "Window/Timer/Text")
// and the popups ("Window/Launch", "Window/PickCar", "Window/CloseButton", "Window/CarCard", "Window/Fuel").
inline constexpr const char* kFastRaces = "MenuCanvas/Sections/Career/PlayContainers/FastRaces";
inline constexpr const char* kFuelRechargeWindow = "MenuCanvas/FuelRechargeWindow";
inline constexpr const char* kFastRacePopup = "MenuCanvas/FastRacePopup";
inline constexpr const char* kFastDriftPopup = "MenuCanvas/FastDriftPopup";
inline constexpr const char* kFastRaceLaunch = "MenuCanvas/FastRacePopup/Window/Launch";
inline constexpr const char* kFastDriftLaunch = "MenuCanvas/FastDriftPopup/Window/Launch";
inline constexpr const char* kTestTrackPopup = "MenuCanvas/TestTrackPopup";
inline constexpr const char* kBestTrackPopup = "MenuCanvas/BestTrackPopup";
// The run.
inline constexpr const char* kRunCanvas = "RunCanvas";
inline constexpr const char* kStartRaceButton = "RunCanvas/StartScreen/PressToStart/StartRaceButton";
inline constexpr const char* kPlayButton = "RunCanvas/StartScreen/StartMenu/PlayButton";
inline constexpr const char* kPlayerSetup = "PlayerSetup";
inline constexpr const char* kCarStartTimer = "CarStartTimer";
// The restart button, the pause menu and its entries, the fast race's out-of-rewinds panel, the hints.
inline constexpr const char* kRestartButton = "RunCanvas/HUD/RestartButton";
inline constexpr const char* kPauseButton = "RunCanvas/HUD/PauseButton";
inline constexpr const char* kPauseContinue = "RunCanvas/PauseMenu/Panel/ContinueButton";
inline constexpr const char* kPauseRestart = "RunCanvas/PauseMenu/Panel/RestartButton";
inline constexpr const char* kPauseSettings = "RunCanvas/PauseMenu/Panel/SettingsButton";
inline constexpr const char* kPauseSettingsBack = "RunCanvas/PauseMenu/Settings/BackButton";
inline constexpr const char* kPauseSettingsWindow = "RunCanvas/PauseMenu/Settings";
inline constexpr const char* kPauseExit = "RunCanvas/PauseMenu/Panel/ExitButton";
inline constexpr const char* kNoCheckpointsPanel = "RunCanvas/NoCheckpointsPanel";
inline constexpr const char* kNoCheckpointsRestart = "RunCanvas/NoCheckpointsPanel/RestartButton";
inline constexpr const char* kNoCheckpointsMenu = "RunCanvas/NoCheckpointsPanel/MenuButton";
inline constexpr const char* kTutorialNitroDesc = "RunCanvas/Tutorial/TutorialHUD/NitroDesc";
inline constexpr const char* kTutorialRewindDesc = "RunCanvas/Tutorial/TutorialHUD/RewindDesc";
inline constexpr const char* kTutorialNitroContinue = "RunCanvas/Tutorial/TutorialHUD/NitroButton";
inline constexpr const char* kTutorialRewindContinue = "RunCanvas/Tutorial/TutorialHUD/RewindButton";
inline constexpr const char* kNitroButton = "RunCanvas/HUD/NitroButton";
// The finish screen: the reward buttons, then the buttons that follow the rewards.
inline constexpr const char* kFinishOpenRewards = "RunCanvas/FinishScreen/Results/OpenRewardsButton";
inline constexpr const char* kFinishDoubleRewards = "RunCanvas/FinishScreen/Results/DoubleRewardsButton";
inline constexpr const char* kFinishRestartButton = "RunCanvas/FinishScreen/Results/Buttons/RestartButton";
inline constexpr const char* kFinishMenuButton = "RunCanvas/FinishScreen/Results/Buttons/MenuButton";
inline constexpr const char* kFinishNextTrack = "RunCanvas/FinishScreen/Results/Buttons/NextTrackButton";
inline constexpr const char* kFinishNextTrackDaily = "RunCanvas/FinishScreen/Results/Buttons/NextTrackDailyButton";
inline constexpr const char* kFinishDuelButton = "RunCanvas/FinishScreen/Results/Buttons/DuelButton";
// The reward card template the finish screen deals.
inline constexpr const char* kRewardCard = "ui/run/RewardCard";

// The career's cup list: "Cups/Cup<ListID>" (a button with "Lock" ("Text") and "Progress" ("Back", "Fill",
// "Percent")), and "Totals" ("MedalAmount", "Fill", "Bronze", "Silver", "Gold").
inline constexpr const char* kCupList = "MenuCanvas/Sections/Career/CareerLevels/CupList";
inline constexpr const char* kCupButtons = "MenuCanvas/Sections/Career/CareerLevels/CupList/Cups";
inline constexpr const char* kCareerTotals = "MenuCanvas/Sections/Career/CareerLevels/CupList/Totals";
// Quick play in the home section: "CupName", "Percents", "Fill", "CupColor", "PlayButton".
inline constexpr const char* kQuickPlay = "MenuCanvas/Sections/Home/QuickPlay";
inline constexpr const char* kQuickPlayButton = "MenuCanvas/Sections/Home/QuickPlay/PlayButton";
// The music: the start-up scene's persistent player, and its widget in the home section ("Name",
// "Artist", "CurrentTime", "PlayTime", the image "Fill", the buttons "Next", "Previous", "Pause",
// "Unpause"); MenuSceneMusic.cpp.
inline constexpr const char* kMusicPlayer = "MusicPlayer";
inline constexpr const char* kMusicWidget = "MenuCanvas/Sections/Home/MusicPlayer";
// The cups' milestone reward cells, at the paths of `RewardsContainer.RewardTypePrefabPairs`; each has
// "NeededMedals", "Fill" and the gather marks "CanGather/GatherButton", "Gathered", "Amount" (a currency
// cell has them under each of its looks "Looks/Bucks", "Looks/Gold", "Looks/Nuts").
inline constexpr const char* kRewardCurrencyCell = "prefabs/rewards/RewardCurrency.prefab";
inline constexpr const char* kRewardCarCell = "prefabs/rewards/RewardCar.prefab";
inline constexpr const char* kRewardTuneCell = "prefabs/rewards/RewardTune.prefab";
// The season pass: the home section's button ("Level", "Medals", "Fill", "Notification") opens the
// window ("Window/Close", "Window/Progress", "Window/Featured"); level row i is "Window/Rewards/Row<i>"
// ("Level", "Shadow", cells "Free" and "Premium", each with the widgets "Currency", "Car", "Tune", one
// shown, its gather button at "<widget>/CanGather/GatherButton", and the mark "Gathered").
inline constexpr const char* kSeasonPassButton = "MenuCanvas/Sections/Home/SeasonPassButton";
inline constexpr const char* kSeasonPassWindow = "MenuCanvas/SeasonPassWindow";
inline constexpr const char* kSeasonPassRows = "MenuCanvas/SeasonPassWindow/Window/Rewards";
inline constexpr const char* kSeasonPassRow = "prefabs/rewards/SeasonPassRewardPair.prefab";  // RewardsContainer.SeasonPassReward
inline constexpr const char* kSeasonPassPromoCar = "ui/seasonpass/PromoCar";
inline constexpr const char* kSeasonPassPromoTune = "ui/seasonpass/PromoTune";

// The daily quests: the home section's button ("Counter", "Notification"), and the quest window, a root
// object of its own ("Window/Close", rows "Window/List/Quest_<questID>" with "ClaimButton",
// "Window/MainReward" with "ClaimButton", "Timer", "Progress/Text"); the row template.
inline constexpr const char* kQuestButton = "MenuCanvas/Sections/Home/QuestButton";
inline constexpr const char* kQuestWindow = "QuestWindow";
inline constexpr const char* kQuestWindowClose = "QuestWindow/Window/Close";
inline constexpr const char* kQuestList = "QuestWindow/Window/List";
inline constexpr const char* kQuestMainClaim = "QuestWindow/Window/MainReward/ClaimButton";
inline constexpr const char* kQuestRowTemplate = "ui/quests/QuestRow";

// The editor scene's objects.
inline constexpr const char* kEditorCanvas = "EditorCanvas";
inline constexpr const char* kLevelEditorObject = "LevelEditor";

void BuildFirstScene(engine::Scene& scene);
void BuildStartupScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);

// The menu's sections and tabs, built first (MenuSceneSections.cpp); the other menu builders build
// into them.
struct MenuSections {
  engine::GameObject* canvas = nullptr;   // "MenuCanvas"
  engine::GameObject* systems = nullptr;  // "MenuSystems": the start-up sets up the menu systems under it
  MenuSwitcher* switcher = nullptr;
  engine::GameObject* switcherObject = nullptr;   // the tab bar, "MenuCanvas/MenuSwitcher"
  std::vector<engine::GameObject*> sections;      // section k at k-1
  engine::GameObject* home = nullptr;             // "MenuCanvas/Sections/Home"
  engine::GameObject* shop = nullptr;
  engine::GameObject* career = nullptr;
  engine::GameObject* garage = nullptr;
  engine::GameObject* editor = nullptr;
  engine::GameObject* careerMenu = nullptr;       // "Career/CareerLevels", the start-up's career menu
  engine::GameObject* playContainers = nullptr;   // "Career/PlayContainers", hidden by a reward preview
  std::vector<engine::GameObject*> gameModes;     // the containers of the career, fast-race, shared modes
};
MenuSections BuildMenuSections(engine::GameObject& canvas, engine::GameObject& systems);
// RunScenes.cpp
void BuildTrackDayScene(engine::Scene& scene);
void BuildTrackNightScene(engine::Scene& scene);
void BuildManagerScene(engine::Scene& scene);
// Parts of "ManagerScene", each in a file of its own: the standings and split panel, the start screen
// (RunScenesStandings.cpp).
void BuildStandingsWidgets(engine::GameObject& hud);
StartScreen& BuildStartScreenWidgets(engine::GameObject& runCanvas);
// RunScenesFinish.cpp: the finish screen under the run canvas, and its card template.
void BuildFinishScreen(engine::GameObject& canvas);
void RegisterFinishTemplates();
// RunScenesPause.cpp: the restart button and pause button on the HUD `hud`, the pause menu, the
// out-of-rewinds panel and the tutorial hints on the run canvas `ui`; the hints for the start countdown.
TutorialManager* BuildPauseAndHints(engine::GameObject& ui, engine::GameObject& hud);
// MenuSceneSettings.cpp: the settings window's components on `holder` and its tabs and pages under
// `window`; in a run its racing-line, damage and steering-slider changes also reach the running race.
SettingsMenu& BuildSettingsWindow(engine::GameObject& holder, engine::GameObject& window, bool inRun);
// The menu's window at kMenuSettings, opened by kMenuSettingsButton under `home`.
SettingsMenu& BuildMenuSettings(engine::GameObject& canvas, engine::GameObject& home);
// RunScenes.cpp: a scene's own post-processing volume with the `QualitySettingsController` that picks it.
void BuildQualityVolume(const char* profileName);
// The track editor (EditorScene.cpp); its palette's entry templates are registered with it.
void BuildLevelEditorScene(engine::Scene& scene);
void RegisterEditorUiTemplates();
// MenuSceneSpectrum.cpp: the menu's music show: the analyser (kept across scenes) on the music player's
// source, a row of ten bars ("SpectrumBars/Bar<i>"), a beat light ("BeatLight") and particles
// ("BeatParticles").
void BuildMenuSpectrum();

// MenuSceneCareer.cpp: the level list under the career menu `careerMenu` (after its cup list, whose cup
// buttons it wires), the level popup on the menu canvas, the container on the menu's systems.
struct CareerScreens {
  CareerLevelsContainer& container;
  LocalLevelPopup& popup;
  engine::ScrollRect& levelsScroll;  // the level list's horizontal scroll view ("Scroll")
};
CareerScreens BuildCareerScreens(engine::GameObject& canvas, engine::GameObject& careerMenu,
                                 engine::GameObject& systems);
void RegisterCareerTemplates();

// MenuSceneShop.cpp: the shop section (section 2): page buttons "SectionButtons/Button<k>", pages
// "Page<k>" (child 0 "Packs" with the widgets "Pack_<ID>" and their "Buy" button, child 1 "Notice"), the
// balance labels "Balances/<Currency>/Amount"; `Shop` on the menu's systems.
inline constexpr const char* kShopSection = "MenuCanvas/Sections/Shop";
inline constexpr int kShopPages = 8;
Shop& BuildMenuShop(engine::GameObject& section, engine::GameObject& systems);

// MenuSceneProgress.cpp: the cup list under the career levels menu, the career totals (counted on
// `systems`), quick play in the home section and the reward cell templates.
struct MenuProgress {
  engine::GameObject* cupList = nullptr;
  CareerCompletitionCalculator* calculator = nullptr;  // the menu start-up's `_ccc`
  TotalCareerCompletitionCounter* totals = nullptr;
  QuickCareerPlay* quickPlay = nullptr;  // its `scrollRect` is the career level list's
};
MenuProgress BuildMenuProgress(engine::GameObject& careerLevels, engine::GameObject& home, engine::GameObject& systems);
void RegisterRewardCellTemplates();
// MenuSceneSeasonPass.cpp: the season-pass window on `canvas` (after the garage, whose car preview it
// wires), its button in `home`, the level-row and featured-reward templates.
SeasonPassManager& BuildMenuSeasonPass(engine::GameObject& canvas, engine::GameObject& home,
                                       TotalCareerCompletitionCounter& totals);
void RegisterSeasonPassTemplates();

// MenuSceneFuel.cpp: the fast-race panel on the career's fast-race container `fastRaces`, and the fuel
// window and the two fast-race popups on the menu canvas.
struct MenuFuel {
  DailyTracksContainer* panel = nullptr;
  FuelRechargeWindow* window = nullptr;
  DailyTrackPopup* fastRacePopup = nullptr;
  DailyTrackPopup* fastDriftPopup = nullptr;
};
MenuFuel BuildMenuFuel(engine::GameObject& canvas, engine::GameObject& fastRaces);

// MenuSceneMusic.cpp: the music player object of the start-up scene (`PlayRandomClip`, `PlayersMusic`,
// its source in the mixer's "Music"), and the music widget under `home`.
void BuildMusicPlayer();
MusicPlayerWidget& BuildMusicWidget(engine::GameObject& home);

// MenuSceneQuests.cpp: the quest window (its root, for the start-up's list) and its button under `home`.
engine::GameObject& BuildQuests(engine::GameObject& home);

// What the garage section is built into (GarageSection.cpp).
struct GarageSectionParts {
  engine::GameObject& canvas;    // the menu canvas
  engine::GameObject& section;   // section 4
  engine::GameObject& systems;   // the menu's systems set up at start
  engine::GameObject* sectionBar = nullptr;      // what a preview hides: the section tabs
  engine::GameObject* playContainers = nullptr;  // the career side's play controls
  DailyTrackPopup* fastRacePopup = nullptr;
  DailyTrackPopup* fastDriftPopup = nullptr;
};
CarsGarageLoader& BuildGarageSection(GarageSectionParts parts);

}  // namespace Scenes
