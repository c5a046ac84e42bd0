#include "editor/levels/LevelBlocks.h"

#include <unordered_set>

#include "engine/codecs/Binary.h"
#include "engine/runtime/Settings.h"

namespace LevelBlocks {

using engine::BinaryReader;
using engine::BinaryWriter;
using engine::ByteView;
using engine::Bytes;

namespace {

constexpr std::uint8_t kVersions[] = {1, 2, 3};

// Smallest byte size of one object record of each version, used to bound counts before allocating.
constexpr std::size_t minObjectRecord(std::uint8_t version) {
  // path length byte + position + rotation + scale + has-colour
  std::size_t base = 1 + 12 + 16 + 12 + 1;
  if (version == 1) return base;
  base += 4 + 1;                          // uid, sleeping flag
  return version == 2 ? base : base + 4;  // variation
}

void writeVector(BinaryWriter& w, engine::Vector3 v) {
  w.f32(v.x);
  w.f32(v.y);
  w.f32(v.z);
}
engine::Vector3 readVector(BinaryReader& r) {
  float x = r.f32(), y = r.f32(), z = r.f32();
  return {x, y, z};
}
void writeRotation(BinaryWriter& w, engine::Quaternion q) {
  w.f32(q.x);
  w.f32(q.y);
  w.f32(q.z);
  w.f32(q.w);
}
engine::Quaternion readRotation(BinaryReader& r) {
  float x = r.f32(), y = r.f32(), z = r.f32(), w = r.f32();
  return {x, y, z, w};
}

void writeTerrain(BinaryWriter& w, const TerrainRecord& t) {
  w.i32(t.heightmapResolution);
  writeVector(w, t.size);
  w.i32(t.heightmapResolution);
  w.i32(t.heightmapResolution);
  for (float h : t.heights) w.f32(h);
  w.i32(t.alphamapResolution);
  w.i32(t.alphamapWidth);
  w.i32(t.alphamapHeight);
  w.i32(t.alphamapLayers);
  for (std::int32_t i : t.layerTextures) w.i32(i);
  for (float s : t.splatWeights) w.f32(s);
}

// Reads `count` floats after checking they fit in what is left and under the cap.
bool readFloats(BinaryReader& r, std::int64_t count, const Limits& limits, std::vector<float>& out) {
  if (count < 0 || count > limits.maxTerrainSamples || static_cast<std::uint64_t>(count) * 4 > r.remaining()) {
    r.fail();
    return false;
  }
  out.resize(static_cast<std::size_t>(count));
  for (float& f : out) f = r.f32();
  return r.ok();
}

bool readTerrain(BinaryReader& r, const Limits& limits, TerrainRecord& t, std::string& error) {
  std::int32_t res = r.i32();
  t.size = readVector(r);
  std::int32_t width = r.i32(), height = r.i32();
  if (!r.ok()) return false;
  if (res < 0 || res > limits.maxTerrainResolution || width != res || height != res) {
    error = "terrain heightmap of " + std::to_string(width) + " x " + std::to_string(height) +
            " (resolution " + std::to_string(res) + ") is not allowed";
    r.fail();
    return false;
  }
  t.heightmapResolution = res;
  if (!readFloats(r, static_cast<std::int64_t>(res) * res, limits, t.heights)) return false;
  t.alphamapResolution = r.i32();
  t.alphamapWidth = r.i32();
  t.alphamapHeight = r.i32();
  t.alphamapLayers = r.i32();
  if (!r.ok()) return false;
  if (t.alphamapWidth < 0 || t.alphamapHeight < 0 || t.alphamapLayers < 0 ||
      t.alphamapWidth > limits.maxTerrainResolution || t.alphamapHeight > limits.maxTerrainResolution ||
      t.alphamapLayers > 64) {
    error = "terrain alphamap of " + std::to_string(t.alphamapWidth) + " x " + std::to_string(t.alphamapHeight) +
            " x " + std::to_string(t.alphamapLayers) + " is not allowed";
    r.fail();
    return false;
  }
  if (static_cast<std::size_t>(t.alphamapLayers) * 4 > r.remaining()) {
    r.fail();
    return false;
  }
  t.layerTextures.resize(static_cast<std::size_t>(t.alphamapLayers));
  for (auto& i : t.layerTextures) i = r.i32();
  std::int64_t samples = static_cast<std::int64_t>(t.alphamapWidth) * t.alphamapHeight * t.alphamapLayers;
  return readFloats(r, samples, limits, t.splatWeights);
}

std::uint8_t readVersion(BinaryReader& r, std::string& versionError) {
  std::uint8_t v = r.u8();
  if (r.ok() && !isSupportedVersion(v)) {
    versionError = "unsupported version '" + std::to_string(v) + "', reading it as version 3";
    return 3;
  }
  return v;
}

// Version, custom data and terrains; shared by the full read and the peek.
bool readHeader(BinaryReader& r, const Limits& limits, std::uint8_t& version, std::string& customData,
                std::vector<TerrainRecord>& terrains, std::string& error, std::string& versionError) {
  version = readVersion(r, versionError);
  customData = r.string();
  std::int32_t terrainCount = r.i32();
  if (!r.ok()) return false;
  if (terrainCount < 0 || terrainCount > 16) {
    error = "terrain count " + std::to_string(terrainCount) + " is not allowed";
    r.fail();
    return false;
  }
  for (std::int32_t i = 0; i < terrainCount; ++i) {
    TerrainRecord t;
    if (!readTerrain(r, limits, t, error)) return false;
    terrains.push_back(std::move(t));
  }
  return r.ok();
}

std::string truncatedAt(const BinaryReader& r, const char* what) {
  return std::string("the level data is truncated or corrupt in ") + what + " (byte " + std::to_string(r.position()) +
         ")";
}

}  // namespace

Limits& Limits::settings() {
  // Read once from the game's settings ("levels.*"); the defaults stand for keys that are absent.
  static Limits l = [] {
    Limits d;
    const engine::Settings& s = engine::Settings::global();
    auto cap = [&](const char* key, auto fallback) {
      long long v = s.getInt(key, static_cast<long long>(fallback));
      return static_cast<decltype(fallback)>(v > 0 ? v : static_cast<long long>(fallback));
    };
    d.maxObjects = cap("levels.maxObjects", d.maxObjects);
    d.maxTerrainResolution = cap("levels.maxTerrainResolution", d.maxTerrainResolution);
    d.maxTerrainSamples = cap("levels.maxTerrainSamples", d.maxTerrainSamples);
    d.maxSnapLinks = cap("levels.maxSnapLinks", d.maxSnapLinks);
    d.maxIconBytes = cap("levels.maxIconBytes", d.maxIconBytes);
    return d;
  }();
  return l;
}

bool isSupportedVersion(std::uint8_t version) {
  for (auto v : kVersions)
    if (v == version) return true;
  return false;
}

Bytes writeData(const DataBlock& block) {
  BinaryWriter w;
  w.u8(kWrittenVersion);
  w.string(block.customData);
  w.i32(static_cast<std::int32_t>(block.terrains.size()));
  for (auto& t : block.terrains) writeTerrain(w, t);
  w.i32(static_cast<std::int32_t>(block.objects.size()));
  for (auto& o : block.objects) {
    w.i32(o.uid);
    w.string(o.resourcePath);
    writeVector(w, o.position);
    writeRotation(w, o.rotation);
    writeVector(w, o.scale);
    w.u8(o.sleepingAtStart ? 1 : 0);
    w.u8(o.hasColor ? 1 : 0);
    if (o.hasColor) {
      w.f32(o.color.r);
      w.f32(o.color.g);
      w.f32(o.color.b);
    }
    w.i32(o.variation);
  }
  w.i32(static_cast<std::int32_t>(block.snapLinks.size()));
  for (auto& [key, value] : block.snapLinks) {
    w.string(key);
    w.i32(value);
  }
  return w.take();
}

DataRead readData(ByteView bytes, const Limits& limits) {
  DataRead out;
  BinaryReader r(bytes);
  DataBlock& b = out.block;
  if (!readHeader(r, limits, b.version, b.customData, b.terrains, out.error, out.versionError)) {
    if (out.error.empty()) out.error = truncatedAt(r, "the header");
    return out;
  }
  std::int32_t count = r.i32();
  if (!r.ok()) {
    out.error = truncatedAt(r, "the object count");
    return out;
  }
  std::size_t minRecord = minObjectRecord(b.version);
  if (count < 0 || count > limits.maxObjects || static_cast<std::size_t>(count) * minRecord > r.remaining()) {
    out.error = "object count " + std::to_string(count) + " does not fit the level data";
    return out;
  }
  out.objectCountDeclared = static_cast<std::size_t>(count);
  b.objects.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    ObjectRecord o;
    if (b.version != 1) o.uid = r.i32();
    o.resourcePath = r.string();
    o.position = readVector(r);
    o.rotation = readRotation(r);
    o.scale = readVector(r);
    if (b.version != 1) o.sleepingAtStart = r.u8() != 0;
    o.hasColor = r.u8() != 0;
    if (o.hasColor) {
      float cr = r.f32(), cg = r.f32(), cb = r.f32();
      o.color = {cr, cg, cb, 1.0f};
    }
    if (b.version != 1 && b.version != 2) {
      o.hasVariation = true;
      o.variation = r.i32();
    }
    if (!r.ok()) {
      out.error = truncatedAt(r, ("object record " + std::to_string(i)).c_str());
      return out;
    }
    b.objects.push_back(std::move(o));
  }
  if (b.version == 1) return out;  // version 1 has no snap-link table
  std::int32_t links = r.i32();
  if (!r.ok()) {
    out.error = truncatedAt(r, "the snap-link count");
    return out;
  }
  if (links < 0 || links > limits.maxSnapLinks || static_cast<std::size_t>(links) * 5 > r.remaining()) {
    out.error = "snap-link count " + std::to_string(links) + " does not fit the level data";
    return out;
  }
  std::unordered_set<std::string> keys;
  keys.reserve(static_cast<std::size_t>(links));
  for (std::int32_t i = 0; i < links; ++i) {
    std::string key = r.string();
    std::int32_t value = r.i32();
    if (!r.ok()) {
      out.error = truncatedAt(r, "the snap links");
      return out;
    }
    if (!keys.insert(key).second) {
      out.error = "snap-link key '" + key + "' is repeated";
      return out;
    }
    b.snapLinks.emplace_back(std::move(key), value);
  }
  return out;
}

DataPeek peekData(ByteView bytes, const Limits& limits) {
  DataPeek out;
  BinaryReader r(bytes);
  if (!readHeader(r, limits, out.version, out.customData, out.terrains, out.error, out.versionError)) {
    if (out.error.empty()) out.error = truncatedAt(r, "the header");
    return out;
  }
  out.objectCount = r.i32();
  if (!r.ok()) out.error = truncatedAt(r, "the object count");
  return out;
}

std::optional<std::string> readCustomData(ByteView bytes) {
  BinaryReader r(bytes);
  r.u8();
  std::string s = r.string();
  if (!r.ok()) return std::nullopt;
  return s;
}

Bytes writeMeta(const MetaBlock& block) {
  BinaryWriter w;
  w.u8(kWrittenVersion);
  w.i32(static_cast<std::int32_t>(block.pairs.size()));
  for (auto& [k, v] : block.pairs) {
    w.string(k);
    w.string(v);
  }
  w.i32(static_cast<std::int32_t>(block.icon.size()));
  w.bytes(block.icon);
  w.string(block.safeCustomData);
  return w.take();
}

MetaRead readMeta(ByteView bytes, const Limits& limits) {
  MetaRead out;
  BinaryReader r(bytes);
  MetaBlock& b = out.block;
  b.version = readVersion(r, out.versionError);
  std::int32_t count = r.i32();
  if (!r.ok()) {
    out.error = truncatedAt(r, "the meta header");
    return out;
  }
  if (count < 0 || count > limits.maxMetaPairs || static_cast<std::size_t>(count) * 2 > r.remaining()) {
    out.error = "meta pair count " + std::to_string(count) + " does not fit the meta data";
    return out;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::string k = r.string();
    std::string v = r.string();
    if (!r.ok()) {
      out.error = truncatedAt(r, "the meta pairs");
      return out;
    }
    b.pairs.emplace_back(std::move(k), std::move(v));
  }
  std::int32_t iconLength = r.i32();
  if (!r.ok() || iconLength < 0 || iconLength > limits.maxIconBytes ||
      static_cast<std::size_t>(iconLength) > r.remaining()) {
    out.error = "the level icon does not fit the meta data";
    return out;
  }
  b.icon = r.bytes(static_cast<std::size_t>(iconLength));
  if (r.remaining() > 0) {
    b.safeCustomData = r.string();
    b.hasSafeCustomData = r.ok();
    if (!r.ok()) out.error = truncatedAt(r, "the safe custom data");
  }
  return out;
}

std::optional<std::string> readSafeCustomData(ByteView bytes) {
  if (bytes.size() < 16) return std::nullopt;
  BinaryReader r(bytes.subspan(bytes.size() - 16));
  std::string s = r.string();
  if (!r.ok()) return std::nullopt;
  return s;
}

bool rewriteHeaderInPlace(Bytes& data, const std::string& customData) {
  BinaryReader r(data);
  std::uint8_t version = r.u8();
  std::size_t start = r.position();
  std::string old = r.string();
  if (!r.ok() || version != 3 || old.size() != 29 || customData.size() != old.size()) return false;
  BinaryWriter w;
  w.string(customData);
  const Bytes& head = w.data();
  if (head.size() != r.position() - start) return false;
  data[0] = 3;
  std::copy(head.begin(), head.end(), data.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

}  // namespace LevelBlocks
