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

// Where the five part lists' IconPrefab point, in tab order.
inline constexpr const char* kPaintIconPrefab = "prefabs/ui/ColorIcon.prefab";
inline constexpr const char* kDecalIconPrefab = "prefabs/ui/DecalIcon.prefab";
inline constexpr const char* kNeonIconPrefab = "prefabs/ui/LightIcon.prefab";
inline constexpr const char* kWheelIconPrefab = "prefabs/ui/WheelIcon.prefab";
inline constexpr const char* kSignIconPrefab = "prefabs/ui/SignIcon.prefab";
// The five customization icon templates: colour and neon a tinted swatch; decal, wheels and sign a
// label, picture, rarity headers and a lock holding both price badges (hiding the lock hides them).
void RegisterCustomizationIcons();

// A banner with a showcase car (DecalBannerSetup): the first car's garage model in white on the second
// wheels, showing the animated decals and the first car's own, three seconds each.
inline constexpr const char* kDecalBannerPrefab = "prefabs/ui/DecalBanner.prefab";
void RegisterDecalBanner();

// The body shader ("CarBody": "_Color", "_SpecularColor", "_RimColor", "_Layer1Tex", "_Layer2Tex").
inline constexpr const char* kBodyShader = "CarBody";
// Every decal of the decal list's file (assets/config/ColorsContainer.json) as a body material at its
// path; the animated ones get their two layer textures. Gives how many were registered.
int RegisterDecalMaterials(const std::string& colorsContainerFile);

}  // namespace GarageTemplates
