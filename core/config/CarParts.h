#pragma once
// The five kinds of visual part options (decal paints, body colours, neon lights, signs, wheels) and
// their containers. Each option is an asset of its own: its object name (`name`) is the key of the
// lookups by name, and cars point at their decals by that name.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "core/profile/Currency.h"
#include "engine/base/Math.h"

// Base of every part option, so that a container can hand one out as the type asked for.
struct PartInfo {
  virtual ~PartInfo() = default;
};

// A decal paint. An animated decal (`CarPaintAnim`) is a paint with `Animated` set: its texture layers
// move as its `PaintMoverType` says.
struct CarPaint : PartInfo {
  std::string name;  // the asset's object name
  std::string PaintName;
  ObjectRarity Rarity = ObjectRarity::Common;
  MaterialRef Material;
  TexureRef Icon;
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  bool Animated = false;
  ::PaintMoverType PaintMoverType = ::PaintMoverType::Galaxy;

  template <class V> void fields(V& v) {
    v("name", name); v("PaintName", PaintName); v("Rarity", Rarity); v("Material", Material); v("Icon", Icon);
    v("Currency", Currency); v("Price", Price); v("Order", Order); v("Hidden", Hidden);
    v("Animated", Animated); v("PaintMoverType", PaintMoverType);
  }
};

// A body colour.
struct CarColorPaint : PartInfo {
  std::string name;
  engine::Color Color = engine::Color::white();
  engine::Color SpecularColor = engine::Color::white();
  engine::Color RimColor = engine::Color::white();
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  template <class V> void fields(V& v) {
    v("name", name); v("Color", Color); v("SpecularColor", SpecularColor); v("RimColor", RimColor);
    v("Currency", Currency); v("Price", Price); v("Order", Order); v("Hidden", Hidden);
  }
};

// A neon underglow light; `LightMaterial` is its colour (opaque black: no neon).
struct CarLight : PartInfo {
  std::string name;
  std::string Name;
  engine::Color LightMaterial = engine::Color::black();
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  template <class V> void fields(V& v) {
    v("name", name); v("Name", Name); v("LightMaterial", LightMaterial); v("Currency", Currency);
    v("Price", Price); v("Order", Order); v("Hidden", Hidden);
  }
};

// A roof sign.
struct CarSign : PartInfo {
  std::string name;
  std::string Name;
  ObjectRarity Rarity = ObjectRarity::Common;
  GORef SignPrefab;
  TexureRef Icon;
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  template <class V> void fields(V& v) {
    v("name", name); v("Name", Name); v("Rarity", Rarity); v("SignPrefab", SignPrefab); v("Icon", Icon);
    v("Currency", Currency); v("Price", Price); v("Order", Order); v("Hidden", Hidden);
  }
};

// A pair of wheels.
struct CarWheel : PartInfo {
  std::string name;
  std::string Name;
  ObjectRarity Rarity = ObjectRarity::Common;
  GORef RightWheel;
  GORef LeftWheel;
  TexureRef Icon;
  ::Currency Currency = ::Currency::Gold;
  int Price = 0;
  int Order = 0;
  bool Hidden = false;
  template <class V> void fields(V& v) {
    v("name", name); v("Name", Name); v("Rarity", Rarity); v("RightWheel", RightWheel); v("LeftWheel", LeftWheel);
    v("Icon", Icon); v("Currency", Currency); v("Price", Price); v("Order", Order); v("Hidden", Hidden);
  }
};

// The interface of the five part-option containers. Lookups never fail loudly: a name that matches
// nothing gives the container's miss value (0, or -1 for the decal list); an index outside the list
// gives nothing.
class PartsContainer {
 public:
  virtual ~PartsContainer() = default;
  // The element of the listing list as T; nothing when the index is outside it or the element is no T.
  template <class T>
  const T* GetPartsInfoByIndex(int index) const {
    return dynamic_cast<const T*>(partAt(index));
  }
  virtual int GetPartsIndexByName(const std::string& name) const = 0;
  virtual int GetPartsAmount() const = 0;
  virtual const GORef& GetIconPrefab() const = 0;

 protected:
  virtual const PartInfo* partAt(int index) const = 0;
};

// Body colours; entry 0 is the white base colour.
class PaintsContainer : public ConfigAsset, public PartsContainer {
 public:
  GORef IconPrefab;
  std::vector<CarColorPaint> ColorPaints;

  int GetPartsIndexByName(const std::string& name) const override;  // 0 when none
  int GetPartsAmount() const override { return static_cast<int>(ColorPaints.size()); }
  const GORef& GetIconPrefab() const override { return IconPrefab; }
  // The first body colour; nothing when the list is empty.
  const CarColorPaint* GetWhiteColor() const { return ColorPaints.empty() ? nullptr : &ColorPaints.front(); }

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("ColorPaints", ColorPaints); }

 protected:
  const PartInfo* partAt(int index) const override;
};

// Decal paints: saved choices index `CommonPaints` by name; `Colors` is filled by the garage at run time
// with every car's paints, car after car, and is what the list counts and indexes.
class ColorsContainer : public ConfigAsset, public PartsContainer {
 public:
  GORef IconPrefab;
  std::vector<CarPaint> CommonPaints;
  std::vector<CarPaint> Colors;

  int GetPartsIndexByName(const std::string& name) const override;  // -1 when none
  int GetPartsAmount() const override { return static_cast<int>(Colors.size()); }
  const GORef& GetIconPrefab() const override { return IconPrefab; }
  // A paint of `CommonPaints` by its asset name; nothing when none has it.
  const CarPaint* FindCommonPaint(const std::string& name) const;

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("CommonPaints", CommonPaints); v("Colors", Colors); }

 protected:
  const PartInfo* partAt(int index) const override;
};

// Neon lights; entry 0 is "no neon" (opaque black).
class LightsContainer : public ConfigAsset, public PartsContainer {
 public:
  GORef IconPrefab;
  std::vector<CarLight> Lights;

  int GetPartsIndexByName(const std::string& name) const override;  // 0 when none
  int GetPartsAmount() const override { return static_cast<int>(Lights.size()); }
  const GORef& GetIconPrefab() const override { return IconPrefab; }

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("Lights", Lights); }

 protected:
  const PartInfo* partAt(int index) const override;
};

// Roof signs; entry 0 is "no sign".
class SignsContainer : public ConfigAsset, public PartsContainer {
 public:
  GORef IconPrefab;
  std::vector<CarSign> CarSigns;

  int GetPartsIndexByName(const std::string& name) const override;  // 0 when none
  int GetPartsAmount() const override { return static_cast<int>(CarSigns.size()); }
  const GORef& GetIconPrefab() const override { return IconPrefab; }

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("CarSigns", CarSigns); }

 protected:
  const PartInfo* partAt(int index) const override;
};

class WheelsContainer : public ConfigAsset, public PartsContainer {
 public:
  GORef IconPrefab;
  std::vector<CarWheel> Wheels;

  int GetPartsIndexByName(const std::string& name) const override;  // 0 when none
  int GetPartsAmount() const override { return static_cast<int>(Wheels.size()); }
  const GORef& GetIconPrefab() const override { return IconPrefab; }

  template <class V> void fields(V& v) { v("IconPrefab", IconPrefab); v("Wheels", Wheels); }

 protected:
  const PartInfo* partAt(int index) const override;
};

// How the two texture layers of an animated decal move.
struct PaintMoverSettings {
  bool ForceWhiteBaseColor = false;
  bool Layer1Move = false;
  float Layer1Step = 0;
  float Layer1Speed = 0;
  bool Layer2Move = false;
  float Layer2Step = 0;
  float Layer2Speed = 0;
  template <class V> void fields(V& v) {
    v("ForceWhiteBaseColor", ForceWhiteBaseColor); v("Layer1Move", Layer1Move); v("Layer1Step", Layer1Step);
    v("Layer1Speed", Layer1Speed); v("Layer2Move", Layer2Move); v("Layer2Step", Layer2Step); v("Layer2Speed", Layer2Speed);
  }
};
struct MoverSettingsTypePair {
  PaintMoverType MoverType = PaintMoverType::Galaxy;
  PaintMoverSettings MoverSettings;
  template <class V> void fields(V& v) { v("MoverType", MoverType); v("MoverSettings", MoverSettings); }
};

class PaintMoverSettingsContainer : public ConfigAsset {
 public:
  std::vector<MoverSettingsTypePair> MoverSettings;
  // The settings of the first pair of that mover type; nothing when none.
  const PaintMoverSettings* GetSettings(PaintMoverType type) const;
  template <class V> void fields(V& v) { v("MoverSettings", MoverSettings); }
};
