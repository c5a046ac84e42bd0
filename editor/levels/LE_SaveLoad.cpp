/*
 * Turns the open level into DATA and META blocks and builds a level back from them. Saving
 * collects the terrain, the level objects, the snap links and the run record's custom data; a save
 * that is not full patches just the custom data into the stored level. Loading clears streamed
 * objects, updates the run record, places the terrain, settles the UIDs and then makes the objects
 * or hands them to the streaming manager. The terrain object and the run record are shared state
 * that both directions use. Content that cannot be used is logged and left out, so the rest of a
 * level still loads.
 */
#include "editor/levels/LE_SaveLoad.h"

#include <algorithm>
#include <cmath>

#include <unordered_map>
#include <unordered_set>

#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_ObjectMap.h"
#include "editor/kit/LS_LevelStreaming.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "race/run/TrackDataBus.h"

using engine::GameObject;
using engine::Log;
using LevelBlocks::ObjectRecord;
using LevelBlocks::TerrainRecord;

namespace {

// The terrain object the last load placed, kept so that a save finds it and the next load can
// reuse it. It reads as null once the object is destroyed.
engine::Ptr<GameObject> g_terrain;

const char* tf(bool b) { return b ? "True" : "False"; }

// The custom data is taken from the run record and not from the scene, so that record has to
// describe the open level before a save.
std::string customDataJson() { return engine::jsonDump(engine::toJson(TrackDataBus::Instance().Data.CustomData)); }
std::string safeCustomDataJson() {
  return engine::jsonDump(engine::toJson(TrackDataBus::Instance().Data.SafeCustomData));
}

// The object's name serves as its template path. This works because finishObject names each loaded
// object after its path; an object renamed in between would be stored under a path that may not
// exist.
ObjectRecord recordOf(const LE_Object& o) {
  const GameObject& go = o.gameObject();
  ObjectRecord r;
  r.uid = o.m_UID;
  r.resourcePath = go.name();
  r.position = go.transform().position();
  r.rotation = go.transform().rotation();
  r.scale = go.transform().localScale();
  r.sleepingAtStart = o.m_isRigidbodySleepingStart;
  r.hasColor = o.m_isWithColorProperty;
  if (r.hasColor) r.color = o.m_color;
  // Set for each object, so a level saved from the scene carries its variations and needs no
  // template defaults later.
  r.hasVariation = true;
  r.variation = o.m_variationsDefaultIndex;
  return r;
}

// The scene's level objects in the order the scene lists them, without those the duplicate pass removed.
std::vector<LE_Object*> levelObjects() {
  std::vector<LE_Object*> out;
  // A destroyed object is still found until its destruction is carried out, so both the name given
  // by the duplicate pass and the pending flag are checked.
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (o->gameObject().name() != "duplicate" && !o->gameObject().destroyPending()) out.push_back(o);
  return out;
}

// Copies the terrain into plain numbers. Textures are stored as positions in `textures`, so
// loading needs the same array in the same order: a layer using the third texture is stored as 2.
TerrainRecord terrainRecordOf(const engine::Terrain& terrain, const TerrainTextures& textures) {
  TerrainRecord t;
  const engine::TerrainData& d = *terrain.terrainData;
  int r = d.heightmapResolution();
  t.heightmapResolution = r;
  t.size = d.size;
  t.heights = d.getHeights(0, 0, r, r);
  t.alphamapResolution = d.alphamapWidth();
  t.alphamapWidth = d.alphamapWidth();
  t.alphamapHeight = d.alphamapHeight();
  t.alphamapLayers = d.alphamapLayers();
  for (int i = 0; i < d.alphamapLayers(); ++i) {
    // Gives null when there are more splat map layers than terrain layers, which then counts as a
    // layer without texture.
    const engine::TerrainLayer* layer = engine::checkedAt(d.terrainLayers, i);
    auto tex = layer ? layer->texture : nullptr;
    auto it = std::find(textures.begin(), textures.end(), tex);
    if (!tex || it == textures.end()) {
      Log::error("LE_SaveLoad: SaveCurrentLevelDataToByteArray: the terrain texture '" +
                 (tex ? tex->name() : std::string("none")) + "' of layer " + std::to_string(i) +
                 " is not in the terrain texture array!");
      // The -1 holds the layer's place. Leaving it out would shift the later layers against their
      // splat weights.
      t.layerTextures.push_back(-1);
    } else {
      t.layerTextures.push_back(static_cast<std::int32_t>(it - textures.begin()));
    }
  }
  t.splatWeights = d.getAlphamaps(0, 0, d.alphamapWidth(), d.alphamapHeight());
  return t;
}

// Terrain data from a stored terrain; nothing (with an error) when its sizes cannot be laid out.
std::shared_ptr<engine::TerrainData> terrainDataOf(const TerrainRecord& t, const TerrainTextures& textures,
                                                   const std::vector<engine::Vector2>& sizes,
                                                   const std::vector<engine::Vector2>& offsets) {
  int r = t.heightmapResolution;
  // A heightmap needs at least two samples a side to span a surface, and the upper bound stops a
  // damaged number before memory is taken for it.
  if (r < 2 || r > engine::TerrainData::kMaxResolution) {
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: terrain heightmap resolution " + std::to_string(r) +
               " is not allowed");
    return nullptr;
  }
  auto data = std::make_shared<engine::TerrainData>();
  // The setters throw GameError for arrays that do not match the sizes. Such a terrain is refused
  // whole rather than built in part.
  try {
    data->setHeightmapResolution(r);
    data->size = t.size;
    data->setHeights(0, 0, r, r, t.heights);
    // The splat maps are optional: zero layers is a plain terrain and passes without a message,
    // while other sizes that do not fit are logged and the heights are still used.
    bool splatFits = t.alphamapWidth >= 1 && t.alphamapHeight >= 1 && t.alphamapLayers >= 1 &&
                     t.alphamapLayers <= engine::TerrainData::kMaxLayers;
    if (splatFits) {
      data->setAlphamapSize(t.alphamapWidth, t.alphamapHeight, t.alphamapLayers);
      data->setAlphamaps(0, 0, t.alphamapWidth, t.alphamapHeight, t.splatWeights);
    } else if (t.alphamapLayers > 0) {
      Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: the terrain splat maps do not fit a terrain; skipped");
    }
  } catch (const engine::GameError& e) {
    Log::error(std::string("LE_SaveLoad: LoadLevelDataFromByteArray: terrain: ") + e.what());
    return nullptr;
  }
  // Each index yields a layer, even when a lookup fails, to keep layers and splat weights aligned.
  // The indices 2, -1, 0 give three layers, the middle one without texture.
  for (std::int32_t index : t.layerTextures) {
    engine::TerrainLayer layer;
    auto* tex = engine::checkedAt(textures, index);
    auto* size = engine::checkedAt(sizes, index);
    auto* offset = engine::checkedAt(offsets, index);
    if (tex && size && offset) {
      layer.texture = *tex;
      layer.tileSize = *size;
      layer.tileOffset = *offset;
    } else {
      Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: terrain texture index '" + std::to_string(index) +
                 "' is outside the terrain texture arrays!");
    }
    data->terrainLayers.push_back(layer);
  }
  return data;
}

// Creates the level's terrain object, or recycles the one an earlier load made.
GameObject* placeTerrain(std::shared_ptr<engine::TerrainData> data, int terrainLayer) {
  // Null on the first load and after the terrain was destroyed; otherwise the existing object just
  // gets new data, so terrains do not pile up.
  GameObject* go = g_terrain.get();
  if (!go) {
    go = &GameObject::create("Terrain");
    go->addComponent<engine::Terrain>();
    go->addComponent<engine::TerrainCollider>();
    g_terrain = go;
  }
  go->setLayer(terrainLayer);
  go->getComponent<engine::Terrain>()->terrainData = data;
  int r = data->heightmapResolution();
  // Stored heights are fractions of the terrain's height while the collider takes metres: a sample
  // of 0.5 on a terrain 200 m high becomes 100. The collider has its own copy, so it has to be set
  // again whenever the data changes.
  std::vector<float> metres = data->getHeights(0, 0, r, r);
  for (float& h : metres) h *= data->size.y;
  go->getComponent<engine::TerrainCollider>()->setHeights(r, r, std::move(metres), {data->size.x, data->size.z});
  return go;
}

// Applies what a record holds beyond its pose. It runs directly for an object made during the load
// and from a callback for a streamed one, so both end up in the same state.
void finishObject(GameObject& go, const ObjectRecord& rec, std::uint8_t version) {
  // The name has to be the template path again, since saving reads it from there and the duplicate
  // pass groups by it.
  go.setName(rec.resourcePath);
  LE_Object* le = go.getComponent<LE_Object>();
  if (!le) {
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: the object template '" + rec.resourcePath +
               "' has no LE_Object!");
    return;
  }
  // Version 1 stores no UIDs; in the editor every such object got a fresh one before it was made.
  if (version != 1 || LE_GUI3dObject::Instance.get()) le->m_UID = rec.uid;
  // The stored value counts just where the template lets the setting be edited; otherwise the
  // template's own value stays. Version 1 records are left at the template's value as well.
  if (version != 1 && le->m_isRigidbodySleepingStartEditable) le->m_isRigidbodySleepingStart = rec.sleepingAtStart;
  bool editor = LE_GUI3dObject::Instance.get() != nullptr;
  // In the editor the bodies are made kinematic, so physics does not move objects while they are
  // being placed. In a run just the objects marked as sleeping are put to rest.
  if (editor || le->m_isRigidbodySleepingStart) {
    for (auto* rb : go.getComponentsInChildren<engine::Rigidbody>(true)) {
      if (editor && !rb->isKinematic()) rb->setKinematic(true);
      rb->sleep();
    }
  }
  if (rec.hasColor) {
    if (!le->m_isWithColorProperty)
      Log::warning("LE_SaveLoad: LoadLevelDataFromByteArray: the object '" + rec.resourcePath +
                   "' has no colour property, but the saved colour is applied anyway");
    le->SetColorProperty(rec.color);
  } else if (le->m_isWithColorProperty) {
    Log::warning("LE_SaveLoad: LoadLevelDataFromByteArray: the object '" + rec.resourcePath +
                 "' has a colour property, but no colour was saved");
  }
  // Without a stored variation the template's default stays in place.
  if (rec.hasVariation) le->ApplyVariation(rec.variation);
}

// Physics cannot place a body at a pose that is not a finite number (or is far beyond any level).
bool poseUsable(const ObjectRecord& rec) {
  // A quaternion of length one has no component above 1, so the limit of 2 used below leaves room
  // for rounding and still catches garbage.
  constexpr float kFar = 1.0e6f;  // m
  auto ok = [](float v, float limit) { return std::isfinite(v) && std::abs(v) <= limit; };
  const auto& p = rec.position;
  const auto& q = rec.rotation;
  const auto& s = rec.scale;
  return ok(p.x, kFar) && ok(p.y, kFar) && ok(p.z, kFar) && ok(q.x, 2) && ok(q.y, 2) && ok(q.z, 2) && ok(q.w, 2) &&
         ok(s.x, kFar) && ok(s.y, kFar) && ok(s.z, kFar);
}

// Makes one object of the level and reports how it went: an error text, a streamed object's id or
// the instance. A failure concerns this record alone, and the caller goes on with the next.
ObjectData loadObject(const ObjectRecord& rec, std::uint8_t version) {
  ObjectData out;
  // Reported before the checks below, so the UID of an object that is left out counts as used too.
  if (version != 1) LE_Object::ReportUsedUID(rec.uid);
  const std::string& path = rec.resourcePath;
  if (!poseUsable(rec)) {
    out.m_error = "the pose of '" + path + "' is not a usable number";
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: " + out.m_error + "; the object is left out");
    return out;
  }
  // Asked before anything is made, so a level naming an unknown template costs one error and one
  // missing object.
  if (!engine::Templates::has(path)) {
    out.m_error = "Resource path '" + path + "' is not found!";
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: " + out.m_error);
    return out;
  }
  // A streamed record makes nothing now: its streaming settings come from the template's data, and the
  // manager makes the object when the camera comes near.
  const LE_Object* prefab = LE_ObjectMap::Prefab(path);
  // The choice comes from the template, not from the level, so a change to the template also
  // affects levels saved earlier.
  if (prefab && prefab->m_isLevelStreaming) {
    bool editor = LE_GUI3dObject::Instance.get() != nullptr;
    // The editor and a run have distances of their own; both are read here once and fixed for this
    // object.
    float spawn = editor ? prefab->m_levelStreamingInstantiateDistanceInEditor : prefab->m_levelStreamingInstantiateDistanceInGame;
    float despawn = editor ? prefab->m_levelStreamingDestroyDistanceInEditor : prefab->m_levelStreamingDestroyDistanceInGame;
    std::int32_t frequency = prefab->m_levelStreamingUpdateFrequency;
    engine::Camera* cam = engine::Camera::main();
    auto trigger =
        std::make_unique<LS_DistanceUpdatedTrigger>(frequency, cam ? &cam->transform() : nullptr, spawn, despawn);
    // The callback copies the record and the version because it runs later, when the list of
    // records from the load no longer exists.
    auto managed = std::make_unique<LS_ManagedObjectInstantiateDestroy>(
        path, rec.position, rec.rotation, rec.scale, std::move(trigger),
        [rec, version](std::int32_t, GameObject& instance) { finishObject(instance, rec, version); }, nullptr);
    out.m_loadResult = EResult::STREAMED;
    // The id is the link back to the managed object; DisableLevelEditing uses it to reach an
    // object that may not have been made yet.
    out.m_streamedLevelObjectID = LS_LevelStreamingSceneManager::Instance().AddManagedObject(std::move(managed));
    return out;
  }
  GameObject* go = nullptr;
  {
    // The scale is set while the construction scope is still open, so creation and scaling belong
    // to one batch. finishObject runs after the scope has closed.
    engine::ConstructionScope batch;
    go = engine::Templates::instantiate(path, rec.position, rec.rotation);
    if (go) go->transform().setLocalScale(rec.scale);
  }
  if (!go) {
    out.m_error = "Resource path '" + path + "' is not valid!";
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: " + out.m_error);
    return out;
  }
  finishObject(*go, rec, version);
  out.m_loadResult = EResult::INSTANCE;
  out.m_gameObject = go;
  // Null when the template has no LE_Object; the object stays in the level all the same.
  out.m_instance = go->getComponent<LE_Object>();
  return out;
}

// The default variation of a template's LE_Object (0 without a template or an LE_Object).
std::int32_t templateDefaultVariation(const std::string& path) {
  if (!engine::Templates::has(path)) return 0;
  // The default is read from a real instance, which is destroyed at once so that it cannot end up
  // among the level's objects.
  GameObject* probe = nullptr;
  {
    engine::ConstructionScope batch;
    probe = engine::Templates::instantiate(path);
  }
  if (!probe) return 0;
  LE_Object* le = probe->getComponent<LE_Object>();
  std::int32_t v = le ? le->m_variationsDefaultIndex : 0;
  GameObject::destroyImmediate(probe);
  return v;
}

// The save that is not full: loads the stored level by the run record's track name and exchanges
// just its custom data, so changes in the open scene are not written. Empty bytes mean failure,
// either because the level was not found or because it does not read.
engine::Bytes rewriteStoredHeader() {
  const std::string& name = TrackDataBus::Instance().Data.TrackName;
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName(name);
  if (!stored) {
    Log::error("LE_SaveLoad: SaveCurrentLevelDataToByteArray: the stored level of '" + name + "' was not found!");
    return {};
  }
  engine::Bytes data = std::move(stored->first);
  std::string custom = customDataJson();
  // The cheap way comes first: when the block lets its header be rewritten in place, the rest of
  // the bytes is not decoded.
  if (LevelBlocks::rewriteHeaderInPlace(data, custom)) return data;
  // Any other block is decoded and written again whole as version 3.
  LevelBlocks::DataRead read = LevelBlocks::readData(data);
  if (!read.ok()) {
    Log::error("LE_SaveLoad: SaveCurrentLevelDataToByteArray: the stored level of '" + name +
               "' cannot be read: " + read.error);
    return {};
  }
  read.block.customData = custom;
  // One entry per template path, since finding a default creates an object: a hundred cones
  // without a variation cost one probe.
  std::map<std::string, std::int32_t> defaults;
  for (auto& o : read.block.objects) {
    if (o.hasVariation) continue;
    auto it = defaults.find(o.resourcePath);
    if (it == defaults.end()) it = defaults.emplace(o.resourcePath, templateDefaultVariation(o.resourcePath)).first;
    // An older record relied on its template's default. Writing that value out keeps the object
    // looking as it did once the block is stored in the newer form.
    o.variation = it->second;
    o.hasVariation = true;
  }
  return LevelBlocks::writeData(read.block);
}

// In the editor every object needs a UID of its own: one below 1 (version 1 stores none), one met
// before or the largest int32 is replaced by a fresh one, and the snap links naming it follow.
void giveLoadedObjectsOwnUIDs(std::vector<ObjectRecord>& objects, std::vector<std::pair<std::string, std::int32_t>>& links) {
  // All stored UIDs are reported before the first fresh one is taken, so a fresh one cannot clash
  // with an object further down the list.
  for (const ObjectRecord& rec : objects) LE_Object::ReportUsedUID(rec.uid);
  std::unordered_set<std::int32_t> kept;
  std::unordered_map<std::int32_t, std::int32_t> moved;  // old UID -> fresh, for UIDs no object kept
  for (ObjectRecord& rec : objects) {
    // insert fails for a UID already kept, so the first holder keeps it. With the UIDs 5, 5, 0 the
    // first object stays 5, while the second and third get fresh ones.
    if (LE_Object::IsUsableUID(rec.uid) && kept.insert(rec.uid).second) continue;
    const std::int32_t fresh = LE_Object::TakeFreeUID();
    Log::warning("LE_SaveLoad: LoadLevelDataFromByteArray: the object '" + rec.resourcePath + "' has the UID " +
                 std::to_string(rec.uid) + ", which it cannot keep; it gets " + std::to_string(fresh));
    // Links to a UID that some object kept must stay with that object. In the example above links
    // to 5 are left alone, while links to 0 follow the third object; emplace lets the first of
    // several holders win.
    if (!kept.count(rec.uid)) moved.emplace(rec.uid, fresh);
    rec.uid = fresh;
  }
  // No UID was left without a holder, so the links are already right.
  if (moved.empty()) return;
  std::vector<std::pair<std::string, std::int32_t>> out;
  out.reserve(links.size());
  std::unordered_set<std::string> keys;
  for (auto& [key, value] : links) {
    // A link names an object on both sides: the key holds a UID and a snap point index, the value
    // is a UID. Both are translated, and a key that does not parse is carried over as it is.
    std::string k = key;
    std::int32_t uid = 0, index = 0;
    if (LE_GUI3dObject::ParseSnapPointKey(key, uid, index))
      if (auto it = moved.find(uid); it != moved.end()) k = LE_GUI3dObject::SnapPointKey(it->second, index);
    std::int32_t v = value;
    if (auto it = moved.find(value); it != moved.end()) v = it->second;
    // A key may stand for one link just once, so a repeated one is dropped in favour of the
    // earlier.
    if (!keys.insert(k).second) {
      Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: the snap link '" + k + "' is met twice; the first is kept");
      continue;
    }
    out.emplace_back(std::move(k), v);
  }
  links = std::move(out);
}

// One check for both loading and peeking; the message states which of the pointers are null, and
// `op` names the caller.
bool argumentsPresent(const char* op, const engine::Bytes* data, const TerrainTextures* tex,
                      const std::vector<engine::Vector2>* sizes, const std::vector<engine::Vector2>* offsets) {
  if (data && tex && sizes && offsets) return true;
  Log::error(std::string("LE_SaveLoad: ") + op + ": a parameter is missing! p_byteArray is null: " + tf(!data) +
             ", p_terrainTextures is null: " + tf(!tex) + ", p_terrainTextureSizes is null: " + tf(!sizes) +
             ", p_terrainTextureOffsets is null: " + tf(!offsets));
  return false;
}

}  // namespace

bool LE_SaveLoad::IsSerializationVersionSupported(std::uint8_t version) {
  return std::find(SUPPORTED_SERIALIZATION_VERSIONS.begin(), SUPPORTED_SERIALIZATION_VERSIONS.end(), version) !=
         SUPPORTED_SERIALIZATION_VERSIONS.end();
}

GameObject* LE_SaveLoad::CurrentTerrain() { return g_terrain.get(); }

// A full save reads the scene, the other one the stored level. The result of the latter can be
// empty, so a caller has to check it before writing.
engine::Bytes LE_SaveLoad::SaveCurrentLevelDataToByteArray(const TerrainTextures& terrainTextures, bool full) {
  if (!full) return rewriteStoredHeader();
  // Streamed objects that are far away do not exist in the scene, and the search below would miss
  // them. They are made first, or the save would lose them.
  if (LS_LevelStreamingSceneManager::IsInstanceSet())
    LS_LevelStreamingSceneManager::Instance().ForceShowAllManagedObjects();
  LevelBlocks::DataBlock block;
  block.customData = customDataJson();
  if (GameObject* t = g_terrain.get())
    if (auto* terrain = t->getComponent<engine::Terrain>(); terrain && terrain->terrainData)
      block.terrains.push_back(terrainRecordOf(*terrain, terrainTextures));
  for (LE_Object* o : levelObjects()) block.objects.push_back(recordOf(*o));
  // The snap links live in the editor's LE_GUI3dObject. Without it the objects are still saved,
  // and the warning comes just when there are objects that could have had links.
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    block.snapLinks = gui->m_snapPointUIDsToObjUIDs.Entries();
  else if (!block.objects.empty())
    Log::warning("LE_SaveLoad: SaveCurrentLevelDataToByteArray: LE_GUI3dObject was not found! Object links cannot be saved!");
  return LevelBlocks::writeData(block);
}

// Builds the META block apart from the level, so a listing can read the class letter and icon
// without decoding objects. A null icon leaves the picture empty, and the class letter comes from
// the run record.
engine::Bytes LE_SaveLoad::SaveCurrentLevelMetaToByteArray(
    const engine::Texture2D* icon, const std::vector<std::pair<std::string, std::string>>& metaData) {
  LevelBlocks::MetaBlock m;
  m.pairs = metaData;
  if (icon) m.icon = icon->encodeToPNG();
  m.safeCustomData = safeCustomDataJson();
  m.hasSafeCustomData = true;
  return LevelBlocks::writeMeta(m);
}

// Replaces the open level. Only null arguments give nothing back; a damaged block still returns a
// result with whatever could be read. The steps change shared state in a fixed order, explained at
// each one.
std::optional<LE_SaveLoadData> LE_SaveLoad::LoadLevelDataFromByteArray(const engine::Bytes* data, int terrainLayer,
                                                                       const TerrainTextures* terrainTextures,
                                                                       const std::vector<engine::Vector2>* sizes,
                                                                       const std::vector<engine::Vector2>* offsets) {
  if (!argumentsPresent("LoadLevelDataFromByteArray", data, terrainTextures, sizes, offsets)) return std::nullopt;
  LevelBlocks::DataRead read = LevelBlocks::readData(*data);
  if (!read.versionError.empty()) Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: " + read.versionError);
  // The previous level's streamed objects go before new ones are registered, or they would keep
  // appearing in the new level.
  if (LS_LevelStreamingSceneManager::IsInstanceSet()) LS_LevelStreamingSceneManager::Instance().RemoveAllManagedObjects();

  LE_SaveLoadData result;
  result.m_version = read.block.version;
  TrackData& run = TrackDataBus::Instance().Data;
  // The run record's present values serve as the base, so a field absent from the stored JSON
  // keeps what the record had.
  if (auto custom = LE_LevelDatabase_Default::ParseCustomData(read.block.customData, run.CustomData))
    run.CustomData = *custom;
  else
    Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: the custom data '" + read.block.customData.substr(0, 64) +
               "' does not read; the run record keeps its own");

  if (read.block.terrains.empty()) {
    // A level without terrain removes the one of the level before. The pointer is reset at once,
    // as the destruction itself may come later and a save must not pick the object up.
    if (GameObject* t = g_terrain.get()) GameObject::destroy(t);
    g_terrain.reset();
  } else {
    if (read.block.terrains.size() > 1)
      Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: only the first terrain is loaded!");
    if (auto td = terrainDataOf(read.block.terrains.front(), *terrainTextures, *sizes, *offsets))
      result.m_terrainObject = placeTerrain(std::move(td), terrainLayer);
  }
  LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  if (gui) {
    // Clearing has to come before the links are set, or it would wipe the new ones.
    gui->ClearLevelData();
    // UIDs are settled before any object is made, because loadObject and the streaming callback
    // take them from the records as they stand then.
    giveLoadedObjectsOwnUIDs(read.block.objects, read.block.snapLinks);
    gui->SetSnapPointUIDsToObjUIDs(read.block.snapLinks);
  }
  // The results keep the order of the records, with an entry for objects that failed too. Records
  // read before a damaged spot are still made, and the read error is logged after them.
  for (const ObjectRecord& rec : read.block.objects) result.m_levelObjects.push_back(loadObject(rec, read.block.version));
  if (!read.ok()) Log::error("LE_SaveLoad: LoadLevelDataFromByteArray: " + read.error);
  LE_ExtensionInterface::FileSelectionInstance().ObjectsLoaded = true;
  return result;
}

// Looks into a level without touching the scene or the run record: it gives the version, the
// number of objects and the terrain's data, but places no terrain and makes no object.
std::optional<LE_SaveLoadDataPeek> LE_SaveLoad::PeekLevelDataFromByteArray(const engine::Bytes* data,
                                                                          const TerrainTextures* terrainTextures,
                                                                          const std::vector<engine::Vector2>* sizes,
                                                                          const std::vector<engine::Vector2>* offsets) {
  if (!argumentsPresent("PeekLevelDataFromByteArray", data, terrainTextures, sizes, offsets)) return std::nullopt;
  LevelBlocks::DataPeek peek = LevelBlocks::peekData(*data);
  if (!peek.versionError.empty()) Log::error("LE_SaveLoad: PeekLevelDataFromByteArray: " + peek.versionError);
  if (!peek.error.empty()) Log::error("LE_SaveLoad: PeekLevelDataFromByteArray: " + peek.error);
  LE_SaveLoadDataPeek out;
  out.m_version = peek.version;
  out.m_levelObjectsCount = peek.objectCount;
  if (peek.terrains.size() > 1) Log::error("LE_SaveLoad: PeekLevelDataFromByteArray: only the first terrain is loaded!");
  // Stays null for a level without terrain and for one whose sizes are refused.
  if (!peek.terrains.empty()) out.m_terrainData = terrainDataOf(peek.terrains.front(), *terrainTextures, *sizes, *offsets);
  return out;
}

// Reads the META block and, besides returning it, puts the class letter into the run record. That
// happens with `loadIcon` false as well; the flag just saves decoding the picture.
LE_SaveLoad::LevelMetaData LE_SaveLoad::LoadLevelMetaFromByteArray(const engine::Bytes& meta, bool loadIcon) {
  LevelMetaData out;
  LevelBlocks::MetaRead read = LevelBlocks::readMeta(meta);
  if (!read.versionError.empty()) Log::error("LE_SaveLoad: LoadLevelMetaFromByteArray: " + read.versionError);
  if (!read.ok()) Log::error("LE_SaveLoad: LoadLevelMetaFromByteArray: " + read.error);
  out.m_version = read.block.version;
  // For a key stored twice the later value wins.
  for (auto& [k, v] : read.block.pairs) out.m_metaData[k] = v;
  if (loadIcon && !read.block.icon.empty()) out.m_levelIcon = engine::Texture2D::fromImage(read.block.icon, "LevelIcon");
  TrackSafeCustomData& safe = TrackDataBus::Instance().Data.SafeCustomData;
  // Stays empty both when the block has no class letter and when its text does not parse, so both
  // cases end in the same error below.
  std::optional<TrackSafeCustomData> letter;
  if (read.block.hasSafeCustomData) letter = LE_LevelDatabase_Default::ParseSafeCustomData(read.block.safeCustomData, safe);
  if (letter)
    safe = *letter;
  else
    Log::error("LE_SaveLoad: LoadLevelMetaFromByteArray: no readable class letter; the run record keeps its own");
  return out;
}

// Takes the editing component off a loaded level and leaves the objects themselves. Objects
// already made lose it at once; streamed ones get a callback that removes it when they are made.
void LE_SaveLoad::DisableLevelEditing(LE_SaveLoadData& result) {
  for (ObjectData& od : result.m_levelObjects) {
    if (od.m_loadResult == EResult::INSTANCE) {
      // The pointer is typed LE_Object, so the component is destroyed and its game object stays.
      if (LE_Object* le = od.m_instance.get()) GameObject::destroyImmediate(le);
    } else if (od.m_loadResult == EResult::STREAMED && LS_LevelStreamingSceneManager::IsInstanceSet()) {
      // The cast gives null when the id is no longer known or belongs to another kind of managed
      // object; both are passed over.
      auto* managed = dynamic_cast<LS_ManagedObjectInstantiateDestroy*>(
          LS_LevelStreamingSceneManager::Instance().GetManagedObject(od.m_streamedLevelObjectID));
      if (managed)
        managed->m_onInstantiated.push_back([](std::int32_t, GameObject& instance) {
          if (LE_Object* le = instance.getComponent<LE_Object>()) GameObject::destroyImmediate(le);
        });
    }
  }
}

// Keeps the first object of each name and pose and removes the later ones, returning how many
// went: three cones of one name in the same pose give 2. Turning an object by a little is enough
// to make it count as different.
int LE_SaveLoad::RemoveDuplicatesInCurrentLevel() {
  // Compared number by number without a tolerance, so just exact copies match.
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
    bool operator==(const Pose&) const = default;
  };
  std::map<std::string, std::vector<Pose>> seen;
  int removed = 0;
  for (LE_Object* o : levelObjects()) {
    GameObject& go = o->gameObject();
    // The scale is the one in the world, parents included, so two objects count as equal when they
    // appear at the same size.
    Pose pose{go.transform().position(), go.transform().rotation(), go.transform().lossyScale()};
    auto& poses = seen[go.name()];
    // Only a whole pose seen before on an object of the same name makes a duplicate.
    if (std::find(poses.begin(), poses.end(), pose) != poses.end()) {
      // The destruction is not immediate, so the name marks the object until then. levelObjects
      // skips that name, and a save in the same frame does not store it.
      go.setName("duplicate");
      GameObject::destroy(go);
      ++removed;
    } else {
      poses.push_back(pose);
    }
  }
  return removed;
}
