#pragma once
// The installers of the five kinds of customization. Each one dresses the run's car from the run's car
// record at the start of a run (InstallOnPlayableCar); the garage screen's preview, save and icon
// operations come with the customization screen.
#include <memory>

#include "core/profile/InventoryTypes.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

class PartsInstaller {
 public:
  virtual ~PartsInstaller() = default;
  // Dresses the run's car; every override first sets its save key.
  virtual void InstallOnPlayableCar(engine::GameObject& car) { InitSaveKey(); }
  virtual void InitSaveKey() {}

  ::TuneType TuneType = ::TuneType::Color;

 protected:
  // The body mesh's renderer: the car's `colors` part.
  static engine::MeshRenderer* BodyRenderer(engine::GameObject& car);
  // Slot 0 of the body's materials.
  static void SetBodyMaterial(engine::MeshRenderer& body, std::shared_ptr<engine::Material> material);
};

// Body colour: three shader colours on a copy of the body material (runs last, over the decal).
class ColorPaintInstaller : public PartsInstaller {
 public:
  void InitSaveKey() override { TuneType = ::TuneType::Color; }
  void InstallOnPlayableCar(engine::GameObject& car) override;
};

// Decal paint: the decal material on the body; an animated paint gets its mover.
class ColorsInstaller : public PartsInstaller {
 public:
  void InitSaveKey() override { TuneType = ::TuneType::Decal; }
  void InstallOnPlayableCar(engine::GameObject& car) override;
};

// Neon underglow: the lights part's decal projector, off for opaque black.
class LightsInstaller : public PartsInstaller {
 public:
  void InitSaveKey() override { TuneType = ::TuneType::Neon; }
  void InstallOnPlayableCar(engine::GameObject& car) override;
};

// The four wheel models, slot by slot; the controller drives the new ones.
class WheelsInstaller : public PartsInstaller {
 public:
  void InitSaveKey() override { TuneType = ::TuneType::Wheels; }
  void InstallOnPlayableCar(engine::GameObject& car) override;
};

// The roof sign, under the signs part.
class SignsInstaller : public PartsInstaller {
 public:
  void InitSaveKey() override { TuneType = ::TuneType::Sign; }
  void InstallOnPlayableCar(engine::GameObject& car) override;
};
