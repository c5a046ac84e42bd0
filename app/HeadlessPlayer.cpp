#include "app/HeadlessPlayer.h"

#include <cctype>

#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/platform/PlatformGlobals.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/services/RateApp.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "progression/Tutorial.h"
#include "race/run/TrackDataBus.h"

namespace {
engine::Scene* activeScene() {
  engine::Engine* e = engine::Engine::tryCurrent();
  return e ? e->scenes().activeScene() : nullptr;
}
}  // namespace

HeadlessPlayer::HeadlessPlayer(std::string nickname, bool garageTour)
    : nickname_(std::move(nickname)), garageTour_(garageTour) {
  // What the screen would tell a person: the player's id and which profile the game took.
  logReceiver_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel) {
    static const std::string kId = "Your player id: ";
    if (m.rfind(kId, 0) == 0) note("logged in as player " + m.substr(kId.size()));
    if (m == "Need to send prefs to the server: True") note("the server had no profile yet: sent this device's");
    if (m == "Need to send prefs to the server: False") note("took the profile the server keeps");
  });
}

HeadlessPlayer::~HeadlessPlayer() { engine::Log::removeReceiver(logReceiver_); }

void HeadlessPlayer::note(std::string line) { story_.push_back(std::move(line)); }

void HeadlessPlayer::AfterFrame() {
  if (gaveUp_) return;
  engine::Scene* scene = activeScene();
  const std::string sceneName = scene ? scene->name() : std::string();
  if (sceneName == Scenes::kFirstScene && leftFirstScene_) {
    ++resets_;
    leftFirstScene_ = false;
    reachedMenu_ = startedTutorial_ = done_ = false;
    startedAt_ = engine::Time::unscaledTime();
    note("the session was reset: the game starts again");
  } else if (!sceneName.empty() && sceneName != Scenes::kFirstScene) {
    leftFirstScene_ = true;
  }

  if (engine::ui::findObject(Scenes::kTermsAccept) && engine::ui::click(Scenes::kTermsAccept)) note("accepted the terms");
  if (!notedLoginId_ && PlatformGlobals::SN && PlatformGlobals::SN->initialized()) {
    notedLoginId_ = true;
    note("the device has its login id");
  }
  answerDialog();
  if (gaveUp_ || done_) return;
  if (engine::Time::unscaledTime() - startedAt_ > kPatience) {
    note("gave up: the start-up did not end");
    gaveUp_ = done_ = true;
    return;
  }

  if (!startedTutorial_ && Tutorial::Instance && Tutorial::Instance->TutorialActive) {
    startedTutorial_ = true;
    const TrackData& run = TrackDataBus::Instance().Data;
    note("the tutorial begins: " + run.TrackName + " in the cup " + run.TrackListName);
    done_ = true;
    return;
  }
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (sceneName == Scenes::kMenuScene && screen && !screen->IsLoadingScreenActive()) {
    if (!reachedMenu_) {
      reachedMenu_ = true;
      note("reached the main menu");
    }
    if (RateApp::Instance && RateApp::Instance->IsShown() && engine::ui::click(Scenes::kRatePopupNo))
      note("declined to rate the game");
    if (answerNickname()) done_ = !garageTour_ || tourGarage();
  }
}

void HeadlessPlayer::answerDialog() {
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel || !panel->_canvas || !panel->_canvas->enabled()) return;
  const std::string message = panel->_messageText ? panel->_messageText->text : std::string();
  if (dialogPresses_ >= kMaxDialogPresses) {
    note("gave up at the dialog \"" + message + "\"");
    gaveUp_ = done_ = true;
    return;
  }
  const std::string caption = panel->_buttonText ? panel->_buttonText->text : std::string();
  if (engine::ui::click(Scenes::kInfoPanelButton)) {
    ++dialogPresses_;
    note("pressed \"" + caption + "\" on the dialog \"" + message + "\"");
  }
}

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

enum Tour { kEnter, kRefused, kFund, kBuy, kOpenUpgrades, kImprove, kBackFromUpgrades, kApply, kLeave };

const char* currencyName(Currency c) { return c == Currency::Gold ? "Gold" : c == Currency::Bucks ? "Bucks" : "Nuts"; }

bool inGarage() { return engine::ui::findObject(Scenes::kGaragePage) != nullptr; }

std::string iconOf(const Car& car) { return std::string(Scenes::kGarageGrid) + "/" + car.Name; }

// The first listed car the player neither owns nor can pay now, but could after the grants (5000
// Bucks or Nuts) with some left for an upgrade.
int carToBuy(const CarsContainer& cars, const PlayerWallet& wallet) {
  for (const Car& car : cars.Cars) {
    if (car.Hidden || car.Price <= 0 || PlayerInventory::IsCarBought(car.ID)) continue;
    if (car.Currency == Currency::Gold) continue;
    const int held = car.Currency == Currency::Bucks ? wallet.GetBucks() : wallet.GetNuts();
    if (car.Price > held && car.Price < held + 4000) return car.ID;
  }
  return -1;
}

}  // namespace

void HeadlessPlayer::tourStep(int next) {
  tour_ = next;
  tourFrames_ = 0;
}

void HeadlessPlayer::giveUpTour(const std::string& why) {
  note("gave up in the garage: " + why);
  gaveUp_ = true;
}

bool HeadlessPlayer::tourGarage() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  CarsContainer* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!garage || !wallet || !cars) {
    giveUpTour("the menu has no garage");
    return true;
  }
  if (++tourFrames_ > kTourPatience) {
    static const char* steps[] = {"entering", "buying a car too dear", "funding the wallet", "buying", "opening the upgrades",
                                  "upgrading", "leaving the upgrades", "applying", "leaving"};
    giveUpTour(std::string("stuck at ") + steps[tour_]);
    return true;
  }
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
      if (engine::ui::click(iconOf(*car)) && engine::ui::click(Scenes::kGarageBuy) && PlayerInventory::IsCarBought(car->ID)) {
        note("bought " + car->Name + " for " + std::to_string(car->Price) + " " + currencyName(car->Currency));
        tourStep(kOpenUpgrades);
      }
      return false;
    case kOpenUpgrades:
      tourRating_ = car->UpgradedRating;
      if (engine::ui::click(Scenes::kGarageUpgrade)) tourStep(kImprove);
      return false;
    case kImprove:
      for (const char* stat : {"Speed", "Control", "Acceleration"}) {
        if (!engine::ui::click(std::string(Scenes::kUpgradePage) + "/" + stat + "/Improve/Button")) continue;
        if (car->UpgradedRating > tourRating_) {
          std::string name = stat;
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
        tourStep(kLeave);
      }
      return false;
    case kLeave:
      if (engine::ui::click(Scenes::kHomeTab)) {
        note("left the garage");
        return true;
      }
      return false;
  }
  return true;
}
