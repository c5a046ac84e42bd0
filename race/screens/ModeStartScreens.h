#pragma once
// The three start screens by launcher, run by the host StartScreen: the press-to-start prompt (career and
// editor runs), the fast-race panel, the shared-track panel.
#include <string>
#include <vector>

#include "race/records/TrackSaveRun.h"
#include "race/screens/StartScreen.h"

class ModeStartScreen {
 public:
  ModeStartScreen(SSParams params, StartScreen& initializer) : _params(std::move(params)), _initializer(&initializer) {}
  virtual ~ModeStartScreen() = default;
  virtual void Open(const SSParams& params) = 0;
  // The same on every screen: the run-started event, the prompt's "End", and the panels hide.
  virtual void Play();

  // The opponents table: the runs best first (highest score first on drift tracks), then the current run
  // with the player's car; one row each under the container.
  void FillOpponents(std::vector<TrackSaveRun> runs);
  // The first image tinted with the type's third colour, and its icon.
  void ShowTrackTypeBadge();

 protected:
  SSParams _params;
  engine::Ptr<StartScreen> _initializer;
};

class DefaultStartScreen : public ModeStartScreen {
 public:
  using ModeStartScreen::ModeStartScreen;
  void Open(const SSParams& params) override;
};

class DailyStartScreen : public ModeStartScreen {
 public:
  using ModeStartScreen::ModeStartScreen;
  void Open(const SSParams& params) override;
};

class ServerStartScreen : public ModeStartScreen {
 public:
  using ModeStartScreen::ModeStartScreen;
  void Open(const SSParams& params) override;
  // "ID:" and the owner's player id in upper-case hexadecimal; nothing when the id is not a decimal integer.
  static std::optional<std::string> OwnerLabel(const std::string& owner);
};
