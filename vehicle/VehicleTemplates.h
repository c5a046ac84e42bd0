#pragma once
// What the car's object templates need at boot: the component types they name and the ground surfaces
// their colliders name. Boot order: the layers (GameLayers), these, then the template files.
#include <string>

namespace VehicleTemplates {

// The car's components (and the parts of other folders the car and track templates name) by type name.
void RegisterComponentTypes();
// The ground surfaces of the surface list, by the names the surface pairs give: "Road", "Grass",
// "ExtremeRoad".
void DefineSurfaces();
// ".mat" files of the asset folder become materials: a JSON object with "name", "shader" and "color"
// ([r, g, b, a]); the lamp, back-light and skid-mark materials the configuration names are such files.
void RegisterMaterialLoader();
// The material loader, layers, surfaces, component types, the track pieces' road meshes, then every template file below
// `folder` (assets/templates) at its path below the folder without ".json". Gives how many templates were registered.
int RegisterAll(const std::string& folder);

}  // namespace VehicleTemplates
