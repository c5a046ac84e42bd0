/*
 * Shows the start screen that fits the run's launcher and puts the track's picture into the shared
 * icon. Open copies the scene references, builds a mode screen over them and hands it control, and
 * Play passes the press on to that screen. The picture loads in a routine that begins on a later
 * frame, so it can appear after the screen does. Its rect is restored to the shape recorded at an
 * opening before it is fitted again.
 */
#include "race/screens/StartScreen.h"

#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/ModeStartScreens.h"
#include "race/screens/TrackPicture.h"

engine::Ptr<StartScreen> StartScreen::Instance;

StartScreen::StartScreen() = default;
StartScreen::~StartScreen() = default;

void StartScreen::awake() { Instance = this; }

SSParams StartScreen::Params() const {
  SSParams p;
  p.StartMenu = _startMenu;
  p.PlayBtn = _playBtn;
  p.StartRaceBtn = _startRaceBtn;
  p.PressToStart = _pressToStart;
  p.Icon = _icon;
  p.TrackTypeIcon = _trackTypeIcon;
  p.TrackTypeColors = _trackTypeColors;
  p.TrackClassText = _trackClassText;
  p.LevelClassColors = _levelClassColors;
  p.TrackName = _trackName;
  p.CupName = _cupName;
  p.PlayerItem = _playerItem;
  p.ItemsContainer = _itemsContainer;
  p.PressToStartAm = _pressToStartAm;
  p.DefRaceLabel = _defRaceLabel;
  p.DefDriftLabel = _defDriftLabel;
  p.ModeLabel = _modeLabel;
  p.ControlGO = _controlGO;
  p.ControlMAPS = _controlMaps;
  return p;
}

void StartScreen::Open() {
  NotPressedPlay = true;
  // The picture is sized from the rect it had before the first opening, however often it opens.
  if (!_pictureRect)
    if (auto* icon = _icon.get())
      if (auto* rect = icon->getComponent<engine::RectTransform>())
        _pictureRect = PictureRect{rect->pivot, rect->sizeDelta, rect->anchoredPosition};
  _ssParams = Params();
  switch (TrackDataBus::Instance().Data.TrackLoaderCaller) {
    case TrackLoaderCaller::Daily:
      // The new mode screen is built before the assignment destroys the former one, so both exist
      // for a moment.
      _startScreen = std::make_unique<DailyStartScreen>(_ssParams, *this);
      break;
    case TrackLoaderCaller::CustomTracks:
      _startScreen = std::make_unique<ServerStartScreen>(_ssParams, *this);
      break;
    default:
      _startScreen = std::make_unique<DefaultStartScreen>(_ssParams, *this);
      break;
  }
  _startScreen->Open(_ssParams);
}

void StartScreen::Play() {
  // With a mode screen present the flag is left to it. Before the first Open there is none, and
  // the flag is cleared here so that a wait on it can end.
  if (_startScreen) _startScreen->Play();
  else NotPressedPlay = false;
}

void StartScreen::LoadPicture(std::string format) {
  // An earlier load still waiting for its frame would otherwise finish later and put its picture
  // over the new one.
  _picture.stop();
  _picture = startRoutine(PictureRoutine(this, std::move(format)), "LoadPicture");
}

// The format is taken by value because it is read again after the waits, when a caller's string
// may be gone.
engine::Routine StartScreen::PictureRoutine(StartScreen* self, std::string format) {
  co_await engine::nextFrame();  // a file request completes on a later frame
  const bool shown = self->ShowPicture(format);
  engine::RawImage* icon = self->_icon.get();
  if (!shown && format == "jpg" && icon && !icon->texture()) {
    co_await engine::nextFrame();
    self->ShowPicture("png");
  }
}

bool StartScreen::ShowPicture(const std::string& format) {
  engine::RawImage* icon = _icon.get();
  if (!icon) return false;
  std::shared_ptr<engine::Texture2D> texture = TrackPicture::Read(TrackDataBus::Instance().Data.TrackName, format);
  if (!texture) {
    icon->setEnabled(false);
    return false;
  }
  icon->transform().setLocalRotation(engine::Quaternion::identity());
  // FitWide works from the rect's current values, so the recorded ones go back first. A 100 wide
  // rect with a 200 by 100 picture becomes 200 wide; fitting it again without the restore would
  // give 400.
  if (auto* rect = icon->getComponent<engine::RectTransform>(); rect && _pictureRect) {
    rect->pivot = _pictureRect->pivot;
    rect->sizeDelta = _pictureRect->sizeDelta;
    rect->anchoredPosition = _pictureRect->anchoredPosition;
    TrackPicture::FitWide(*rect, *texture);
  }
  icon->setEnabled(true);
  icon->color = engine::Color::white();
  icon->setTexture(texture);
  return true;
}
