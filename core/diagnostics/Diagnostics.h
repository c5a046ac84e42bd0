#pragma once
// Small diagnostics and scene helpers: the frame counter, the camera texture switch, the price test,
// the collider baked from a skinned mesh, the transform follower, and marker components.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

// Shows the frames per second about once a second; the settings switch it with "setShowFPS".
class FPSDisplayer : public engine::Component {
 public:
  engine::Ptr<engine::Text> _fpsText;
  float count = 0;  // game seconds of the next refresh

  // Activates or deactivates the first two child objects.
  void SwitchFPS(bool active);

  void awake() override;
  void update() override;

 private:
  float smoothDelta_ = 0;  // seconds, smoothed over recent frames
};

// While enabled the main camera also renders the opaque colour and depth textures.
class FPS_PerPlatformSettings : public engine::Component {
 public:
  bool defaultOpaueColorUsing = false;
  bool defaultDepthUsing = false;
  void onEnable() override;
  void onDisable() override;
};

// A price test nothing calls: logs the price times oldPriceMult, with the price's suffix.
class MethodTester : public engine::Component {
 public:
  float oldPriceMult = 3;
  std::string price;
  // "1,99 $" with 3 gives "6 $" (the number rounded half to even). A price without a number is a
  // GameError.
  void GetOldPrice1();
};

// Bakes the skinned mesh in its pose at start into a mesh collider; drops the renderer when asked.
class skinnedCollider : public engine::Component {
 public:
  bool invisibleCollider = true;
  std::shared_ptr<engine::Mesh> bakedMesh;
  engine::Ptr<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  void start() override;
};

// Each frame: the target's position and, with faceForward, its forward direction.
class FollowTransform : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> targetTransform;  // the object whose transform is followed
  bool faceForward = false;
  void update() override;
};

enum class MaterialTypeEnum { Plaster = 0, Metall = 1, Folliage = 2, Rock = 3, Wood = 4, Brick = 5, Concrete = 6, Dirt = 7, Glass = 8, Water = 9 };

// A surface tag; nothing reads it.
class MaterialType : public engine::Component {
 public:
  MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};

class ResetVehicle;  // vehicle/run

// Holds references only.
class CarChanger : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::GameObject>> _vehicles;
  ResetVehicle* _vehicleReseter = nullptr;
};

class FPS_UseLight : public engine::Component {};
class FPS_CustomLight : public engine::Component {};

// Marker types without effect.
struct Win_Hacks {};
struct Win_Hacks2 {};
