#include "race/screens/StartScreen.h"

#include "editor/levels/TrackFileName.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/records/PlayerPath.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/ModeStartScreens.h"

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
  if (_startScreen) _startScreen->Play();
  else NotPressedPlay = false;
}

void StartScreen::LoadPicture(std::string format) {
  _picture.stop();
  _picture = startRoutine(PictureRoutine(this, std::move(format)), "LoadPicture");
}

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
  const std::optional<std::string> file = TrackFileName::Make(TrackDataBus::Instance().Data.TrackName, "." + format);
  std::shared_ptr<engine::Texture2D> texture;
  if (file) {
    engine::FileResult result = engine::FileRequest::get(PlayerPath::SAPath() + "/" + *file);
    if (result.ok) {
      texture = engine::Texture2D::create(2, 2, *file);
      if (!texture->loadImage(result.bytes)) {
        engine::Log::warning("StartScreen: the track picture " + *file + " does not read");
        texture.reset();
      }
    }
  }
  if (!texture) {
    icon->setEnabled(false);
    return false;
  }
  icon->transform().setLocalRotation(engine::Quaternion::identity());
  if (auto* rect = icon->getComponent<engine::RectTransform>(); rect && _pictureRect) {
    rect->pivot = _pictureRect->pivot;
    rect->sizeDelta = _pictureRect->sizeDelta;
    rect->anchoredPosition = _pictureRect->anchoredPosition;
    if (texture->width() > texture->height()) {
      const float width = rect->sizeDelta.x;
      rect->pivot.x = 0;
      rect->anchoredPosition.x -= width / 2;
      rect->sizeDelta.x = static_cast<float>(texture->width()) / static_cast<float>(texture->height()) * width;
    }
  }
  icon->setEnabled(true);
  icon->color = engine::Color::white();
  icon->setTexture(texture);
  return true;
}
