#pragma once
// The level-text store: a track's two blocks as one text, Base64(DATA) + "#" + Base64(META), in a file
// named after the track in the writable data folder (read from the track folder).
#include <functional>
#include <string>

#include "editor/levels/LE_ExtensionInterface.h"
#include "engine/codecs/Bytes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class ExampleGame_LoadSave {
 public:
  // The file (track name + ".txt") that the load routines read; the run scene sets it before loading.
  static inline std::string LEVEL_FILE_NAME;

  // Writes the level text of the run record's track (`name` is not used); returns the report text.
  static std::string SaveByFileName(const std::string& name, const engine::Bytes& data, const engine::Bytes& meta);
  // Writes path + ".txt"; returns the report text (empty when the write failed).
  static std::string SaveByFilePath(const std::string& path, const engine::Bytes& data, const engine::Bytes& meta);

  // [data, meta], or nothing for an empty text or an unknown format.
  static LevelBytes LoadFromStr(const std::string& text);
  static void LoadFromStr(const std::string& text, const LevelLoadedCallback& callback);
  // Reads path + ".txt" at once.
  static LevelBytes LoadByFilePath(const std::string& path);
  // LoadByFilePath of the track folder joined with `name`.
  static LevelBytes LoadCorName(const std::string& name);

  // Routines that read the file through a file request and end by calling the callback.
  static engine::Routine LoadRoutineByFileName(std::string name, LevelLoadedCallback callback);
  static engine::Routine LoadRoutineByFilePath(std::string path, LevelLoadedCallback callback);
  // Starts LoadRoutineByFileName(LEVEL_FILE_NAME) on `owner`; returns an empty array at once.
  static engine::Bytes GetLevel(engine::Component& owner, LevelLoadedCallback callback);

  // True when the writable data folder holds "/" + name (the caller includes ".txt").
  static bool IsLevelFileFound(const std::string& name);
  // Registers the load and save handlers of the editor's extension points.
  static void Init();
};

class TrackReaderWriter {
 public:
  // The server form of a stored level text: Base64 of its raw DEFLATE.
  static std::string ReadTrack(const std::string& filePath);
  static std::string ReadTrackRaw(const std::string& filePath);
  // The level text of a server form; empty (with an error) when it does not decode.
  static std::string WriteTrack(const std::string& serverText);
};

class UtilityPlatformIO {
 public:
  // Creates or replaces the file (atomically); false on failure.
  static bool SaveToFile(const std::string& path, const engine::Bytes& bytes);
  static bool SaveToFile(const std::string& path, const std::string& text);
  // "file://" in front unless the path already holds it.
  static std::string FixFilePath(const std::string& path);
};
