#include "race/run/TrackPieces.h"

#include <memory>

#include "editor/kit/LE_Object.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateBuilder.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/StartRace.h"
#include "race/run/TrackMeshes.h"

namespace TrackPieces {

namespace {

std::shared_ptr<engine::PhysicMaterial> surface(const char* name, float staticFriction, float dynamicFriction) {
  auto m = engine::PhysicMaterial::create(name);
  m->staticFriction = staticFriction;
  m->dynamicFriction = dynamicFriction;
  return m;
}

}  // namespace

void DefineSurfaces() {
  // The wheels take their grip from the handling sets; these frictions are for the body against the ground.
  engine::PhysicMaterial::define(surface(kRoadSurface, 0.6f, 0.6f));
  engine::PhysicMaterial::define(surface(kGrassSurface, 0.5f, 0.4f));
  engine::PhysicMaterial::define(surface(kExtremeRoadSurface, 0.6f, 0.6f));
}

void RegisterComponentTypes() {
  engine::ComponentTypes::add<LE_Object>("LE_Object");
  engine::ComponentTypes::add<StartRace>("StartRace");
  engine::ComponentTypes::add<CheckpointTimer>("CheckpointTimer");
  engine::ComponentTypes::add<Finish>("Finish");
  engine::ComponentTypes::add<SpawnpointInjecter>("SpawnpointInjecter");
}

int RegisterTemplates(const std::string& folder) {
  const std::string from = folder.empty() ? engine::TextResources::root() + "/templates/track" : folder;
  return engine::TemplateBuilder::registerFolder(from, kPrefix);
}

int Register() {
  DefineSurfaces();
  TrackMeshes::Register();
  RegisterComponentTypes();
  return RegisterTemplates();
}

}  // namespace TrackPieces
