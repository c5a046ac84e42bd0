#pragma once
// The track pieces: object templates under assets/templates/track/, registered at "track/" + their path
// ("track/road/Straight"), the resource path that level files store. Boot reads them with every other
// template file of assets/templates (VehicleTemplates::RegisterAll).
#include <string>
#include <string_view>

namespace TrackPieces {

inline constexpr std::string_view kPrefix = "track/";

// Run objects.
inline constexpr const char* kStart = "track/run/Start";
inline constexpr const char* kCheckpoint = "track/run/Checkpoint";
inline constexpr const char* kFinish = "track/run/Finish";
// Ground, walls and barriers.
inline constexpr const char* kGrass = "track/ground/Grass";
inline constexpr const char* kWall = "track/walls/Wall";
inline constexpr const char* kBarrier = "track/walls/Barrier";

// Road pieces are "track/road/" + their name; each has a child "Exit" where the next piece starts.
inline constexpr const char* kRoadFolder = "track/road/";
inline constexpr const char* kExit = "Exit";
inline constexpr const char* kPropsFolder = "track/props/";

// The component types only the pieces name: LE_Object, S_SnapToObject, StartRace, Finish. The game's set of template types
// (VehicleTemplates::RegisterComponentTypes) takes them in.
void RegisterComponentTypes();
// What the piece files need before they are read: the surfaces, the game's component types and the road
// meshes (boot gets the same from VehicleTemplates::RegisterAll, which reads every template file).
void Prepare();
// Every template file of the folder (default: the asset folder's templates/track); gives how many.
int RegisterTemplates(const std::string& folder = {});
// Prepare, then the pieces' files (tests and the track tool).
int Register();

}  // namespace TrackPieces
