#pragma once
// The garage's object templates: one garage model per car, made from the car's playable template (the
// same body data, no second copy) with its named parts and without anything a run needs, and the car
// icon of the grid (built in code).
#include <string>

namespace GarageTemplates {

// Where the car list's IconPrefab points.
inline constexpr const char* kCarIconPrefab = "prefabs/ui/CarIcon.prefab";

// Every "prefabs/cars/<car>_Playable.prefab.json" below `folder` (assets/templates) as the garage model
// "prefabs/cars/<car>_Garage.prefab": meshes, decal projectors and the PartFinder kept, every other
// component dropped, and with them the objects left empty that no part names. Gives how many were
// registered.
int RegisterGarageModels(const std::string& folder);
// The garage model of one playable template's JSON text; empty when the text does not read.
std::string GarageModelOf(const std::string& playableJson, const std::string& garageName);
// The car icon template at kCarIconPrefab.
void RegisterCarIcon();

}  // namespace GarageTemplates
