#pragma once
// The twin popups of other players' tracks: a random track of a mode (TestTrackPopup) and one of the
// top 100 (BestTrackPopup), raced with the car on the card; and the popup that finds a track by its
// share code (FindSharedTrackPopup).
#include <string>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

struct Car;
enum class SelectingCarFor;

namespace engine {
class Button;
class GameObject;
class InputField;
class RawImage;
class Text;
}  // namespace engine

class CarIconInstaller;
class SharedTracksContainer;

class SharedTrackPopup : public engine::Component, public IMenuInitializie {
 public:
  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _pickCar;
  engine::Ptr<engine::Button> _launchTrack, _modeLeftBtn, _modeRightBtn;
  engine::Ptr<engine::RawImage> _modeIcon;
  engine::Ptr<engine::Text> _modeText;
  engine::Ptr<SharedTracksContainer> _stc;
  engine::Ptr<CarIconInstaller> _carIconInstaller;  // the card of the car to race with

  int _currDir = -1;
  TrackType _currTT = TrackType::Race;

  void Init(engine::Component& sender) override;
  // -1 and 1 step between race (0) and drift (1), wrapping.
  void ChangeMode(int dir);
  // The track of the mode for the class letter of the car on the card.
  void LaunchTrack();

  // Shows the popup with the garage's applied car on its card (its upgraded rating).
  void Open();
  void Close();
  // The garage in pick mode for this popup.
  void PickCar();

 protected:
  virtual SelectingCarFor Kind() const = 0;
  virtual void Publish() = 0;
  virtual void Launch(SharedTracksContainer& stc, TrackType tt, CarRatingLetter cls) = 0;
};

class TestTrackPopup : public SharedTrackPopup {
 public:
  static engine::Ptr<TestTrackPopup> Instance;
  void onDestroy() override;

 protected:
  SelectingCarFor Kind() const override;
  void Publish() override { Instance = this; }
  void Launch(SharedTracksContainer& stc, TrackType tt, CarRatingLetter cls) override;
};

class BestTrackPopup : public SharedTrackPopup {
 public:
  static engine::Ptr<BestTrackPopup> Instance;
  engine::Ptr<engine::GameObject> _openPopupBtn;  // hidden when the login turned the top 100 off

  void Init(engine::Component& sender) override;
  void onDestroy() override;

 protected:
  SelectingCarFor Kind() const override;
  void Publish() override { Instance = this; }
  void Launch(SharedTracksContainer& stc, TrackType tt, CarRatingLetter cls) override;
};

class FindSharedTrackPopup : public engine::Component, public IMenuInitializie {
 public:
  engine::Ptr<engine::GameObject> _window;
  engine::Ptr<engine::InputField> _inputField;
  engine::Ptr<engine::Button> _findButton, _closeButton;
  engine::Ptr<SharedTracksContainer> _stc;
  int _maxLength = 8;

  void Init(engine::Component& sender) override;
  static char32_t ValidateInput(const std::string& text, int charIndex, char32_t addedChar);
  static std::string ValidateFinalInput(std::string_view finalText);
  void FindTrack();
  void Open();
  void Close();
};
