#pragma once
// The two byte blocks of a stored track, as plain records: the DATA block (track settings, optional
// terrain, placed objects, snap links) and the META block (pairs, icon, class letter). Every number is
// little-endian; strings carry a 7-bit length prefix. Version 3 is written; 1, 2 and 3 are read.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/codecs/Bytes.h"

namespace LevelBlocks {

inline constexpr std::uint8_t kWrittenVersion = 3;

struct ObjectRecord {
  std::int32_t uid = 0;  // not stored by version 1
  std::string resourcePath;
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 scale{1, 1, 1};
  bool sleepingAtStart = false;  // not stored by version 1
  bool hasColor = false;
  engine::Color color = engine::Color::white();  // alpha is not stored
  bool hasVariation = false;     // only version 3 stores it
  std::int32_t variation = 0;
  bool operator==(const ObjectRecord&) const = default;
};

struct TerrainRecord {
  std::int32_t heightmapResolution = 0;
  engine::Vector3 size;
  std::vector<float> heights;  // R x R, row by row
  std::int32_t alphamapResolution = 0;
  std::int32_t alphamapWidth = 0;
  std::int32_t alphamapHeight = 0;
  std::int32_t alphamapLayers = 0;
  std::vector<std::int32_t> layerTextures;  // index into the caller's texture array, -1 when absent
  std::vector<float> splatWeights;          // W x H x L, layer innermost
  bool operator==(const TerrainRecord&) const = default;
};

struct DataBlock {
  std::uint8_t version = kWrittenVersion;
  std::string customData;  // JSON text of the track's custom data
  std::vector<TerrainRecord> terrains;
  std::vector<ObjectRecord> objects;
  std::vector<std::pair<std::string, std::int32_t>> snapLinks;  // in the map's order
  bool operator==(const DataBlock&) const = default;
};

struct MetaBlock {
  std::uint8_t version = kWrittenVersion;
  std::vector<std::pair<std::string, std::string>> pairs;
  engine::Bytes icon;  // PNG bytes, empty when there is no icon
  bool hasSafeCustomData = false;
  std::string safeCustomData;  // JSON text of the track's class letter
  bool operator==(const MetaBlock&) const = default;
};

// Caps on what a read may allocate; a level beyond them is refused as corrupt.
struct Limits {
  std::int32_t maxObjects = 100000;
  std::int32_t maxTerrainResolution = 4097;
  std::int64_t maxTerrainSamples = 64LL * 1024 * 1024;  // floats of heights or splat weights
  std::int32_t maxSnapLinks = 1000000;
  std::int32_t maxMetaPairs = 10000;
  std::int32_t maxIconBytes = 16 * 1024 * 1024;
  static Limits& settings();  // the process-wide caps
};

bool isSupportedVersion(std::uint8_t version);

// Always version 3, whatever `block.version` says.
engine::Bytes writeData(const DataBlock& block);
engine::Bytes writeMeta(const MetaBlock& block);

// The result of a read: what could be read, and the first fault (empty when the block was whole).
// An unsupported version is read as version 3 and reported in `versionError`.
struct DataRead {
  DataBlock block;
  std::string error;
  std::string versionError;
  std::size_t objectCountDeclared = 0;
  bool ok() const { return error.empty(); }
};
DataRead readData(engine::ByteView bytes, const Limits& limits = Limits::settings());

// Only the version, the custom data and the terrain block(s), then the object count.
struct DataPeek {
  std::uint8_t version = 0;
  std::string customData;
  std::vector<TerrainRecord> terrains;
  std::int32_t objectCount = 0;
  std::string error;
  std::string versionError;
};
DataPeek peekData(engine::ByteView bytes, const Limits& limits = Limits::settings());

// The custom data string of a DATA block (the bytes after the version byte).
std::optional<std::string> readCustomData(engine::ByteView bytes);

struct MetaRead {
  MetaBlock block;
  std::string error;
  std::string versionError;
  bool ok() const { return error.empty(); }
};
MetaRead readMeta(engine::ByteView bytes, const Limits& limits = Limits::settings());

// The class-letter string of a META block, read 16 bytes before its end.
std::optional<std::string> readSafeCustomData(engine::ByteView bytes);

// Rewrites the version byte and the custom data of a version-3 DATA block in place, keeping every
// other byte; only when the old and new custom data have the same length. False (and `data`
// unchanged) otherwise.
bool rewriteHeaderInPlace(engine::Bytes& data, const std::string& customData);

}  // namespace LevelBlocks
