#include "vehicle/GameLayers.h"

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"

namespace GameLayers {

void DefineNames() {
  engine::Layers::define(CarBody, std::string(kCarBody));
  engine::Layers::define(SpeedBooster, std::string(kSpeedBooster));
  engine::Layers::define(Driftpoints, std::string(kDriftpoints));
  engine::Layers::define(Checkpoints, std::string(kCheckpoints));
  engine::Layers::define(RacingLine, std::string(kRacingLine));
  engine::Layers::define(Terrain, std::string(kTerrain));
}

void Apply(engine::PhysicsWorld& world) {
  DefineNames();
  for (int layer : {IgnoreRaycast, CarBody, SpeedBooster, Driftpoints, Checkpoints})
    world.ignoreLayerCollision(IgnoreRaycast, layer);
  // The sign rides on its own kinematic body inside the car's body collider.
  world.ignoreLayerCollision(CarBody, CarBody);
  world.ignoreLayerCollision(Checkpoints, Checkpoints);
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) world.ignoreLayerCollision(RacingLine, layer);
  // Ground, slope and extreme-road rays look at solid ground only; the suspension asks for triggers
  // itself, so a wheel over a speed pad loses its support there.
  world.queriesHitTriggers = false;
}

}  // namespace GameLayers
