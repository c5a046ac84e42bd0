/*
 * Saves and loads the edited level without touching storage itself: saving hands finished byte
 * blocks to the OnSave handlers, and loading hands the OnLoad handlers callbacks to call with the
 * bytes they found. The interface's buttons lead into the same methods. AddSnappingScripts must be
 * set before level data arrives, because loadData gives it to objects built at once and to those
 * streamed in later.
 */
#include "editor/kit/LE_LogicLevel.h"

#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LS_LevelStreaming.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Log;

LE_LogicLevel* LE_LogicLevel::S = nullptr;

LE_LogicLevel::LE_LogicLevel(Config config) : config_(std::move(config)) {
  // The newest instance takes S over; the destructor clears S only while it still points to the
  // instance being destroyed.
  S = this;
  if (LE_GUIInterface* gui = LE_GUIInterface::Instance.get()) {
    // Remembered so that the destructor unsubscribes from the interface used here, even if
    // Instance has changed since.
    gui_ = gui;
    saveListener_ = gui->events.OnLevelSaveBtn.subscribe([this] { OnLevelSaveBtn(); });
    loadListener_ = gui->events.OnLevelLoadBtn.subscribe([this] { OnLevelLoadBtn(); });
    iconListener_ = gui->events.OnLevelRenderIconBtn.subscribe([this] { OnLevelRenderIconBtn(); });
  }
}

LE_LogicLevel::~LE_LogicLevel() {
  if (LE_GUIInterface* gui = gui_.get()) {
    gui->events.OnLevelSaveBtn.unsubscribe(saveListener_);
    gui->events.OnLevelLoadBtn.unsubscribe(loadListener_);
    gui->events.OnLevelRenderIconBtn.unsubscribe(iconListener_);
  }
  if (S == this) S = nullptr;
}

void LE_LogicLevel::SaveLevel(bool full) {
  if (LE_EventInterface::OnSave.empty()) {
    Log::error("LE_LogicLevel: OnLevelLoadBtn: you have to provide an event handler for 'LE_EventInterface.OnSave' "
               "to save a level!");
    return;
  }
  // Handlers fill in the metadata now; it goes into the META block below.
  LE_CollectMetaDataEvent collected;
  LE_EventInterface::OnCollectMetaDataBeforeSave(collected);
  // Must come before the level is turned into bytes, or the duplicates would be saved with it.
  const int removed = config_.m_isRemoveDuplicatesOnSave ? LE_SaveLoad::RemoveDuplicatesInCurrentLevel() : 0;
  LE_SaveEvent save;
  save.SavedLevelData = LE_SaveLoad::SaveCurrentLevelDataToByteArray(config_.terrainTextures, full);
  if (save.SavedLevelData.empty()) {
    // A settings-only save needs the stored level; without it nothing is written.
    Log::error("LE_LogicLevel: SaveLevel: the level data could not be made; nothing is saved");
    return;
  }
  save.SavedLevelMeta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(m_levelIcon.get(), collected.LevelMetadata);
  save.RemovedDuplicatesCount = removed;
  LE_EventInterface::OnSave(save);
}

LE_LoadEvent LE_LogicLevel::GetLoadEvent() {
  LE_LoadEvent event;
  // Both callbacks hold this object, so the event may be used only as long as this level logic
  // lives.
  event.LoadLevelDataFromBytesCallback = [this](const engine::Bytes& data) { loadData(data); };
  event.LoadLevelMetaFromBytesCallback = [this](const engine::Bytes& meta) { loadMeta(meta); };
  return event;
}

void LE_LogicLevel::LoadLevel() { LE_EventInterface::OnLoad(GetLoadEvent()); }

void LE_LogicLevel::OnLevelLoadBtn() {
  if (LE_EventInterface::OnLoad.empty()) {
    Log::error("LE_LogicLevel: OnLevelLoadBtn: you have to provide an event handler for 'LE_EventInterface.OnLoad' "
               "to load a level!");
    return;
  }
  LoadLevel();
}

void LE_LogicLevel::OnLevelRenderIconBtn() {
  Log::warning("LE_LogicLevel: OnLevelRenderIconBtn: this build renders no pictures; the level keeps its icon");
}

void LE_LogicLevel::loadData(const engine::Bytes& data) {
  // The old level's objects leave the cursor's reach at once; they are destroyed at the end of the frame.
  for (LE_Object* old : engine::findObjectsOfType<LE_Object>()) {
    engine::Transform& t = old->gameObject().transform();
    // The new level is built in this same frame, while the old objects still exist; without the
    // shift they would overlap.
    t.setPosition(t.position() + engine::Vector3(99999, -99999, 99999));
    engine::GameObject::destroy(old->gameObject());
  }
  auto result = LE_SaveLoad::LoadLevelDataFromByteArray(&data, config_.terrainLayer, &config_.terrainTextures,
                                                        &config_.terrainTextureSizes, &config_.terrainTextureOffsets);
  // A failed load or an unset callback skips the snapping only; the event at the end is raised
  // regardless.
  if (result && AddSnappingScripts) {
    for (ObjectData& loaded : result->m_levelObjects) {
      if (loaded.m_loadResult == EResult::INSTANCE) {
        if (LE_Object* le = loaded.m_instance.get()) AddSnappingScripts(*le);
      } else if (loaded.m_loadResult == EResult::STREAMED && LS_LevelStreamingSceneManager::IsInstanceSet()) {
        // A streamed object may not exist yet, so the snapping is attached to its instantiation.
        // The cast gives null for a managed object of another kind, which is then left alone.
        auto* managed = dynamic_cast<LS_ManagedObjectInstantiateDestroy*>(
            LS_LevelStreamingSceneManager::Instance().GetManagedObject(loaded.m_streamedLevelObjectID));
        if (managed)
          managed->m_onInstantiated.push_back([add = AddSnappingScripts](std::int32_t, engine::GameObject& instance) {
            if (LE_Object* le = instance.getComponent<LE_Object>()) add(*le);
          });
      }
    }
  }
  // Raised last, when the objects are in place; LE_LevelEditorMain empties the undo history on it.
  LE_EventInterface::OnLoadedLevelInEditor();
}

void LE_LogicLevel::loadMeta(const engine::Bytes& meta) {
  LE_SaveLoad::LevelMetaData read = LE_SaveLoad::LoadLevelMetaFromByteArray(meta, true);
  // Assigned even when null, so a level without an icon does not inherit the previous level's.
  m_levelIcon = read.m_levelIcon;
  if (!m_levelIcon) return;
  LE_GUIInterface* gui = LE_GUIInterface::Instance.get();
  if (gui && gui->delegates.SetLevelIcon)
    gui->delegates.SetLevelIcon(m_levelIcon);
  else
    Log::error("LE_LogicLevel: LoadLevelMetaFromBytesCallback: you have to provide the delegate "
               "'LE_GUIInterface.delegates.SetLevelIcon' to show the level icon!");
}
