#pragma once
// The game's analytics events: one static entry per event, plain values in.
#include <optional>
#include <string>

#include "engine/codecs/Json.h"

class AnalyticsSender {
 public:
  enum class AnalyticsButtonType { play_panel = 0, create_track = 1, multiplayer = 2, open_upgrade = 3,
                                   open_customization = 4, checkpoint_btn = 5 };
  static const char* ButtonName(AnalyticsButtonType type);

  // The current run as the run record (race/run/TrackDataBus) holds it, by the names of its values:
  // menuCaller ("Editor", "Carrier"), loaderCaller ("Menu", "Daily", "CustomTracks", "Editor"), trackType
  // ("Race", "Drift", "All") and TrackID (-1: none). Runs of the player's own tracks are not reported.
  struct RunValues {
    std::string menuCaller;
    std::string loaderCaller;
    std::string trackType;
    int TrackID = -1;
  };
  static RunValues CurrentRun();

  static void LoginEvent();
  static void RateApp(int rate);
  static void ButtonPressed(AnalyticsButtonType type);
  static void TutorialFinished(bool success);
  static void CurrencyPackPurchased(const std::string& packID);  // the pack's ID
  static void ItemBought(const std::string& itemType, const std::string& itemId);
  static void TrackStarted();
  static void TrackFailed();
  static void TrackFinished(int gainedMedals);
  static void SendAnalyticsEvent(const std::string& message, const std::optional<engine::Json>& paramData,
                                 bool sendImmediately);

  // The texts of a run's game mode and of gained medals.
  static std::string GameMode(const std::string& loaderCaller);
  static std::string MedalsText(int gainedMedals);
};
