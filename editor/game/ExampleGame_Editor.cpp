#include "editor/game/ExampleGame_Editor.h"

#include "race/run/TrackDataBus.h"

std::string ExampleGame_Editor::GetTrackName() {
  return GetTrackName(TrackDataBus::Instance().Data.CustomData.BiomeType);
}

std::string ExampleGame_Editor::GetTrackName(BiomeType biome) {
  return biome == BiomeType::Day ? "Track_day" : "Track_night";
}
