#pragma once
// The car's test scene, laid out from the shipped test templates (assets/templates/testscene): one wide
// flat ground and, on lanes of their own, a long straight ending in a wall, a checkpoint, a ramp, a grass
// patch and a stretch of extreme road. TestDriver holds throttle, brake and steering through the keyboard
// the car's input actions read, as a player would.
#include <string>

#include "engine/base/Math.h"
#include "engine/input/Devices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace TestScene {

inline std::string TemplatesFolder() { return std::string(GAME_SOURCE_DIR) + "/assets/templates"; }

// Lanes along +Z; each test spawns its car at the start of one.
inline constexpr float kStartZ = -900;
inline constexpr float kStraightX = 0;   // the long straight, its checkpoint and the wall at its end
inline constexpr float kWallZ = 900;
inline constexpr float kCheckpointZ = -800;
inline constexpr float kRampX = -60;     // a ramp 100 m after the lane's start
inline constexpr float kRampZ = -800;
inline constexpr float kGrassX = 60;     // grass from 40 m after the lane's start
inline constexpr float kGrassZ = -840;
inline constexpr float kExtremeX = 120;  // extreme road from 40 m after the lane's start
inline constexpr float kExtremeZ = -840;

inline engine::GameObject* Place(const char* name, engine::Vector3 at, engine::Quaternion rotation = {}) {
  engine::GameObject* go = engine::Templates::instantiate(std::string("testscene/") + name);
  if (go) go->transform().setPositionAndRotation(go->transform().position() + at, rotation);
  return go;
}

// Every piece at its place. The templates must be registered (VehicleTemplates::RegisterAll).
inline void Build() {
  Place("Ground", {});
  Place("Wall", {kStraightX, 0, kWallZ});
  Place("Checkpoint", {kStraightX, 0, kCheckpointZ});
  Place("Ramp", {kRampX, 0, kRampZ});
  Place("Grass", {kGrassX, 0, kGrassZ + 20});
  Place("ExtremeRoad", {kExtremeX, 0, kExtremeZ + 20});
}

}  // namespace TestScene

// Holds the car's controls on the keyboard.
class TestDriver {
 public:
  explicit TestDriver(engine::Keyboard& keyboard) : k_(keyboard) {}
  void Throttle() { Pedals(true, false); }
  void Reverse() { Pedals(false, true); }
  void Coast() { Pedals(false, false); }
  void Brake(bool on) { k_.setKey("space", on); }
  // -1 left, 0 straight, 1 right.
  void Steer(int direction) {
    k_.setKey("a", direction < 0);
    k_.setKey("d", direction > 0);
  }
  // Keeps the car on the line x = lineX heading +Z: a steer toward the line, eased by the sideways speed.
  void KeepLine(const Tarvik::OndrimaVehicleController& car, float lineX) {
    float x = car.transform().position().x;
    float sideways = car.transform().forward().x;
    float error = (lineX - x) * 0.05f - sideways * 2;
    Steer(error > 0.02f ? 1 : (error < -0.02f ? -1 : 0));
  }
  void Release() {
    Coast();
    Brake(false);
    Steer(0);
  }

 private:
  void Pedals(bool forward, bool back) {
    k_.setKey("w", forward);
    k_.setKey("s", back);
  }
  engine::Keyboard& k_;
};
