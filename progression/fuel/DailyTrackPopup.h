#pragma once
// The popup of a fast race or a fast drift: the applied car on its card, picking another one in the
// garage, and the launch onto a random daily track of the car's class letter for one unit of fuel.
#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"

class CarIconInstaller;

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class DailyTrackPopup : public engine::Component {
 public:
  static constexpr const char* kTrackListName = "Fast Race";  // the run record's list name of both modes

  TrackType _trackType = TrackType::Race;
  engine::Ptr<engine::GameObject> _window;  // shown while the popup is open
  engine::Ptr<engine::Button> _closeButton;
  engine::Ptr<engine::Button> _pickCar;
  engine::Ptr<engine::Button> _launchTrack;
  engine::Ptr<CarIconInstaller> _carIconInstaller;

  void awake() override;

  // Shows the popup with the garage's applied car (its upgraded rating).
  void Open();
  void Close();
  // The garage in pick mode for this popup's kind.
  void PickCar();
  // Steps in order: fuel (else the not-enough-fuel dialog), the car's letter, a random id of this
  // popup's pool (else the error dialog, nothing spent), the run record, one unit of fuel, the biome's
  // scene.
  void LaunchTrack(engine::Random& random = engine::Random::global());
};
