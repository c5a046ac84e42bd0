#pragma once
// The editor's level logic: saving the level (DATA and META blocks through OnSave) and the load event
// that builds a level handed to the editor. One per editor scene (S), made by LE_LevelEditorMain; the
// track list's settings-only save makes its own.
#include <functional>
#include <memory>
#include <vector>

#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_Object.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"

class LE_GUIInterface;

class LE_LogicLevel {
 public:
  struct Config {
    bool m_isRemoveDuplicatesOnSave = true;
    int terrainLayer = 0;
    TerrainTextures terrainTextures;
    std::vector<engine::Vector2> terrainTextureSizes;
    std::vector<engine::Vector2> terrainTextureOffsets;
  };

  static LE_LogicLevel* S;

  explicit LE_LogicLevel(Config config);
  ~LE_LogicLevel();
  LE_LogicLevel(const LE_LogicLevel&) = delete;
  LE_LogicLevel& operator=(const LE_LogicLevel&) = delete;

  // Raises OnSave with the level's blocks: the whole scene (full), or the stored level with a new header
  // (settings only). Nothing is raised without an OnSave handler, or when the blocks cannot be made.
  void SaveLevel(bool full);
  // What an OnLoad handler calls with the bytes it found.
  LE_LoadEvent GetLoadEvent();
  // Raises OnLoad with the load event.
  void LoadLevel();

  void OnLevelSaveBtn() { SaveLevel(true); }
  void OnLevelLoadBtn();
  void OnLevelRenderIconBtn();

  // Each object the DATA handler builds (and each the streaming manager makes later) gets its snapping
  // here; the editor's object logic sets it.
  std::function<void(LE_Object&)> AddSnappingScripts;

  // The icon saved with the level: the one its META block brought, until another is rendered.
  std::shared_ptr<engine::Texture2D> m_levelIcon;

 private:
  void loadData(const engine::Bytes& data);
  void loadMeta(const engine::Bytes& meta);

  Config config_;
  engine::Ptr<LE_GUIInterface> gui_;  // whose buttons it listens to
  int saveListener_ = 0, loadListener_ = 0, iconListener_ = 0;
};
