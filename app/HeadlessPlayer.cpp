/*
 * Plays the game through its own buttons and keys, without a person, and writes down what happens
 * as story lines. AfterFrame is the heart: each frame it answers whatever blocks the way (terms,
 * dialogs, hints), then hands the frame either to playRun on a track or to the chain of menu
 * tasks. Progress is kept in flags and small step counters, so a method does one piece of work,
 * returns, and picks up there on a later frame. Finished runs go into runs_, which the results
 * steps then complete. Every wait has a patience limit that ends in gaveUp_.
 */
#include "app/HeadlessPlayer.h"

#include <algorithm>
#include <cctype>

#include "app/HeadlessCareerPlayer.h"
#include "app/HeadlessDriver.h"
#include "app/HeadlessEconomyPlayer.h"
#include "core/config/CarConfig.h"

#include <cstdio>
#include "vehicle/run/Nitro.h"
#include "vehicle/run/BoosterAdPopup.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/effects/CarDamage.h"
#include "vehicle/effects/CarCollision.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/platform/PlatformGlobals.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/services/RateApp.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/GhostWire.h"
#include "engine/device/Device.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "garage/CustomizationIcon.h"
#include "garage/GarageCustomization.h"
#include "progression/Tutorial.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/TrackTimer.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishRewardItem.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/PauseMenu.h"
#include "race/run/TrackTimer.h"
#include "progression/audio/LowpassController.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
// Null when no engine is current or no scene is active; AfterFrame turns that into an empty scene
// name, which matches none of the scenes it asks for.
engine::Scene* activeScene() {
  engine::Engine* e = engine::Engine::tryCurrent();
  return e ? e->scenes().activeScene() : nullptr;
}
}  // namespace

HeadlessPlayer::HeadlessPlayer(std::string nickname, bool garageTour)
    : nickname_(std::move(nickname)), garageTour_(garageTour) {
  // What the screen would tell a person: the player's id and which profile the game took.
  logReceiver_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel) {
    // The rfind from position 0 is a starts-with test. "Your player id: 42" passes it, and the
    // text after the prefix, "42", goes into the story. The two other messages have to match as a
    // whole.
    static const std::string kId = "Your player id: ";
    if (m.rfind(kId, 0) == 0) note("logged in as player " + m.substr(kId.size()));
    if (m == "Need to send prefs to the server: True") note("the server had no profile yet: sent this device's");
    if (m == "Need to send prefs to the server: False") note("took the profile the server keeps");
  });
}

// The receiver captured this, so it must be gone before the object is: a later log message would
// otherwise call into freed memory.
HeadlessPlayer::~HeadlessPlayer() { engine::Log::removeReceiver(logReceiver_); }

// Turns the plain start-up check into a full play-through. From here on, reaching the menu or the
// tutorial no longer ends the job; the career player decides which levels are run. A launch link
// is remembered as pending and holds the career back until its run has been seen.
void HeadlessPlayer::PlayMainRoad(std::vector<int> careerTracks) {
  mainRoad_ = true;
  career_ = std::make_unique<HeadlessCareerPlayer>(std::move(careerTracks), [this](std::string line) { note(std::move(line)); });
  linkPending_ = !engine::Device::launchLink().empty();
}

void HeadlessPlayer::PlayEconomy() {
  economy_ = std::make_unique<HeadlessEconomyPlayer>([this](std::string line) { note(std::move(line)); }, runs_);
}

void HeadlessPlayer::note(std::string line) { story_.push_back(std::move(line)); }

// One step of the whole player, to be called after each frame. The order matters: music and reset
// detection come first, then whatever may cover the screen, then the limits, and last the run or
// the menu. The early returns keep two of these from acting in the same frame where they would get
// in each other's way.
void HeadlessPlayer::AfterFrame() {
  if (gaveUp_) return;
  music_.AfterFrame();
  engine::Scene* scene = activeScene();
  const std::string sceneName = scene ? scene->name() : std::string();
  // The first scene is where the game starts anyway, so it means a reset only after another scene
  // has been active. Clearing leftFirstScene_ makes one reset count once, however many frames the
  // first scene lasts.
  if (sceneName == Scenes::kFirstScene && leftFirstScene_) {
    ++resets_;
    leftFirstScene_ = false;
    // The start-up has to be passed again, so its results are taken back and its patience begins
    // anew. The runs and the story so far are kept.
    reachedMenu_ = startedTutorial_ = done_ = false;
    startedAt_ = engine::Time::unscaledTime();
    note("the session was reset: the game starts again");
  } else if (!sceneName.empty() && sceneName != Scenes::kFirstScene) {
    leftFirstScene_ = true;
  }

  if (engine::ui::findObject(Scenes::kTermsAccept) && engine::ui::click(Scenes::kTermsAccept)) note("accepted the terms");
  // PlatformGlobals::SN may not exist yet in the first frames, and is asked again each frame until
  // it reports itself initialized; the flag then keeps the line from repeating.
  if (!notedLoginId_ && PlatformGlobals::SN && PlatformGlobals::SN->initialized()) {
    notedLoginId_ = true;
    note("the device has its login id");
  }
  // Dialogs and hints are answered before done_ is looked at, so they are still pressed away after
  // the work has ended. Either may also set gaveUp_, which is why it is tested again below.
  answerDialog();
  answerHint();
  if (gaveUp_ || done_) return;
  const bool startupEnded = reachedMenu_ || startedTutorial_;
  // On the main road this limit covers the start-up alone, since the runs and the menu have limits
  // of their own. Otherwise it covers everything up to done_, the garage tour included.
  if ((!mainRoad_ || !startupEnded) && engine::Time::unscaledTime() - startedAt_ > kPatience) {
    note("gave up: the start-up did not end");
    gaveUp_ = done_ = true;
    return;
  }

  if (!startedTutorial_ && Tutorial::Instance && Tutorial::Instance->TutorialActive) {
    startedTutorial_ = true;
    const TrackData& run = TrackDataBus::Instance().Data;
    note("the tutorial begins: " + run.TrackName + " in the cup " + run.TrackListName);
    // Without the main road the job ends here, as the start-up has led somewhere. With it, playRun
    // drives the tutorial track from the next frame on.
    done_ = !mainRoad_;
    return;
  }
  // True means a track scene has the frame, and the menu steps below must not run.
  if (mainRoad_ && playRun(sceneName)) return;
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (sceneName == Scenes::kMenuScene && screen && !screen->IsLoadingScreenActive()) {
    // menuSince_ is -1 outside the menu, so this block runs once per visit. The line has to be
    // chosen before reachedMenu_ is set, or the first visit would already be told as a return.
    if (menuSince_ < 0) {
      menuSince_ = engine::Time::unscaledTime();
      note(reachedMenu_ ? "back in the main menu" : "reached the main menu");
      reachedMenu_ = true;
    }
    if (RateApp::Instance && RateApp::Instance->IsShown() && engine::ui::click(Scenes::kRatePopupNo))
      note("declined to rate the game");
    // Counted from the start of this visit to the menu, so a career of many levels is not cut
    // short by the total time it takes.
    if (mainRoad_ && engine::Time::unscaledTime() - menuSince_ > kPatience) {
      note("gave up: the menu launched no career level");
      gaveUp_ = done_ = true;
      return;
    }
    // The tasks run in this order because && stops at the first that is not finished: the garage
    // waits for the nickname, the music for the garage, the career for the music. Those already
    // finished are asked again each frame and have to go on answering true.
    done_ = answerNickname() && (!garageTour_ || tourGarage()) && music_.SwitchToOwnMusic() &&
            (!mainRoad_ || launchCareer());
  } else {
    menuSince_ = -1;
  }
}

// Resets what belongs to a single run. What is left out on purpose of the run keeps its value for
// the whole session: pause_, sharedDuel_ and rewound_ are not touched, so the pause, the shared
// duel and the planned rewind are each done once and not on every track.
void HeadlessPlayer::forgetRun() {
  runStartedAt_ = -1;
  runNoted_ = leftResults_ = wentLive_ = savedNoted_ = nitroFired_ = nitroRan_ = false;
  openedCards_ = doubledCards_ = notedDouble_ = tookNextTrack_ = notedStart_ = false;
  countdown_.clear();
  countdownFrom_.reset();
  resultsSince_ = -1;
  stillSince_ = -1;
  nitroAt_ = -1;
  topGear_ = 0;
  topSpeed_ = 0;
  ghosts_.clear();
  standings_.clear();
  splitsSeen_ = 0;
}

// Plays one frame of a track scene and returns true as long as one is active, false elsewhere. A
// run goes through these stages: play button, countdown, driving, results, leaving. Each is
// recognised from the game's state and the run's flags, and the frame ends at the first that
// applies.
bool HeadlessPlayer::playRun(const std::string& sceneName) {
  if (sceneName != Scenes::kTrackDayScene && sceneName != Scenes::kTrackNightScene) {
    // Away from a track the driver is stopped, so that it does not go on steering into the menu,
    // and the run's state is cleared for the next one.
    if (driver_) driver_->Stop();
    runStartedAt_ = -1;
    forgetRun();
    return false;
  }
  // The driver steers through a keyboard device, so one is added when the machine has none. It is
  // made on the first track and kept for all later runs.
  if (!driver_) {
    auto& input = engine::InputSystem::current();
    engine::Keyboard* keyboard = input.device<engine::Keyboard>();
    if (!keyboard) keyboard = &input.addDevice<engine::Keyboard>();
    driver_ = std::make_unique<HeadlessDriver>(*keyboard);
  }
  // Left for the next track from the results: the next run begins once this run's screen is gone.
  if (tookNextTrack_) {
    if (leftScreen_) return true;
    forgetRun();
  }
  // A negative start marks a run not yet begun. The two clocks differ: runStartedAt_ is in game
  // time and gives the length of the run, which a pause does not add to, while the patience runs
  // in unscaled time.
  if (runStartedAt_ < 0) {
    runStartedAt_ = engine::Time::time();
    runPatienceFrom_ = engine::Time::unscaledTime();  // a paused game counts too
    const TrackData& run = TrackDataBus::Instance().Data;
    // The pending link is settled by the first run loaded as a custom track. That releases
    // launchCareer, which waits for it.
    if (linkPending_ && run.TrackLoaderCaller == TrackLoaderCaller::CustomTracks) {
      linkPending_ = false;
      note("the link opened " + run.TrackName +
           (run.DuelPlayerID.empty() ? std::string() : " for a duel against player " + run.DuelPlayerID));
    }
  }
  if (engine::Time::unscaledTime() - runPatienceFrom_ > kRunPatience) {
    note("gave up: the run on " + TrackDataBus::Instance().Data.TrackName + " did not finish");
    driver_->Stop();
    gaveUp_ = done_ = true;
    return true;
  }
  for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
    if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy()) {
      // The line is written once, but the click is repeated on each frame the button is visible,
      // in case an earlier one did not take. notedStart_ also opens watchCountdown, which ignores
      // the label until play was pressed.
      if (!notedStart_) {
        notedStart_ = true;
        note("the start screen of " + TrackDataBus::Instance().Data.TrackName + ": " +
             (play == Scenes::kStartRaceButton ? "the press-to-start prompt" : "the start panel") + ", play pressed");
      }
      engine::ui::click(play);
    }
  watchCountdown();

  CarStartTimer* timer = CarStartTimer::Instance.get();
  // The running timer marks "GO". The label is read once more before wentLive_ is set, because
  // watchCountdown does nothing afterwards and the last step would be lost.
  if (timer && timer->TimeWorking() && !wentLive_) {
    watchCountdown();
    wentLive_ = true;
    std::string steps;
    for (const std::string& step : countdown_) steps += (steps.empty() ? "" : ", ") + step;
    note("the countdown on " + TrackDataBus::Instance().Data.TrackName + ": " + (steps.empty() ? std::string("none seen") : steps));
    noteGhosts();
    noteBoosters();
  }
  // Standings are gathered only while the run is on, so the result below gets what was last known
  // before the finish.
  if (wentLive_ && !FinishScreen::TrackFinished) noteStandings();
  // A run ends only after its "GO": a flag left from before is no finish of this run.
  if (FinishScreen::TrackFinished && wentLive_) {
    driver_->Stop();
    FinishScreen* screen = FinishScreen::Instance.get();
    // The finish flag can be up while the screen does not exist yet; the result is then taken on a
    // later frame. runNoted_ keeps the run from being added to runs_ twice.
    if (!runNoted_ && screen) {
      runNoted_ = true;
      const TrackData& run = TrackDataBus::Instance().Data;
      RunResult result;
      result.track = run.TrackName;
      result.drift = run.CustomData.TrackType != TrackType::Race;
      result.result = screen->CurResults();
      result.took = engine::Time::time() - runStartedAt_;
      result.duelPlayer = run.DuelPlayerID;
      result.ghosts = ghosts_;
      result.nitro = nitroRan_;
      for (auto* cp : engine::findObjectsOfType<CheckpointTimer>(true))
        if (cp->IsStoped()) result.splits.push_back(cp->GetCrossedTime());
      // The checkpoints are found in no order that can be relied on, so the splits are put in
      // order of time: 31.2, 12.5 and 47.0 become 12.5, 31.2 and 47.0. Checkpoints that were never
      // crossed have no stopped timer and were left out above.
      std::sort(result.splits.begin(), result.splits.end());
      std::string line;
      // CurResults holds points for a drift run and seconds for a race, so the two are worded
      // differently. The cast cuts the points to a whole number: 1520.7 reads as 1520.
      if (result.drift) {
        line = "the drift run on " + result.track + " ended with " + std::to_string(static_cast<long>(result.result)) + " points";
      } else {
        line = "finished " + result.track + " in " + engine::text::timeText(result.result);
        for (std::size_t i = 0; i < result.splits.size(); ++i)
          line += (i == 0 ? "; splits " : ", ") + engine::text::timeText(result.splits[i]);
        result.standings = standings_;
        for (std::size_t i = 0; i < result.standings.size(); ++i)
          line += (i == 0 ? "; standings " : ", ") + result.standings[i];
      }
      note(line);
      noteCar();
      // The result has to be in runs_ before the steps below, because they complete it there:
      // openRewards counts its medals, noteSave sets newBest and the share adds the duel link.
      runs_.push_back(std::move(result));
    }
    if (FinishScreen::ShowingScreen) openRewards();
    // Once per run, and only after the result was added; without runNoted_, runs_.back() could be
    // the run before this one, or there might be none.
    if (FinishScreen::ShowingScreen && !savedNoted_ && runNoted_) {
      savedNoted_ = true;
      noteSave(runs_.back());
      // The first new best of a career race is shared as a duel, as a player would challenge a friend.
      RunResult& last = runs_.back();
      const TrackData& run = TrackDataBus::Instance().Data;
      // The click stands last in the condition, so the duel button is pressed only if all the rest
      // holds. A drift run, a daily run or a run that is no new best leaves the share for a later
      // one.
      if (!sharedDuel_ && last.newBest && !last.drift && run.TrackMenuCaller == MenuCaller::Carrier &&
          run.TrackLoaderCaller == TrackLoaderCaller::Menu && engine::ui::click(Scenes::kFinishDuelButton)) {
        sharedDuel_ = true;
        const auto& shared = engine::ShareSheet::shared();
        const std::string body = shared.empty() ? std::string() : shared.back().body;
        const std::size_t cut = body.rfind('\n');  // the link ends the message
        // A body of "Beat my time", a line break and LINK gives "LINK". Without a line break the
        // whole body is taken, and when nothing was shared the link stays empty.
        last.duelLink = cut == std::string::npos ? body : body.substr(cut + 1);
        note("shared a duel on " + last.track + ": " + last.duelLink);
      }
    }
    // Comes after the rewards and the save were told, since leaving may take the finish screen
    // away.
    if (FinishScreen::ShowingScreen && !leftResults_) leaveResults();
    return true;
  }

  PlayerSetup* setup = PlayerSetup::Instance.get();
  Tarvik::OndrimaVehicleController* car = setup ? setup->GetSVC() : nullptr;
  if (!timer || !timer->TimeWorking() || !car) {
    // Before "GO", or counting down again after a restart: hands off, and the road is read anew.
    driver_->Stop();
    return true;
  }
  // The rewind is asked before the driver. Stopping makes Driving() false, so the Begin below
  // reads the road again from where the car stands, once rewind lets the frame through.
  if (rewind(*car)) {
    driver_->Stop();  // the car leaves from the checkpoint: the road is read anew there
    return true;
  }
  // Begin is called at the first frame after "GO" and again after each stop. It fails when it
  // finds no road at the car's position, and without a road there is nothing to drive, so the
  // whole play ends.
  if (!driver_->Driving() && !driver_->Begin(car->transform().position(), TrackDataBus::Instance().Data.CustomData.TrackType)) {
    note("gave up: no road under the car on " + TrackDataBus::Instance().Data.TrackName);
    gaveUp_ = done_ = true;
    return true;
  }
  driver_->Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
  driveCar(*car);
  pauseOnce();
  return true;
}

// Pauses a career race once and checks that the game stands still. pause_ is 0 before the pause, 1
// while paused and 2 when done. It is reached each frame of driving, also while the pause menu is
// open, which is how it gets to press continue.
void HeadlessPlayer::pauseOnce() {
  if (pause_ == 2) return;
  const TrackData& run = TrackDataBus::Instance().Data;
  TrackTimer* clock = TrackTimer::Instance.get();
  Tutorial* tutorial = Tutorial::Instance.get();
  const bool careerRace = run.TrackMenuCaller == MenuCaller::Carrier && run.TrackLoaderCaller == TrackLoaderCaller::Menu &&
                          run.CustomData.TrackType == TrackType::Race && !(tutorial && tutorial->TutorialActive);
  if (!careerRace || !clock) return;
  if (pause_ == 0) {
    // The conditions are tested left to right: no click before 5 s on the clock, and no step
    // forward unless the click really paused the game. A failed attempt is repeated on the next
    // frame.
    if (clock->GetTimerValue() < 5 || !engine::ui::click(Scenes::kPauseButton) || !PauseMenu::IsPaused) return;
    pause_ = 1;
    pausedAt_ = engine::Time::unscaledTime();
    // Kept to be told beside a second reading one second later; equal times show that the track
    // clock stood still.
    pausedClock_ = clock->GetTimerValue();
    return;
  }
  // A second of the paused screen: the mix has faded by then.
  if (engine::Time::unscaledTime() - pausedAt_ < 1) return;
  note("paused " + run.TrackName + " at " + engine::text::timeText(pausedClock_) + ": a second later the clock still read " +
       engine::text::timeText(clock->GetTimerValue()) + ", time scale " + (engine::Time::timeScale() == 0 ? "0" : "not 0") +
       ", the mix muffled to " + std::to_string(static_cast<int>(LowpassController::Instance().GetCuttoff())) + " Hz");
  if (engine::ui::click(Scenes::kPauseContinue) && !PauseMenu::IsPaused) note("continued " + run.TrackName + " from the pause menu");
  // Set even if the continue button did not take, so the pause is tried once and the story does
  // not repeat itself.
  pause_ = 2;
}

// Tells the stock at "GO", before any booster is used, so the lines about nitro and rewinds left
// can be compared with it.
void HeadlessPlayer::noteBoosters() {
  const int nitro = PlayerInventory::GetBoosterAmount(BoosterType::Nitro);
  const int rewinds = PlayerInventory::GetBoosterAmount(BoosterType::Rewind);
  PlayerSetup* setup = PlayerSetup::Instance.get();
  BoosterAdPopup* offer = setup ? setup->_adPopup.get() : nullptr;
  std::string line = "boosters at the start of " + TrackDataBus::Instance().Data.TrackName + ": " + std::to_string(nitro) +
                     " nitro, " + std::to_string(rewinds) + " rewinds; ";
  if (offer && offer->gameObject().activeSelf()) line += "the booster offer is open, +" + std::to_string(offer->BoosterAmount()) + " each for an ad";
  else line += "no booster offer (it opens below 5 of either)";
  note(line);
}

// Adds to the driver what it does not do itself: it keeps the top gear and speed for noteCar, and
// fires the nitro once per run. The top values are taken before the nitro conditions, so they are
// kept on tutorial and drift runs too.
void HeadlessPlayer::driveCar(Tarvik::OndrimaVehicleController& car) {
  if (Tarvik::GearSystem* gears = car.GearSystem) {
    topGear_ = std::max(topGear_, gears->currentGear);
    topSpeed_ = std::max(topSpeed_, gears->carSpeed);
  }
  // Nitro from its HUD button, once, on a straight of a career race: grounded, steering straight, at speed.
  const TrackData& run = TrackDataBus::Instance().Data;
  const bool careerRace = run.TrackMenuCaller == MenuCaller::Carrier && run.TrackLoaderCaller == TrackLoaderCaller::Menu &&
                          run.CustomData.TrackType == TrackType::Race;
  Tutorial* tutorial = Tutorial::Instance.get();
  const TrackRoute* route = driver_ ? driver_->Route() : nullptr;
  // All of this must hold in the same frame. The route is null until the driver has read a road,
  // and the search below needs it.
  if (!careerRace || (tutorial && tutorial->TutorialActive) || nitroFired_ || !route || !car.GroundedProperty() ||
      std::fabs(car.steerInput) > 0.05f || car.localVehicleVelocity.z < 15)
    return;
  // At the start of the road's longest straight: the driver cannot brake against a running nitro.
  if (nitroAt_ < 0) {
    float best = 0, runFrom = 0;
    nitroAt_ = 0;
    for (float x = 0; x <= route->length(); x += TrackRoute::kStep) {
      const TrackRoute::Sample here = route->At(x);
      // A sample is straight if it hardly bends and its slope hardly changes up to the next
      // sample, so crests and dips end a straight as bends do.
      const bool straight = std::fabs(here.curvature) < 0.004f &&
                            std::fabs(route->At(x + TrackRoute::kStep).forward.y - here.forward.y) < 0.01f;
      if (!straight) {
        // The next straight can begin one step after a bend. With samples at 0, 1, 2 and so on, a
        // bend at 3 sets runFrom to 4; straight samples up to 9 then give a length of 5 from 4. Of
        // two equally long ones the first wins, because the test is for greater.
        runFrom = x + TrackRoute::kStep;
      } else if (x - runFrom > best) {
        best = x - runFrom;
        nitroAt_ = runFrom;
      }
    }
  }
  // Progress may run over several laps, so it is brought back to one: 2350 on a route of 1000 is
  // 350 along. The nitro is then fired within 20 of the straight's start or left for the next time
  // round.
  const float along = std::fmod(driver_->Progress(), route->length());
  if (along < nitroAt_ || along > nitroAt_ + 20) return;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  Nitro* nitro = setup ? setup->Nitro.get() : nullptr;
  if (!nitro || !engine::ui::click(Scenes::kNitroButton)) return;
  // Set by the press and not by its effect: a press that ran no nitro is told below and not tried
  // again in this run. A click that did not take leaves it unset.
  nitroFired_ = true;
  nitroRan_ = nitro->UsingNitro();
  if (nitroRan_)
    note("fired nitro from its button on a straight at " + std::to_string(static_cast<int>(car.GearSystem ? car.GearSystem->carSpeed : 0)) +
         " km/h; " + std::to_string(PlayerInventory::GetBoosterAmount(BoosterType::Nitro)) + " nitro left");
  else
    note("pressed the nitro button: no nitro ran");
}

// Handles the restart button: the tap of its key, the wait for its effect, a car that is stuck,
// and one planned rewind. Returns true while the car is being put back, and the caller then keeps
// the driver off. During the tap itself it returns false and the driving goes on.
bool HeadlessPlayer::rewind(Tarvik::OndrimaVehicleController& car) {
  CheckpointRestarter* rewinder = CheckpointRestarter::Instance.get();
  PlayerSetup* setup = PlayerSetup::Instance.get();
  ResetVehicle* resetter = setup ? setup->GetResetter() : nullptr;
  if (!rewinder || !resetter) return false;
  const TrackData& run = TrackDataBus::Instance().Data;
  // A tap of the restart key ("r", which holds the HUD's restart button): down for a frame, then up; the
  // button rewinds once it sees the release.
  engine::Keyboard* keys = engine::InputSystem::current().device<engine::Keyboard>();
  // rewindTap_ is 0 when idle, 1 with the key down and 2 after its release. The release is made on
  // the next frame and not at once, so the game sees the key held for a whole frame.
  if (rewindTap_ == 1) {
    if (keys) keys->setKey(kRestartKey, false);
    rewindTap_ = 2;
    rewindWait_ = 0;
    return false;
  }
  if (rewindTap_ == 2) {
    if (rewinder->IsRewinding()) {
      rewindTap_ = 0;
      rewindNoted_ = false;
      note("rewound on " + run.TrackName + " from " + engine::text::timeText(rewindFrom_) + " to the checkpoint at " +
           engine::text::timeText(rewinder->LastCrossedTime));
      return true;
    }
    // The rewind may start some frames after the release. Ten frames without one are accepted, the
    // eleventh ends the tap, and the player can try again later.
    if (++rewindWait_ > 10) {
      rewindTap_ = 0;
      note("tapped the restart button on " + run.TrackName + ": no rewind ran");
    }
    return false;
  }
  if (resetter->IsResettingFromCheckpoint) return true;
  // rewindNoted_ was cleared when the rewind began, so this is told once, on the first frame the
  // car is free again.
  if (!rewindNoted_ && !rewinder->IsRewinding()) {
    rewindNoted_ = true;
    note("off again from the checkpoint at " + std::to_string(static_cast<int>(car.GearSystem ? car.GearSystem->carSpeed : 0)) +
         " km/h; " + std::to_string(PlayerInventory::GetBoosterAmount(BoosterType::Rewind)) + " rewinds left");
  }
  const bool careerRace = run.TrackMenuCaller == MenuCaller::Carrier && run.TrackLoaderCaller == TrackLoaderCaller::Menu &&
                          run.CustomData.TrackType == TrackType::Race;
  Tutorial* tutorial = Tutorial::Instance.get();
  TrackTimer* clock = TrackTimer::Instance.get();
  // A car standing still past a checkpoint (a bad landing off the road against a wall, say) does what a
  // person does: rewinds to that checkpoint. The driver has no reverse gear to get out by itself.
  const float speed = car.GearSystem ? car.GearSystem->carSpeed : 0;
  // The time standing still is counted without a break: one frame at kStuckSpeed or above starts
  // it over. A rewind clears it too, because the car is held then.
  if (speed >= kStuckSpeed || rewinder->IsRewinding())
    stillSince_ = -1;
  else if (stillSince_ < 0)
    stillSince_ = engine::Time::time();
  // Being stuck counts only with a checkpoint behind the car, as there is nowhere to go back to
  // before the first.
  const bool stuck = stillSince_ >= 0 && engine::Time::time() - stillSince_ > kStuckTime && clock && rewinder->LastCpnt();
  // Not on the run shared as a duel (its ghost is the duel's); after the nitro (the road is read anew from
  // the checkpoint, so the nitro's straight would be measured from there), 3 s past a checkpoint.
  if (!stuck && (rewound_ || !careerRace || !sharedDuel_ || !nitroFired_ || (tutorial && tutorial->TutorialActive) || !clock ||
                 !rewinder->LastCpnt() || clock->GetTimerValue() < rewinder->LastCrossedTime + 3))
    return false;
  if (stuck) {
    // Starts the count over, so a rewind that does not run is tried again only after another
    // kStuckTime of standing.
    stillSince_ = -1;
    note("stuck on " + run.TrackName + " at " + std::to_string(static_cast<int>(speed)) + " km/h for " +
         std::to_string(static_cast<int>(kStuckTime)) + " s, off the road: the restart button");
  } else {
    rewound_ = true;
  }
  engine::GameObject* button = engine::ui::findObject(Scenes::kRestartButton);
  if (!button || !button->activeInHierarchy() || !keys) {
    note("no restart button on the HUD of " + run.TrackName);
    return false;
  }
  keys->setKey(kRestartKey, true);
  // Both ways to this point have tested clock: stuck requires it, and the condition above returns
  // without it. The time is taken now because the rewind may set the clock back.
  rewindFrom_ = clock->GetTimerValue();
  rewindTap_ = 1;
  return false;
}

// Sums up the run for the story from the top values driveCar kept and the car's collision and
// damage counts. A car without these parts reads as zero hits, scrapes, dents and damage.
void HeadlessPlayer::noteCar() {
  CarCollision* collision = CarCollision::Instance.get();
  CarDamage* damage = collision ? collision->GetCarDamage() : nullptr;
  char damageText[32];
  // Formatted by hand to get three decimals, as in 0.125; std::to_string would print six.
  std::snprintf(damageText, sizeof damageText, "%.3f", damage ? damage->Damage : 0.0f);
  note("the car on " + TrackDataBus::Instance().Data.TrackName + ": top gear " + std::to_string(topGear_) + " at " +
       std::to_string(static_cast<int>(topSpeed_)) + " km/h, nitro " + (nitroFired_ ? "used once" : "not used") + ", " +
       std::to_string(collision ? collision->Hits() : 0) + " hits, " + std::to_string(collision ? collision->Scrapes() : 0) +
       " scrapes, " + std::to_string(damage ? damage->Dents() : 0) + " dents, Damage " + damageText);
}

// Called once at "GO", when the ghosts are in place. Fills ghosts_, which the run's result copies
// at the finish.
void HeadlessPlayer::noteGhosts() {
  const TrackData& run = TrackDataBus::Instance().Data;
  ShadowsSpawner* spawner = ShadowsSpawner::Instance.get();
  const std::size_t spawned = spawner ? spawner->_spawnedShadows.size() : 0;
  // Only fast races and shared or linked tracks race other players' runs.
  const bool players = run.TrackLoaderCaller == TrackLoaderCaller::Daily || run.TrackLoaderCaller == TrackLoaderCaller::CustomTracks;
  ghosts_.clear();
  // Names are taken in the order they were loaded, up to the number of ghosts spawned: of five
  // loaded players with three ghosts, the first three. So ghosts_[i] and LoadedPlayers[i] are the
  // same player, which the loop below relies on.
  if (players && SaveLoadSystem::LoadedPlayers)
    for (const TrackSaveRun& player : *SaveLoadSystem::LoadedPlayers)
      if (ghosts_.size() < spawned) ghosts_.push_back(player.Name);
  if (ghosts_.empty()) {
    if (!run.DuelPlayerID.empty()) note("the duel has no ghost of player " + run.DuelPlayerID + " to race");
    return;
  }
  std::string line = "racing the ghost";
  for (std::size_t i = 0; i < ghosts_.size(); ++i) {
    const TrackSaveRun& player = (*SaveLoadSystem::LoadedPlayers)[i];
    line += (i == 0 ? " of " : ", ") + player.Name + " (" +
            (run.CustomData.TrackType == TrackType::Race ? engine::text::timeText(player.Record)
                                                         : std::to_string(static_cast<long>(player.Record)) + " points");
    // The nitro the ghost replays, by its frames.
    if (const auto cut = player.ShadowData.find('_'); cut != std::string::npos)
      if (auto uses = engine::GhostWire::parseNitroList(std::string_view(player.ShadowData).substr(cut + 1)); uses && !uses->empty()) {
        // Each use is a pair of frames: (120, 180) and (400, 460) read as "nitro on frames
        // 120-180, 400-460". Data without an underscore, or without uses after it, adds nothing.
        line += "; nitro on frames";
        for (std::size_t u = 0; u < uses->size(); ++u)
          line += (u == 0 ? " " : ", ") + std::to_string((*uses)[u].first) + "-" + std::to_string((*uses)[u].second);
      }
    line += ")";
  }
  note(line + " from the server");
}

// Sets newBest on the stored result, which the duel share reads right afterwards, and tells what
// becomes of the run. A daily run is not said to be saved in a file, and only a career run is said
// to be sent.
void HeadlessPlayer::noteSave(RunResult& result) {
  const TrackData& run = TrackDataBus::Instance().Data;
  result.newBest = SaveLoadSystem::CurrentRun.EntryRole == EntryRole::Record;
  const bool race = run.CustomData.TrackType == TrackType::Race;
  if (!result.newBest) {
    const float best = SaveLoadSystem::SavedRun ? SaveLoadSystem::SavedRun->Record : 0.0f;
    note("not better than the best on " + result.track + " (" +
         (race ? engine::text::timeText(best) : std::to_string(static_cast<long>(best)) + " points") + ")");
    return;
  }
  std::string line = "a new best on " + result.track;
  if (run.TrackLoaderCaller != TrackLoaderCaller::Daily) line += ": saved in its record file";
  if (run.TrackMenuCaller == MenuCaller::Carrier) line += race ? ", sent with its ghost to the server" : ", sent to the server";
  note(line);
}

// Runs the career's menu step and, when the career is over, the economy's. Only called on the main
// road, where career_ was made. True ends the whole play.
bool HeadlessPlayer::launchCareer() {
  // A link opens its own run from the menu: the career waits for it.
  if (linkPending_) return false;
  const bool over = career_->InMenu();
  if (career_->GaveUp()) gaveUp_ = true;
  // The economy player gets its turn only after the career is over and has not given up. Without
  // one, the career's answer is the final one.
  if (!over || gaveUp_ || !economy_) return over;
  return economy_->InMenu();
}

// Presses the button of the message panel when it is open. The limit is for a dialog that returns
// after each press, which would otherwise go on for ever.
void HeadlessPlayer::answerDialog() {
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel || !panel->_canvas || !panel->_canvas->enabled()) return;
  const std::string message = panel->_messageText ? panel->_messageText->text : std::string();
  // Another dialog than the one pressed last is the game going on: only one that keeps coming back counts.
  if (message != lastDialog_) {
    lastDialog_ = message;
    dialogPresses_ = 0;
  }
  // The count goes on when the panel closes and the same text comes back, since only a different
  // text resets it. Clicks that did not take are not counted.
  if (dialogPresses_ >= kMaxDialogPresses) {
    note("gave up at the dialog \"" + message + "\"");
    gaveUp_ = done_ = true;
    return;
  }
  // Read before the press, because the press can close the panel or give it another text.
  const std::string caption = panel->_buttonText ? panel->_buttonText->text : std::string();
  if (engine::ui::click(Scenes::kInfoPanelButton)) {
    ++dialogPresses_;
    note("pressed \"" + caption + "\" on the dialog \"" + message + "\"");
  }
}

void HeadlessPlayer::answerHint() {
  // The hint's description says which of the highlighted buttons it asks for.
  const struct {
    const char* description;
    const char* button;
    const char* booster;
  } hints[] = {{Scenes::kTutorialNitroDesc, Scenes::kTutorialNitroContinue, "nitro"},
               {Scenes::kTutorialRewindDesc, Scenes::kTutorialRewindContinue, "rewind"}};
  for (const auto& hint : hints) {
    engine::GameObject* description = engine::ui::findObject(hint.description);
    if (!description || !description->activeInHierarchy()) continue;
    // Also read before the press, which may set the game going again; the line should tell how the
    // hint found it.
    const bool frozen = engine::Time::timeScale() == 0;
    if (engine::ui::click(hint.button))
      note(std::string("the tutorial ") + (frozen ? "stopped the game" : "showed a hint") + " at its " + hint.booster +
           " hint: pressed the " + hint.booster + " button");
    return;
  }
}

// True when no nickname popup is in the way. Otherwise the name is typed on one frame and the
// popup closed on a later one, with false in between to hold back the rest of the menu tasks.
bool HeadlessPlayer::answerNickname() {
  if (!engine::ui::findObject(Scenes::kNicknamePopup)) return true;
  if (!typedNickname_) {
    typedNickname_ = engine::ui::typeText(Scenes::kNicknameField, nickname_);
    return false;
  }
  // The popup's button takes the pointer from the frame after the field holds a name.
  if (engine::ui::click(Scenes::kNicknameClose)) {
    note("typed the nickname \"" + nickname_ + "\"");
    return true;
  }
  return false;
}

// --- the garage tour -----------------------------------------------------------------------------

namespace {

// The steps of the garage tour in the order they are taken. The names in tourGarage's steps array
// are picked by these values, so a step added here needs its name at the same position there.
enum Tour { kEnter, kRefused, kFund, kBuy, kOpenUpgrades, kImprove, kBackFromUpgrades, kApply, kCustomize, kDecal, kLook, kCloseCustomization, kLeave };

const char* currencyName(Currency c) { return c == Currency::Gold ? "Gold" : c == Currency::Bucks ? "Bucks" : "Nuts"; }

bool inGarage() { return engine::ui::findObject(Scenes::kGaragePage) != nullptr; }

std::string iconOf(const Car& car) { return std::string(Scenes::kGarageGrid) + "/" + car.Name; }

// The first listed car the player neither owns nor can pay now, but could after the grants (5000
// Bucks or Nuts) with some left for an upgrade.
int carToBuy(const CarsContainer& cars, const PlayerWallet& wallet) {
  for (const Car& car : cars.Cars) {
    if (car.Hidden || car.Price <= 0 || PlayerInventory::IsCarBought(car.ID)) continue;
    // Cars for Gold are passed over because the funding step gives Bucks and Nuts.
    if (car.Currency == Currency::Gold) continue;
    const int held = car.Currency == Currency::Bucks ? wallet.GetBucks() : wallet.GetNuts();
    // With 1000 held, a car for 4500 qualifies: too dear now, and after the 5000 there are 1500
    // left. One for 5000 does not. More than 1000 always remains for the upgrade. The returned ID
    // is used as an index into Cars, so the two have to agree.
    if (car.Price > held && car.Price < held + 4000) return car.ID;
  }
  return -1;
}

}  // namespace

// Changes the step and clears its frame count together, so each step has the full patience to
// itself.
void HeadlessPlayer::tourStep(int next) {
  tour_ = next;
  tourFrames_ = 0;
}

// Sets tourDone_ too, so that tourGarage returns at once if it is asked again.
void HeadlessPlayer::giveUpTour(const std::string& why) {
  note("gave up in the garage: " + why);
  gaveUp_ = tourDone_ = true;
}

// One frame of the tour: try a car that is too dear, fund the wallet, buy, upgrade, apply and
// dress the car, then leave. A step moves on only when the game shows the effect of the click, and
// is otherwise repeated on the next frame. Returns true when the tour is over.
bool HeadlessPlayer::tourGarage() {
  if (tourDone_) return true;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  CarsContainer* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!garage || !wallet || !cars) {
    giveUpTour("the menu has no garage");
    return true;
  }
  if (++tourFrames_ > kTourPatience) {
    static const char* steps[] = {"entering", "buying a car too dear", "funding the wallet", "buying", "opening the upgrades",
                                  "upgrading", "leaving the upgrades", "applying", "opening the customization",
                                  "buying a decal", "dressing the car", "closing the customization", "leaving"};
    giveUpTour(std::string("stuck at ") + steps[tour_]);
    return true;
  }
  // Null until the refused step has chosen a car. The steps after it use the pointer without a
  // test, so none of them may come before that choice.
  const Car* car = tourCar_ >= 0 ? &cars->Cars[static_cast<std::size_t>(tourCar_)] : nullptr;
  switch (tour_) {
    case kEnter:
      if (inGarage() || engine::ui::click(Scenes::kGarageTab)) {
        note("entered the garage");
        tourStep(kRefused);
      }
      return false;
    case kRefused: {
      if (!inGarage()) {
        engine::ui::click(Scenes::kGarageTab);
        return false;
      }
      tourCar_ = carToBuy(*cars, *wallet);
      if (tourCar_ < 0) {
        giveUpTour("no car to buy");
        return true;
      }
      const Car& dear = cars->Cars[static_cast<std::size_t>(tourCar_)];
      if (!engine::ui::click(iconOf(dear)) || !engine::ui::click(Scenes::kGarageBuy)) return false;
      MessagePanel* panel = MessagePanel::Instance.get();
      // The refusal is proved by an open dialog and a car still not owned. The dialog is pressed
      // away by answerDialog on a following frame, ahead of the tour's next step.
      if (panel && panel->_canvas && panel->_canvas->enabled() && !PlayerInventory::IsCarBought(dear.ID)) {
        note("was refused " + dear.Name + " for " + std::to_string(dear.Price) + " " + currencyName(dear.Currency) +
             ": not enough money");
        tourStep(kFund);
      }
      return false;
    }
    case kFund:
      wallet->GiveBucks();
      wallet->GiveNuts();
      note("funded the wallet: 5000 Bucks and 5000 Nuts");
      tourStep(kBuy);
      return false;
    case kBuy:
      if (!inGarage()) {
        engine::ui::click(Scenes::kGarageTab);
        return false;
      }
      // Each click depends on the one before: the car is selected first, or the buy button would
      // act on another one. The purchase is then read from the inventory and not assumed from the
      // click.
      if (engine::ui::click(iconOf(*car)) && engine::ui::click(Scenes::kGarageBuy) && PlayerInventory::IsCarBought(car->ID)) {
        note("bought " + car->Name + " for " + std::to_string(car->Price) + " " + currencyName(car->Currency));
        tourStep(kOpenUpgrades);
      }
      return false;
    case kOpenUpgrades:
      // The rating before any upgrade, with which the next step can tell whether a press had an
      // effect.
      tourRating_ = car->UpgradedRating;
      if (engine::ui::click(Scenes::kGarageUpgrade)) tourStep(kImprove);
      return false;
    case kImprove:
      for (const char* stat : {"Speed", "Control", "Acceleration"}) {
        if (!engine::ui::click(std::string(Scenes::kUpgradePage) + "/" + stat + "/Improve/Button")) continue;
        // A press that does not raise the rating, perhaps for want of money, leads on to the next
        // stat in the same frame. The first one that raises it ends the step, so one upgrade is
        // told.
        if (car->UpgradedRating > tourRating_) {
          std::string name = stat;
          // The cast to unsigned char is needed because std::tolower is undefined for negative
          // values, which a plain char can have.
          for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          note("upgraded its " + name + ": rating " + std::to_string(tourRating_) + " to " + std::to_string(car->UpgradedRating));
          tourStep(kBackFromUpgrades);
          return false;
        }
      }
      return false;
    case kBackFromUpgrades:
      if (engine::ui::click(std::string(Scenes::kUpgradePage) + "/Back")) tourStep(kApply);
      return false;
    case kApply:
      if (engine::ui::click(Scenes::kGarageApply) && garage->AppliedCar == car) {
        note("applied " + car->Name);
        tourStep(kCustomize);
      }
      return false;
    case kCustomize:
      // The customization has to exist and be visible before the step is left, because the next
      // two steps use its instance without a test.
      if (engine::ui::click(std::string(Scenes::kGaragePage) + "/CustomizeButton") && GarageCustomization::Instance &&
          GarageCustomization::Instance->gameObject().activeInHierarchy()) {
        note("opened the customization");
        tourStep(kDecal);
      }
      return false;
    case kDecal: {
      // The first of the car's decals that is for sale at a price the wallet holds.
      GarageCustomization& custom = *GarageCustomization::Instance;
      CustomizationIcon* decal = nullptr;
      for (CustomizationIcon* icon : custom.CarDecalIcons(*car))
        if (!decal && !custom.IsFreeOrBought(*icon) && wallet->IsEnoughMoney(icon->Currency, icon->Price)) decal = icon;
      // A car with nothing affordable does not fail the tour; it goes straight on to the look.
      if (!decal) {
        note("found no decal for sale on " + car->Name);
        tourStep(kLook);
        return false;
      }
      custom.SwitchToggle(static_cast<int>(CustomizationType::Color));
      // An icon that is already highlighted is left alone, so that a repeat of this step does not
      // click it again.
      if (!decal->Highlighted()) decal->Button->click();
      // The sum of all three currencies, so the price shows whichever was spent: 7000 before and
      // 6400 after is 600.
      const int before = wallet->GetBucks() + wallet->GetGold() + wallet->GetNuts();
      custom.BuyCustomization();
      if (PlayerInventory::IsTuneBought(custom.TuneIdOf(*decal))) {
        note("bought the decal " + decal->NameText() + " for " +
             std::to_string(before - wallet->GetBucks() - wallet->GetGold() - wallet->GetNuts()) + " " +
             currencyName(decal->Currency));
        tourStep(kLook);
      }
      return false;
    }
    case kLook: {
      // A body colour and a neon (bought at no cost), wheels and a sign (applied): the second item of each.
      GarageCustomization& custom = *GarageCustomization::Instance;
      for (CustomizationType kind : {CustomizationType::Paint, CustomizationType::Neon, CustomizationType::Wheels,
                                     CustomizationType::Sign}) {
        std::vector<CustomizationIcon*> icons = custom.IconsOf(kind);
        // The second item is wanted, so a kind with fewer than two is left as it is.
        if (icons.size() < 2) continue;
        custom.SwitchToggle(static_cast<int>(kind));
        if (!icons[1]->Highlighted()) icons[1]->Button->click();
        if (kind == CustomizationType::Paint || kind == CustomizationType::Neon) custom.BuyCustomization();
        else custom.ApplyCustomization();
      }
      // Read after the loop, so the line tells what really reached the track's data and not what
      // was clicked.
      const CarBus& bus = TrackDataBus::Instance().Data.CarBus;
      auto colour = [](engine::Color c) {
        return engine::text::format("({0}, {1}, {2}, {3})", engine::text::formatNumber(c.r, "F2"), engine::text::formatNumber(c.g, "F2"),
                                    engine::text::formatNumber(c.b, "F2"), engine::text::formatNumber(c.a, "F2"));
      };
      note("applied its look: colour " + colour(bus.CarColor) + ", decal " + bus.CarMaterial.path + ", neon " +
           colour(bus.Shadow) + ", wheels " + bus.LeftWheel.path + " and " + bus.RightWheel.path + ", sign " +
           (bus.Sign.path.empty() ? std::string("none") : bus.Sign.path));
      note(engine::text::format("its decal tab lists {0} icons", custom.CarDecalIcons(*car).size()));
      tourStep(kCloseCustomization);
      return false;
    }
    case kCloseCustomization:
      if (engine::ui::click("MenuCanvas/Sections/Garage/Customization/CloseButton")) {
        note("closed the customization");
        tourStep(kLeave);
      }
      return false;
    case kLeave:
      // The true here lets the menu chain go on to the own music in the same frame.
      if (engine::ui::click(Scenes::kHomeTab)) {
        note("left the garage");
        tourDone_ = true;
        return true;
      }
      return false;
  }
  return true;
}

// The start countdown's label, each step once ("3", "2", "1", "GO").
void HeadlessPlayer::watchCountdown() {
  StartRace* start = StartRace::Instance.get();
  const engine::Text* label = start ? start->Timer.get() : nullptr;
  // Nothing is recorded before play was pressed or after "GO", so the list holds this run's
  // countdown alone.
  if (!label || label->text.empty() || wentLive_ || !notedStart_) return;
  // What the label showed at the play press is its placeholder, not a step.
  if (!countdownFrom_) countdownFrom_ = label->text;
  // The placeholder is skipped only while no step is recorded. A label going "Ready", "3", "3",
  // "2" over four frames gives the steps "3" and "2": the first is the placeholder and the repeat
  // equals the last entry.
  if (label->text == *countdownFrom_ && countdown_.empty()) return;
  if (countdown_.empty() || countdown_.back() != label->text) countdown_.push_back(label->text);
}

// --- the finish screen -------------------------------------------------------------------------------

namespace {
const char* kMedalNames[] = {"bronze", "silver", "gold"};

}  // namespace

// The wallet as one phrase for the story, with the two boosters added on request.
std::string HeadlessPlayer::WalletText(bool boosters) {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) return "no wallet";
  std::string text = std::to_string(wallet->GetGold()) + " gold, " + std::to_string(wallet->GetBucks()) + " bucks, " +
                     std::to_string(wallet->GetNuts()) + " nuts";
  if (boosters)
    text += ", " + std::to_string(PlayerInventory::GetBoosterAmount(BoosterType::Nitro)) + " nitro, " +
            std::to_string(PlayerInventory::GetBoosterAmount(BoosterType::Rewind)) + " rewinds";
  return text;
}

// Tells the results and opens the reward cards. It works once per run, because openedCards_ is set
// before anything else; an open button that is not there is not tried again.
void HeadlessPlayer::openRewards() {
  FinishScreen* screen = FinishScreen::Instance.get();
  if (!screen || openedCards_) return;
  openedCards_ = true;
  // The wait for the ad in leaveResults is counted from here.
  if (resultsSince_ < 0) resultsSince_ = engine::Time::unscaledTime();
  std::string line = "the results of " + TrackDataBus::Instance().Data.TrackName + ": place " +
                     (screen->_place ? screen->_place->text : std::string());
  if (const auto& gained = screen->GainedMedals(); gained && TrackDataBus::Instance().Data.TrackLoaderCaller == TrackLoaderCaller::Menu) {
    std::string shown, won;
    // Medals shown are those now visible, medals won now are those gained by this run. With bronze
    // and silver visible and a gain of 0, 1, 0 the line says "bronze, silver (won now: silver)"
    // and the run counts two. The limit of 3 keeps m within kMedalNames.
    for (std::size_t m = 0; m < screen->_medals.size() && m < 3; ++m) {
      if (screen->_medals[m] && screen->_medals[m]->activeSelf()) {
        shown += std::string(shown.empty() ? "" : ", ") + kMedalNames[m];
        if (!runs_.empty()) ++runs_.back().medals;
      }
      if (m < gained->size() && (*gained)[m] == 1) won += std::string(won.empty() ? "" : ", ") + kMedalNames[m];
    }
    line += "; medals " + (shown.empty() ? std::string("none") : shown) + " (won now: " + (won.empty() ? std::string("none") : won) + ")";
  }
  const auto& cards = screen->RewardItems();
  if (!cards.empty()) {
    line += "; cards";
    for (std::size_t i = 0; i < cards.size(); ++i)
      if (const FinishRewardItem* card = cards[i].get())
        line += (i == 0 ? " " : ", ") + std::to_string(card->GetAmount()) + " " + currencyName(card->GetCurrency());
  }
  line += "; wallet " + WalletText();
  note(line);
  if (engine::GameObject* open = engine::ui::findObject(Scenes::kFinishOpenRewards); open && open->activeInHierarchy() &&
      engine::ui::click(Scenes::kFinishOpenRewards))
    note("opened the cards");
}

// Called each frame of the results until one exit was taken: double the cards, wait for the
// reward, then go to the next track or the menu.
void HeadlessPlayer::leaveResults() {
  FinishScreen* screen = FinishScreen::Instance.get();
  if (!screen) return;
  // The cards are doubled by an ad once; the results wait for the ad's reward, a few seconds at most.
  engine::GameObject* doubler = engine::ui::findObject(Scenes::kFinishDoubleRewards);
  const bool canDouble = doubler && doubler->activeInHierarchy();
  if (canDouble && !doubledCards_) {
    doubledCards_ = engine::ui::click(Scenes::kFinishDoubleRewards);
    // Returns even after a good click, because the reward needs time; from the next frame on
    // doubledCards_ leads to the wait below.
    return;
  }
  // A double button still visible after the press means the reward has not come. The wait ends
  // when the button goes or when kResultsPatience has passed, and the same sign then chooses the
  // wording of the line.
  const bool waiting = doubledCards_ && canDouble && engine::Time::unscaledTime() - resultsSince_ < kResultsPatience;
  if (waiting) return;
  if (doubledCards_ && !notedDouble_) {
    notedDouble_ = true;
    note(canDouble ? "the ad to double the cards brought nothing" : "doubled the cards by an ad: wallet " + WalletText());
  }
  // The next career level of the road, when the results offer it, is taken from its button.
  engine::GameObject* next = engine::ui::findObject(Scenes::kFinishNextTrack);
  const auto& level = screen->NextLevel();
  // The button is used only if it leads to the very level the career player wants next. Otherwise
  // the way goes through the menu, where launchCareer picks the level.
  if (next && next->activeInHierarchy() && level && career_ && career_->NextTrack() == level->TrackID &&
      engine::ui::click(Scenes::kFinishNextTrack)) {
    note("took the next track button to career level " + std::to_string(level->TrackID) +
         (screen->NextCar() ? " with the car " + screen->NextCar()->Name : std::string()));
    // The career player has to be told, as this level was not launched by its own menu step.
    career_->TookNextTrack();
    leftResults_ = tookNextTrack_ = true;
    // A track can follow a track with no menu between, so the scene name does not show where the
    // old run ends. playRun waits for this screen to disappear and clears the run's state then.
    leftScreen_ = screen;
    return;
  }
  // Set only when the click took, so a button that is not ready yet is pressed again on the next
  // frame. The run's state is cleared once the track scene is left.
  if (engine::ui::click(Scenes::kFinishMenuButton)) leftResults_ = true;
}
