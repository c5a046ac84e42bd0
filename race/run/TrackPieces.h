#pragma once
// The track pieces: object templates under assets/templates/track/, registered at "track/" + their path
// ("track/road/Straight"), the resource path that level files store. Boot calls Register() after the
// layers are named and the other component types are in, before any level is read.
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

// The physic materials of the surfaces, by the names the surface list of the configuration uses.
inline constexpr const char* kRoadSurface = "Road";
inline constexpr const char* kGrassSurface = "Grass";
inline constexpr const char* kExtremeRoadSurface = "ExtremeRoad";

// Defines the surfaces' physic materials.
void DefineSurfaces();
// The component types the pieces name: LE_Object, the run objects' components and the labels.
void RegisterComponentTypes();
// Every template file of the folder (default: the asset folder's templates/track); gives how many.
int RegisterTemplates(const std::string& folder = {});
// All of the above, with the road meshes.
int Register();

}  // namespace TrackPieces
