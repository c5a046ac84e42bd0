#pragma once
// The customization screen of the garage, so far what the garage calls of it: a car's saved look
// (each kind's default where nothing is saved) written into the run's car record while the shown car
// is the applied car. The panel, its five installers on the garage model and its economy come with
// the customization screen.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class GarageCustomization : public engine::Component {
 public:
  static engine::Ptr<GarageCustomization> Instance;

  // Set by the garage after its first full load; from then on every car shown loads its look.
  bool CustomizationInitialized = false;

  void Init() { Instance = this; }
  void GetCarSaveKeys() {}
  void LoadSavedParts() {}
  // The shown car's saved look into CarBus, when the shown car is the applied car.
  void ApplyCustomizationAll();
  // The applied car's saved look into CarBus (the garage calls it right after applying the shown car).
  void SafeSaveCustomizationAll();

  void onDestroy() override;
};
