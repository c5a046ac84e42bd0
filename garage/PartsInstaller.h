#pragma once
// The installers of the five kinds of customization. Each one fills its kind's icons, previews an item
// on the shown car's garage model, writes the applied item into the run's car record (only while the
// shown car is the applied car), stores the car's choice, reloads it, and dresses the run's car at the
// start of a run (InstallOnPlayableCar). The selection logic they share (ChangeIcon, the Apply and Buy
// buttons, ApplyCustomization) lives here too; the screen is GarageCustomization.
#include <memory>
#include <optional>

#include "core/config/CarParts.h"
#include "core/config/ObjectRef.h"
#include "core/profile/InventoryTypes.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

#include "garage/CustomizationIcon.h"
class PartFinder;
struct Car;

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Tarvik {
class OndrimaVehicleController;
}

class PartsInstaller {
 public:
  virtual ~PartsInstaller() = default;

  // Builds the preview's arguments from an item and previews it.
  virtual void InstallPart(const PartInfo& info, const PartsContainer& container) {}
  // The arguments onto the shown car's garage model.
  virtual void InstallOnPreview() {}
  // The item into CarBus when the shown car is the applied car; unless isInit, the car's stored choice.
  virtual void SaveToLoader(bool isInit) {}
  // The shown car's saved choice (or the kind's default) previewed and made the current icon.
  virtual void LoadSavedPart(const PartsContainer& container, bool apply) {}
  // Dresses the run's car from CarBus; every override first sets its save key.
  virtual void InstallOnPlayableCar(engine::GameObject& car) { InitSaveKey(); }
  virtual void InitSaveKey() {}
  // The saved choice previewed again (LoadSavedPart with the screen's list of the kind).
  virtual void ResetPartToApplied();
  // Fills an icon from item `index` of the list and binds its click.
  virtual void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index);
  // Re-evaluates an icon's lock and price badge; it never locks an icon again.
  virtual void ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) {}

  virtual ::CustomizationType Kind() const = 0;

  // The icon click: false (nothing changes) for a highlighted icon clicked, or the current icon.
  bool ChangeIcon(CustomizationIcon* icon, bool isButton);
  void ApplyCustomization(bool isInit);
  void ShowSelectionButtons(const CustomizationIcon& icon);
  static void HideSelectionButtons();
  void SwitchHighlights(const CustomizationIcon* icon);
  void SwitchAppliedElement(const CustomizationIcon* icon);
  // Forgets the current icon and the preview's arguments.
  virtual void Refresh();

  CustomizationIcon* CurIcon() const { return _curIcon.get(); }

  ::TuneType TuneType = ::TuneType::Color;

 protected:
  // The item behind a configured icon, looked up at click time (the lists outlive no menu load).
  void OnIconClicked(CustomizationIcon& icon, int index);
  void CommonIconFields(CustomizationIcon& icon, const PartsContainer& container, int index, const PartInfo& item);
  // The lock rule of decals, wheels and signs; `alwaysOpen` lifts the lock whatever the item's state.
  static void LockRule(CustomizationIcon& icon, const std::string& tuneID, ::Currency currency, int price, bool alwaysOpen);
  static void RarityHeaders(CustomizationIcon& icon, ObjectRarity rarity);
  static void IconSprite(CustomizationIcon& icon, const TexureRef& sprite);

  // The shown car and its garage model; nothing outside the garage.
  static Car* ShownCar();
  static bool ShownIsApplied();
  static engine::GameObject* ShownModel();
  // The car's saved choice of this installer's kind (the default when never made or outside the list).
  int LoadSavedIndexFromPrefs() const;
  void StoreChoice(int index) const;
  // The index-th icon of this kind in the screen's order; nothing when there is none.
  CustomizationIcon* KindIcon(int index) const;
  // LoadSavedPart of the kinds whose saved value indexes their list: that item previewed, its icon current.
  template <class T>
  void LoadSavedItem(const PartsContainer& container) {
    const int index = LoadSavedIndexFromPrefs();
    const T* item = container.GetPartsInfoByIndex<T>(index);
    if (!item) return;
    CustomizationIcon* icon = KindIcon(index);
    InstallPart(*item, container);
    ChangeIcon(icon, false);
  }

  // The body mesh's renderer: the model's `colors` part.
  static engine::MeshRenderer* BodyRenderer(engine::GameObject& car);
  // Slot 0 of the body's materials.
  static void SetBodyMaterial(engine::MeshRenderer& body, std::shared_ptr<engine::Material> material);

  engine::Ptr<CustomizationIcon> _curIcon;
};

// Body colour: three shader colours on a copy of the body material (runs last, over the decal).
class ColorPaintInstaller : public PartsInstaller {
 public:
  ColorPaintInstaller() { InitSaveKey(); }
  void InitSaveKey() override { TuneType = ::TuneType::Color; }
  ::CustomizationType Kind() const override { return ::CustomizationType::Paint; }
  void InstallPart(const PartInfo& info, const PartsContainer& container) override;
  void InstallOnPreview() override;
  void SaveToLoader(bool isInit) override;
  void LoadSavedPart(const PartsContainer& container, bool apply) override;
  void InstallOnPlayableCar(engine::GameObject& car) override;
  void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void Refresh() override;

  struct Args {
    engine::Color Color, SpecularColor, RimColor;
    int Index = 0;
  };
  const std::optional<Args>& GetArgs() const { return _args; }

 private:
  std::optional<Args> _args;
};

// Decal paint: the decal material on the body; an animated paint gets its mover.
class ColorsInstaller : public PartsInstaller {
 public:
  ColorsInstaller() { InitSaveKey(); }
  void InitSaveKey() override { TuneType = ::TuneType::Decal; }
  ::CustomizationType Kind() const override { return ::CustomizationType::Color; }
  void InstallPart(const PartInfo& info, const PartsContainer& container) override;
  void InstallOnPreview() override;
  void SaveToLoader(bool isInit) override;
  void LoadSavedPart(const PartsContainer& container, bool apply) override;
  void InstallOnPlayableCar(engine::GameObject& car) override;
  void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void Refresh() override;
  // The showcase's dressing: a copy of the decal in the given body colour, with its mover; no store, no
  // run record.
  void InstallDummy(PartFinder& target, const CarPaint& decal, const CarColorPaint& paint);

  struct Args {
    MaterialRef Material;
    CarPaint Item;
    int Index = 0;
  };
  const std::optional<Args>& GetArgs() const { return _args; }

 private:
  // Puts a copy of `decal`'s material with the three colours on the body and swaps the mover.
  static void Dress(engine::GameObject& model, const CarPaint& decal, const engine::Color* colours);
  std::optional<Args> _args;
};

// Neon underglow: the lights part's decal projector, off for opaque black.
class LightsInstaller : public PartsInstaller {
 public:
  LightsInstaller() { InitSaveKey(); }
  void InitSaveKey() override { TuneType = ::TuneType::Neon; }
  ::CustomizationType Kind() const override { return ::CustomizationType::Neon; }
  void InstallPart(const PartInfo& info, const PartsContainer& container) override;
  void InstallOnPreview() override;
  void SaveToLoader(bool isInit) override;
  void LoadSavedPart(const PartsContainer& container, bool apply) override;
  void InstallOnPlayableCar(engine::GameObject& car) override;
  void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void Refresh() override;

  struct Args {
    engine::Color Color;
    int Index = 0;
  };
  const std::optional<Args>& GetArgs() const { return _args; }
  // The glow of a car model: off for opaque black, else on with a tinted copy of its material.
  static void SetGlow(engine::GameObject& model, engine::Color color);

 private:
  std::optional<Args> _args;
};

// The four wheel models, slot by slot; the controller drives the new ones.
class WheelsInstaller : public PartsInstaller {
 public:
  WheelsInstaller() { InitSaveKey(); }
  void InitSaveKey() override { TuneType = ::TuneType::Wheels; }
  ::CustomizationType Kind() const override { return ::CustomizationType::Wheels; }
  void InstallPart(const PartInfo& info, const PartsContainer& container) override;
  void InstallOnPreview() override;
  void SaveToLoader(bool isInit) override;
  void LoadSavedPart(const PartsContainer& container, bool apply) override;
  void InstallOnPlayableCar(engine::GameObject& car) override;
  void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void Refresh() override;
  // The same slot-by-slot replacement on any model, without a controller (the showcase car).
  void InstallDummy(PartFinder& target, const CarWheel& wheels);

  struct Args {
    GORef LeftWheel, RightWheel;
    int Index = 0;
  };
  const std::optional<Args>& GetArgs() const { return _args; }

 private:
  // Slot i replaced while the removed ones wait for the frame's end, so slot i + 1 is still child i + 1;
  // the new slot object becomes the controller's wheel i.
  static void ReplaceSlotBySlot(engine::Transform& wheels, const GORef& left, const GORef& right,
                                Tarvik::OndrimaVehicleController* controller);
  std::optional<Args> _args;
};

// The roof sign, under the signs part. Item 0's empty template is "no sign".
class SignsInstaller : public PartsInstaller {
 public:
  SignsInstaller() { InitSaveKey(); }
  void InitSaveKey() override { TuneType = ::TuneType::Sign; }
  ::CustomizationType Kind() const override { return ::CustomizationType::Sign; }
  void InstallPart(const PartInfo& info, const PartsContainer& container) override;
  void InstallOnPreview() override;
  void SaveToLoader(bool isInit) override;
  void LoadSavedPart(const PartsContainer& container, bool apply) override;
  void InstallOnPlayableCar(engine::GameObject& car) override;
  void ConfigureIcon(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void ResetLock(CustomizationIcon& icon, const PartsContainer& container, int index) override;
  void Refresh() override;

  struct Args {
    GORef SignPrefab;
    int Index = 0;
  };
  const std::optional<Args>& GetArgs() const { return _args; }

 private:
  std::optional<Args> _args;
};

// Colour equality of the installers: the squared differences of the four channels sum below 1e-10.
bool SameColor(engine::Color a, engine::Color b);
// Two references to one asset.
bool SameAsset(const ObjectRef& a, const ObjectRef& b);
