#pragma once
// The smaller configuration assets: cup title keys, social links, graphics culling presets, shared
// resource references, editor control speeds, the fuel refill price and one message text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"
#include "core/config/ObjectRef.h"
#include "engine/render/Material.h"

class LocalizeKeysContainer : public ConfigAsset {
 public:
  std::vector<std::string> CupKeys;  // the title key of each career cup, by cup number
  template <class V> void fields(V& v) { v("CupKeys", CupKeys); }
};

struct SocialNetData {
  ::SocialNet SocialNet = ::SocialNet::YouTube;
  std::string Link;
  template <class V> void fields(V& v) { v("SocialNet", SocialNet); v("Link", Link); }
};

class SocialNetsContainer : public ConfigAsset {
 public:
  std::vector<SocialNetData> SocialNets;
  // The link of the first entry of that network; the empty text when none.
  std::string GetSocialNetLink(SocialNet socialNet) const;
  template <class V> void fields(V& v) { v("SocialNets", SocialNets); }
};

// One engine layer's culling entry, in the form the platform's per-layer culling takes.
struct LayerCullInfo {
  std::string layerName;
  bool useDefault = true;
  float distance = 0;  // m
  float editorMin = 0;
  float editorMax = 0;
  template <class V> void fields(V& v) {
    v("layerName", layerName); v("useDefault", useDefault); v("distance", distance);
    v("editorMin", editorMin); v("editorMax", editorMax);
  }
};

class PerLayerCullingSettings : public ConfigAsset {
 public:
  static constexpr int kLayers = 32;
  std::vector<LayerCullInfo> LayerCullInfoArray = std::vector<LayerCullInfo>(kLayers);  // index = layer number
  template <class V> void fields(V& v) { v("LayerCullInfoArray", LayerCullInfoArray); }
};

class GraphicsSettingsContainer : public ConfigAsset {
 public:
  std::vector<PerLayerCullingSettings> _perLayerCullingSettings;  // one per graphics quality level
  // The settings of that quality level; nothing outside the list.
  const PerLayerCullingSettings* GetPLCSettings(int index) const;
  template <class V> void fields(V& v) { v("_perLayerCullingSettings", _perLayerCullingSettings); }
};

struct OutlineMatNamePair {
  std::string Name;
  MaterialRef Material;
  template <class V> void fields(V& v) { v("Name", Name); v("Material", Material); }
};

class RecourcesReferencesContainer : public ConfigAsset {
 public:
  GORef OutlineShader;
  std::vector<OutlineMatNamePair> OutlineMaterials;
  GORef RootMap;  // the editor's root object map
  MaterialRef TurnedOnBacklightsMaterial;
  template <class V> void fields(V& v) {
    v("OutlineShader", OutlineShader); v("OutlineMaterials", OutlineMaterials); v("RootMap", RootMap);
    v("TurnedOnBacklightsMaterial", TurnedOnBacklightsMaterial);
  }
};

// How a scrolling material of a track prop moves (MaterialMover).
enum class MovementType {
  NONE = 0, Right = 1, Left = 2, Up = 3, Down = 4, Warning = 5, Veldrano = 6, BigRight = 7, BigLeft = 8, BigUp = 9,
  BigDown = 10, GIF = 11, GOGO = 12, STOP = 13,
};

struct MoverSettings {
  MaterialRef OriginalMaterial;
  std::shared_ptr<engine::Material> InstanceMaterial;  // made by the mover from OriginalMaterial
  ::MovementType MovementType = ::MovementType::NONE;
  std::int32_t MaterialIndex = 0;  // the renderer slot the material goes to
  float Speed = 1;
  float Step = 0;
  template <class V> void fields(V& v) {
    v("OriginalMaterial", OriginalMaterial); v("MovementType", MovementType); v("MaterialIndex", MaterialIndex);
    v("Speed", Speed); v("Step", Step);
  }
};

class MaterialMoverSettings : public ConfigAsset {
 public:
  std::vector<MoverSettings> MovementSettings;
  template <class V> void fields(V& v) { v("MovementSettings", MovementSettings); }
};

// The track editor's camera and object movement. The asset is shared for the whole process, so values
// written into it stay until changed again.
class EditorControlsSettings : public ConfigAsset {
 public:
  float MovementSpeed = 25;
  float RotationSpeed = 15;
  float MaxRotationSpeed = 3;
  float TimeBeforeAcceleration = 1;  // seconds
  float MovementAdditionalSpeed = 40;
  float AccelerationFactorPerFrame = 25;
  float MaxSpeedAllowed = 100;
  float YDetectionLength = 5;
  template <class V> void fields(V& v) {
    v("MovementSpeed", MovementSpeed); v("RotationSpeed", RotationSpeed); v("MaxRotationSpeed", MaxRotationSpeed);
    v("TimeBeforeAcceleration", TimeBeforeAcceleration); v("MovementAdditionalSpeed", MovementAdditionalSpeed);
    v("AccelerationFactorPerFrame", AccelerationFactorPerFrame); v("MaxSpeedAllowed", MaxSpeedAllowed);
    v("YDetectionLength", YDetectionLength);
  }
};

// The fuel tank's refill for Gold: the menu's refill label shows it and the game server charges it.
class FuelSettings : public ConfigAsset {
 public:
  int RefillPrice = 40;  // Gold
  template <class V> void fields(V& v) { v("RefillPrice", RefillPrice); }
};

struct ErrorMessagedCfg {
  // The exception's message follows the closing blank.
  static constexpr const char* FailedToLoadServerTrackMeta = "Failed to load server track meta data. Exception: ";
};
