#pragma once
// The game's configuration asset types, registered with the holder under their type names (the names
// the manifest uses).

// Registers every type; safe to call more than once. The holder calls it before it reads the manifest.
void RegisterConfigAssetTypes();
