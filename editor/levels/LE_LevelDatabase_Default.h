#pragma once
// The local level store: the player's own tracks as level texts in the writable data folder, listed in
// the names file "_savedLevelFileNames.txt" (one name per line), with their icons (".jpg") and editor
// run records. Listing reads the track folder (PlayerPath::PORSPath), writing the writable folder.
//
// The names file is the list of record: a rewrite keeps every name it held (tracks the listing could
// not read included) plus or minus the one saved or deleted; a names file that exists but cannot be
// read is never overwritten.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codecs/Bytes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/run/TrackDataBus.h"

// One track of the store.
struct LevelFile {
  std::string Name;
  std::string PathData;  // writable folder + "/" + name + ".txt"
  std::string PathIcon;  // writable folder + "/" + name + ".png" (the list entry loads it as ".jpg")
  TrackCustomData CustomTrackData;
  TrackSafeCustomData SafeCustomTrackData;
};

using LevelListCallback = std::function<void(std::vector<LevelFile>)>;

// The names file's text, both ways.
namespace LevelNamesFile {
inline constexpr const char* kFileName = "_savedLevelFileNames.txt";
// Names split at "\r\n" and "\n", empty entries dropped, in file order.
std::vector<std::string> Parse(std::string_view text);
// Sorted by the platform's text ordering, each followed by "\n".
std::string Write(std::vector<std::string> names);
}  // namespace LevelNamesFile

class ILevelDatabase {
 public:
  virtual ~ILevelDatabase() = default;
  // Resumable: the list arrives through the callback, from a routine on `host`.
  virtual void GetLevelListAsync(engine::Component& host, LevelListCallback callback) = 0;
  virtual void GetLevelListAsync(engine::Component& host, LevelListCallback callback, TrackType trackType) = 0;
  virtual void SaveFile(const std::string& levelName, const engine::Bytes& data, const engine::Bytes& meta,
                        int removedDuplicates, const std::vector<LevelFile>& knownFiles,
                        std::function<void(std::string)> onSaved, std::function<void()> retry) = 0;
  virtual void Delete(const LevelFile& file, std::function<void(bool)> onDeleted) = 0;
  virtual void Delete(std::vector<LevelFile>& knownFiles, const LevelFile& file,
                      std::function<void(bool)> onDeleted) = 0;
};

class LE_LevelDatabase_Default : public ILevelDatabase {
 public:
  void GetLevelListAsync(engine::Component& host, LevelListCallback callback) override;
  // Tracks of that type only (All: every track, also kept as EditorLevelsLoader's LevelFiles).
  void GetLevelListAsync(engine::Component& host, LevelListCallback callback, TrackType trackType) override;
  // A new name goes into the names file; the level text is written, with its icon when the META block
  // has one. onSaved gets the data path; it is not called when nothing could be written.
  void SaveFile(const std::string& levelName, const engine::Bytes& data, const engine::Bytes& meta,
                int removedDuplicates, const std::vector<LevelFile>& knownFiles, std::function<void(std::string)> onSaved,
                std::function<void()> retry) override;
  // The level text goes first: when it stays, false and nothing else changes. Then the names file, the
  // list entry, the run record and the icon.
  void Delete(const LevelFile& file, std::function<void(bool)> onDeleted) override;
  void Delete(std::vector<LevelFile>& knownFiles, const LevelFile& file, std::function<void(bool)> onDeleted) override;

  // The routine behind GetLevelListAsync (nothing for the type: every track, not kept).
  static engine::Routine ListRoutine(LevelListCallback callback, std::optional<TrackType> trackType);
  // The record of a stored track; nothing (with a log line) when its level text or custom data does not read.
  static std::optional<LevelFile> ReadLevelFile(const std::string& folder, const std::string& name);
  // The paths of a name in the writable folder ("" for a name that cannot be a file name).
  static std::string DataPathOf(const std::string& name);
  static std::string IconPathOf(const std::string& name);  // the ".png" of the record
  static std::string JpgPathOf(const std::string& name);   // the icon file saving writes

  // Header readers: bytes only, neither the scene nor the editor is touched.
  // The custom data of a DATA block; nothing (logged) when the block or its custom data does not read.
  static std::optional<TrackCustomData> LoadCustomData(engine::ByteView data);
  // The class letter of a META block; C, the value of a new record, when it does not read (logged).
  static TrackSafeCustomData LoadSafeCustomData(engine::ByteView meta);
  // The JSON texts of the two records: an object whose fields, where present, are integers inside their
  // enum's list (absent ones keep `base`); nothing otherwise.
  static std::optional<TrackCustomData> ParseCustomData(std::string_view json, TrackCustomData base = {});
  static std::optional<TrackSafeCustomData> ParseSafeCustomData(std::string_view json, TrackSafeCustomData base = {});
};
