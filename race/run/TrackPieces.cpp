/*
 * Makes the track pieces available as templates. Files are read last, after the surfaces,
 * component types and road meshes they name have been registered. Register runs both stages, while
 * a caller with its own folder can call Prepare and then RegisterTemplates.
 */
#include "race/run/TrackPieces.h"

#include <memory>

#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToObject.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateBuilder.h"
#include "race/props/DriftpointDestruction.h"
#include "race/props/LightsRotation.h"
#include "race/props/SpeedBoost.h"
#include "race/props/TextureMovers.h"
#include "race/props/TriggerRestart.h"
#include "race/run/Finish.h"
#include "race/run/StartRace.h"
#include "race/run/TrackMeshes.h"
#include "vehicle/VehicleTemplates.h"

namespace TrackPieces {

// The string is the name a piece file uses for the type, so renaming one here means changing the
// files too.
void RegisterComponentTypes() {
  engine::ComponentTypes::add<LE_Object>("LE_Object");
  engine::ComponentTypes::add<S_SnapToObject>("S_SnapToObject");
  engine::ComponentTypes::add<StartRace>("StartRace");
  engine::ComponentTypes::add<Finish>("Finish");
  engine::ComponentTypes::add<SpeedBoost>("SpeedBoost");
  engine::ComponentTypes::add<DriftpointDestruction>("DriftpointDestruction");
  engine::ComponentTypes::add<GIFMover>("GIFMover");
  engine::ComponentTypes::add<SignMover>("SignMover");
  engine::ComponentTypes::add<LightsRotation>("LightsRotation");
  engine::ComponentTypes::add<TriggerRestart>("TriggerRestart");
  engine::ComponentTypes::add<TriggerRestartSwitcher>("TriggerRestartSwitcher");
}

void Prepare() {
  VehicleTemplates::DefineSurfaces();
  VehicleTemplates::RegisterComponentTypes();  // with the types above
  TrackMeshes::Register();
}

// An empty folder means the asset folder's own pieces; from any folder the templates land under
// the same "track/" prefix.
int RegisterTemplates(const std::string& folder) {
  const std::string from = folder.empty() ? engine::TextResources::root() + "/templates/track" : folder;
  return engine::TemplateBuilder::registerFolder(from, kPrefix);
}

int Register() {
  Prepare();
  return RegisterTemplates();
}

}  // namespace TrackPieces
