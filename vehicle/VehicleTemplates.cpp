/*
 * Makes the names used in template files resolvable, then registers the files themselves.
 * Component types, surfaces, layers, road meshes and the material loader all go into shared engine
 * tables, so nothing is kept here. RegisterAll is the entry point that runs the steps in order,
 * with the template folder last because its files refer to what the earlier steps define.
 */
#include "vehicle/VehicleTemplates.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/render/Material.h"
#include "engine/storage/Files.h"
#include "engine/audio/EngineSound.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateBuilder.h"
#include "garage/PartFinder.h"
#include "race/ghosts/ShadowRunnerScript.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackMeshes.h"
#include "race/run/TrackPieces.h"
#include "race/screens/TutorialManager.h"
#include "vehicle/GameLayers.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/CustomBodyFriction.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/EngineSound.h"
#include "vehicle/physics/EngineSoundBridge.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/physics/VehicleBodyJoint.h"
#include "vehicle/physics/VehicleInAirController.h"
#include "vehicle/run/CheckpointDetector.h"

namespace VehicleTemplates {

// Each string is the type name a template file uses, so renaming one here means changing the files
// that mention it. A component missing from the list cannot be found by name.
void RegisterComponentTypes() {
  using engine::ComponentTypes;
  ComponentTypes::add<Tarvik::OndrimaVehicleController>("OndrimaVehicleController");
  ComponentTypes::add<Tarvik::GearSystem>("GearSystem");
  ComponentTypes::add<Tarvik::EngineSound>("EngineSound");
  ComponentTypes::add<Tarvik::EngineSoundBridge>("EngineSoundBridge");
  ComponentTypes::add<engine::EngineSoundSynth>("EngineSoundSynth");
  ComponentTypes::add<Tarvik::VehicleBodyJoint>("VehicleBodyJoint");
  ComponentTypes::add<Tarvik::WheelSkid>("WheelSkid");
  ComponentTypes::add<Tarvik::Skidmarks>("Skidmarks");
  ComponentTypes::add<Tarvik::TireSmoke>("TireSmoke");
  ComponentTypes::add<Tarvik::CustomBodyFriction>("CustomBodyFriction");
  ComponentTypes::add<CarCollision>("CarCollision");
  ComponentTypes::add<VehicleInAirController>("VehicleInAirController");
  ComponentTypes::add<AngularVelocityReducer>("AngularVelocityReducer");
  ComponentTypes::add<CarAudio>("CarAudio");
  ComponentTypes::add<CheckpointDetector>("CheckpointDetector");
  ComponentTypes::add<PartFinder>("PartFinder");
  ComponentTypes::add<SpawnpointInjecter>("SpawnpointInjecter");
  ComponentTypes::add<CheckpointTimer>("CheckpointTimer");
  ComponentTypes::add<ShadowRunnerScript>("ShadowRunnerScript");
  ComponentTypes::add<ShadowWheelsRotator>("ShadowWheelsRotator");
  ComponentTypes::add<TutorialTrigger>("TutorialTrigger");
  TrackPieces::RegisterComponentTypes();
}

void DefineSurfaces() {
  // Static and dynamic friction get the same value, so a surface grips alike at rest and while
  // sliding.
  auto surface = [](const char* name, float friction) {
    auto m = engine::PhysicMaterial::create(name);
    m->staticFriction = friction;
    m->dynamicFriction = friction;
    engine::PhysicMaterial::define(std::move(m));
  };
  surface("Road", 0.6f);
  surface("Grass", 0.5f);
  // Same friction as Road; here the two differ only by name, which is what other code can tell
  // them apart by.
  surface("ExtremeRoad", 0.6f);
}

void RegisterMaterialLoader() {
  engine::AssetTable::registerLoader(".mat", [](const std::string& file) -> std::shared_ptr<engine::Object> {
    auto text = engine::readTextFile(file);
    // A file that cannot be read and text that cannot be parsed both end as an empty optional, so
    // one check below covers them along with JSON that is not an object.
    auto json = text ? engine::parseJson(*text, file) : std::nullopt;
    if (!json || !json->is_object()) {
      engine::Log::warning("Material file " + file + " cannot be read: no material");
      return nullptr;
    }
    // Missing keys fall back to defaults, so an empty object still gives a Standard material
    // called "Material".
    std::string name = json->value("name", std::string("Material"));
    std::string shader = json->value("shader", std::string("Standard"));
    auto material = engine::Material::create(shader, name);
    // The colour is optional: without a four-element array the material keeps the one it was
    // created with.
    if (auto c = json->find("color"); c != json->end() && c->is_array() && c->size() == 4) {
      engine::Color colour;
      bool numbers = true;
      // All four entries are checked before any is converted, because converting a non-number
      // would throw. [1, 0, 0, "x"] logs a warning and still returns the material, uncoloured.
      for (std::size_t i = 0; i < 4; ++i) numbers = numbers && (*c)[i].is_number();
      if (numbers) material->setColor({(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()});
      else engine::Log::warning("Material file " + file + ": \"color\" is not four numbers");
    }
    return material;
  });
}

int RegisterAll(const std::string& folder) {
  RegisterMaterialLoader();
  GameLayers::DefineNames();
  DefineSurfaces();
  RegisterComponentTypes();
  TrackMeshes::Register();  // the road pieces name them
  // The returned count covers the template files alone, so a caller can treat 0 as nothing found.
  return engine::TemplateBuilder::registerFolder(folder);
}

}  // namespace VehicleTemplates
