/*
 * Drives the popups that start other players' tracks. Init wires the buttons and finds the
 * shared-track container; the twin popups then keep a mode in _currTT, and LaunchTrack passes it
 * with the car's class letter to the subclass's Launch, which picks the random or the top 100
 * request. The find popup filters its input to ASCII letters and digits and hands the text over as
 * a share code. Widgets may be unset, so each is checked before use.
 */
#include "editor/sharing/SharedTrackPopups.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/localization/Localize.h"
#include "core/startup/LoadingScreen.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "progression/shop/CarIconInstaller.h"

engine::Ptr<TestTrackPopup> TestTrackPopup::Instance;
engine::Ptr<BestTrackPopup> BestTrackPopup::Instance;

void SharedTrackPopup::Init(engine::Component&) {
  Publish();
  if (auto* b = _closeButton.get()) b->onClick().subscribe(*this, [this] { Close(); });
  if (auto* b = _pickCar.get()) b->onClick().subscribe(*this, [this] { PickCar(); });
  if (auto* b = _launchTrack.get()) b->onClick().subscribe(*this, [this] { LaunchTrack(); });
  if (auto* b = _modeLeftBtn.get()) b->onClick().subscribe(*this, [this] { ChangeMode(-1); });
  if (auto* b = _modeRightBtn.get()) b->onClick().subscribe(*this, [this] { ChangeMode(1); });
  if (!_stc) _stc = engine::findObjectOfType<SharedTracksContainer>(true);
  // Starting at -1 and stepping by 1 lands on 0, race, and lets ChangeMode set the text and icon
  // for the first time.
  _currDir = -1;
  ChangeMode(1);
}

// Meant for single steps: from 1 a step of 1 gives 2 and wraps to 0, and from 0 a step of -1 wraps
// to 1. The wrapped number is cast straight to TrackType, so it must match that enum's values.
void SharedTrackPopup::ChangeMode(int dir) {
  _currDir += dir;
  if (_currDir < 0) _currDir = 1;
  if (_currDir > 1) _currDir = 0;
  _currTT = static_cast<TrackType>(_currDir);
  if (auto* t = _modeText.get()) t->text = Localize::T(_currTT == TrackType::Drift ? "drift" : "racing");
  if (auto* icon = _modeIcon.get()) {
    const InterfaceConfig* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
    const TexureRef* ref = ui ? ui->GetTrackTypeIcon(_currTT) : nullptr;
    // Without a config or an icon for the mode the texture is cleared, so the previous mode's icon
    // does not stay beside the new text.
    icon->setTexture(ref ? ref->texture2D() : nullptr);
  }
}

void SharedTrackPopup::LaunchTrack() {
  SharedTracksContainer* stc = _stc.get();
  if (!stc) {
    engine::Log::error("SharedTrackPopup: no shared-track container to launch from");
    return;
  }
  // The car on the card gives the class letter; without one, C.
  CarIconInstaller* card = _carIconInstaller.get();
  Launch(*stc, _currTT, card ? card->GetCarClass() : CarRatingLetter::C);
}

void TestTrackPopup::Launch(SharedTracksContainer& stc, TrackType tt, CarRatingLetter cls) {
  stc.LaunchRandomTrack(tt, cls);
}

void BestTrackPopup::Launch(SharedTracksContainer& stc, TrackType tt, CarRatingLetter cls) {
  stc.LaunchTop100Tracks(tt, cls);
}

void SharedTrackPopup::Open() {
  // The window is shown before the card is checked, so a popup without a card still opens and can
  // launch with class C.
  if (auto* window = _window.get()) window->setActive(true);
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  CarIconInstaller* card = _carIconInstaller.get();
  if (!card) {
    engine::Log::error("SharedTrackPopup: no car card to show the car on");
    return;
  }
  if (garage && garage->AppliedCar) card->InstallIcon(*garage->AppliedCar, false);
}


void SharedTrackPopup::Close() {
  if (auto* window = _window.get()) window->setActive(false);
}

void SharedTrackPopup::PickCar() {
  // The popup closes even when there is no garage to pick in; Kind tells the garage which popup
  // the car is for.
  Close();
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) garage->StartPicking(Kind());
}

SelectingCarFor TestTrackPopup::Kind() const { return SelectingCarFor::TestSTrack; }
SelectingCarFor BestTrackPopup::Kind() const { return SelectingCarFor::BestSTrack; }

void TestTrackPopup::onDestroy() {
  // If another popup has published itself since, Instance points to that one and must stay.
  if (Instance.get() == this) Instance = nullptr;
}

void BestTrackPopup::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// With the top 100 turned off the base Init is skipped, so Instance is not published and no button
// is wired. Without a loading screen the popup is set up as usual.
void BestTrackPopup::Init(engine::Component& sender) {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (screen && !screen->Top100Enabled) {
    if (auto* opener = _openPopupBtn.get()) opener->setActive(false);
    return;
  }
  SharedTrackPopup::Init(sender);
}

void FindSharedTrackPopup::Init(engine::Component&) {
  if (!_stc) _stc = engine::findObjectOfType<SharedTracksContainer>(true);
  if (auto* b = _findButton.get()) b->onClick().subscribe(*this, [this] { FindTrack(); });
  if (auto* b = _closeButton.get()) b->onClick().subscribe(*this, [this] { Close(); });
  engine::InputField* field = _inputField.get();
  // The buttons are wired before this return, so finding and closing still respond without an
  // input field.
  if (!field) return;
  field->setContentType(engine::ContentType::Custom);
  field->setCharacterLimit(_maxLength);
  field->onValidateInput = &FindSharedTrackPopup::ValidateInput;
  field->onEndEdit().subscribe(*this, [field](const std::string& text) { field->setText(ValidateFinalInput(text)); });
}

// Returns 0 for a character outside the ASCII letters and digits, accented letters included.
char32_t FindSharedTrackPopup::ValidateInput(const std::string&, int, char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ? c : 0;
}

// Filters the whole text again once editing ends, so "ab-12 c" becomes "ab12c". It does not
// shorten the text to _maxLength.
std::string FindSharedTrackPopup::ValidateFinalInput(std::string_view finalText) {
  std::string out;
  for (char c : finalText)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
  return out;
}

void FindSharedTrackPopup::FindTrack() {
  SharedTracksContainer* stc = _stc.get();
  const engine::InputField* field = _inputField.get();
  // Without a field an empty code is passed on, leaving the container to decide what to tell the
  // player. The popup stays open.
  if (stc) stc->LaunchSharedTrackByID(field ? field->text() : std::string());
}

void FindSharedTrackPopup::Open() {
  if (auto* w = _window.get()) w->setActive(true);
}

void FindSharedTrackPopup::Close() {
  if (auto* field = _inputField.get()) field->setText("");
  if (auto* w = _window.get()) w->setActive(false);
}
