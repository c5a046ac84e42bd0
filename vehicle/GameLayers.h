#pragma once
// The game's named layers and tags and its one layer collision matrix. Every part of the game names layers
// through these constants; boot (and a test that builds a scene) calls Apply once the engine exists.
#include <cstdint>
#include <string_view>

namespace engine {
class PhysicsWorld;
}

namespace GameLayers {

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;  // ghost cars and the editor's drag preview
inline constexpr int UI = 5;
inline constexpr int CarBody = 6;       // "carBody": the player's car, its sign and its checkpoint trigger
inline constexpr int SpeedBooster = 7;  // speed pads (triggers the suspension still sees)
inline constexpr int Driftpoints = 8;   // drift-point gates and their pieces
inline constexpr int Checkpoints = 9;   // checkpoint, finish, restart and tutorial triggers
inline constexpr int RacingLine = 21;   // the racing line's tube: drawn, never touched
inline constexpr int Terrain = 28;      // the level's terrain

inline constexpr std::string_view kCarBody = "carBody";
inline constexpr std::string_view kSpeedBooster = "SpeedBooster";
inline constexpr std::string_view kDriftpoints = "Driftpoints";
inline constexpr std::string_view kCheckpoints = "Checkpoints";
inline constexpr std::string_view kRacingLine = "RacingLine";
inline constexpr std::string_view kTerrain = "Terrain";

// Tags the game compares.
inline constexpr std::string_view kExtremeRoadTag = "ExtremeRoad";
inline constexpr std::string_view kWheelTag = "Wheel";

// What the suspension casts hit: road surfaces (default layer, terrain) and speed pads. Not the car
// itself, ghosts, gates or triggers.
inline constexpr std::uint32_t kWheelsMask = (1u << Default) | (1u << Terrain) | (1u << SpeedBooster);

// Names the layers and sets the collision matrix on the world: ghosts meet nothing of the player's, the
// racing line meets nothing, the car never meets its own parts, and casts skip triggers unless they ask.
void Apply(engine::PhysicsWorld& world);
// Names the layers only (the editor and menus, which have no physics of their own to set).
void DefineNames();

}  // namespace GameLayers
