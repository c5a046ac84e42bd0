#include "race/run/TrackPieces.h"

#include <memory>

#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToObject.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateBuilder.h"
#include "race/run/Finish.h"
#include "race/run/StartRace.h"
#include "race/run/TrackMeshes.h"
#include "vehicle/VehicleTemplates.h"

namespace TrackPieces {

void RegisterComponentTypes() {
  engine::ComponentTypes::add<LE_Object>("LE_Object");
  engine::ComponentTypes::add<S_SnapToObject>("S_SnapToObject");
  engine::ComponentTypes::add<StartRace>("StartRace");
  engine::ComponentTypes::add<Finish>("Finish");
}

void Prepare() {
  VehicleTemplates::DefineSurfaces();
  VehicleTemplates::RegisterComponentTypes();  // with the types above
  TrackMeshes::Register();
}

int RegisterTemplates(const std::string& folder) {
  const std::string from = folder.empty() ? engine::TextResources::root() + "/templates/track" : folder;
  return engine::TemplateBuilder::registerFolder(from, kPrefix);
}

int Register() {
  Prepare();
  return RegisterTemplates();
}

}  // namespace TrackPieces
