#pragma once
// The editor's undoable commands. Undo destroys and re-creates objects, so a command holds its object
// through a link that finds it again by UID, and the members of a group through the object finder (by
// name and command id).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/game/EditorObjectFinder.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToObject.h"
#include "editor/kit/UR_CommandMgr.h"
#include "engine/base/Math.h"

class LE_CmdBase : public UR_CommandBase {
 public:
  LE_CmdBase();
  float m_time;           // frame-clock time at creation
  std::int32_t m_frame;   // frame number at creation
  float RealTime() const { return m_time; }
  std::int32_t Frame() const { return m_frame; }
  bool CombineWithNext(UR_ICommand&) override { return false; }
  // For a command made after its change happened (the end of a handle drag), added as already executed.
  void MarkExecuted() { m_isExecuted = true; }
};

// An object held across its deletion and re-creation: a dead reference is found again by UID.
class LE_CmdObjectLink {
 public:
  LE_CmdObjectLink() = default;
  explicit LE_CmdObjectLink(LE_Object* object) { Set(object); }
  void Set(LE_Object* object);
  LE_Object* Obj();
  std::int32_t UID() const { return m_objectInstanceUID; }

 private:
  std::int32_t m_objectInstanceUID = -1;
  engine::Ptr<LE_Object> m_objectInstance;
};

class LE_CmdPlaceObject : public LE_CmdBase {
 public:
  LE_CmdPlaceObject(LE_GUI3dObject* gui, LE_Object* prefab, engine::Vector3 position, engine::Quaternion rotation,
                    engine::Vector3 scale, std::string resourcePath, bool isDestroyClonedScripts = false);
  std::int64_t GetStoredBytes() override { return 70 + static_cast<std::int64_t>(m_objectResourcePath.size()); }
  bool Execute() override;
  bool Rollback() override;
  LE_Object* Obj() { return m_objectInstance.Obj(); }

 protected:
  // Places the stored template; the clone command first finds what to copy.
  bool place(LE_Object* prefab);

  engine::Ptr<LE_GUI3dObject> m_gui3d;
  engine::Ptr<LE_Object> m_prefab;
  engine::Vector3 m_position;
  engine::Quaternion m_rotation;
  engine::Vector3 m_scale;
  std::string m_objectResourcePath;
  bool m_isDestroyClonedScripts;
  bool m_isRandomityApplied = false;  // only the first placement draws a random turn and scale
  LE_CmdObjectLink m_objectInstance;
  // The members of a copied group: their templates' names and poses relative to nothing (world).
  std::vector<engine::Ptr<LE_Object>> m_children;
  std::vector<std::int32_t> cmdIDS;
  std::unique_ptr<EditorObjectFinder> objectFinder;
  struct Member {
    std::string path;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
    engine::Color color;
    std::int32_t variation = 0;
    std::int32_t uid = -1;
  };
  std::vector<Member> m_members;
};

class LE_CmdCloneObject : public LE_CmdPlaceObject {
 public:
  LE_CmdCloneObject(LE_GUI3dObject* gui, LE_Object& toClone);
  std::int64_t GetStoredBytes() override { return 85 + static_cast<std::int64_t>(m_objectResourcePath.size()); }
  bool Execute() override;

 private:
  LE_CmdObjectLink m_instanceToClone;
};

class LE_CmdDeleteObject : public LE_CmdBase {
 public:
  LE_CmdDeleteObject(LE_GUI3dObject* gui, LE_Object& object);
  std::int64_t GetStoredBytes() override { return 200 + static_cast<std::int64_t>(m_objectResourcePath.size()); }
  bool Execute() override;
  bool Rollback() override;

 private:
  struct Recorded {
    std::string path;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale{1, 1, 1};
    bool sleeping = false;
    engine::Color color;
    std::int32_t variation = 0;
    std::int32_t uid = -1;
    std::int32_t cmdID = 0;
  };
  static Recorded record(const LE_Object& o);
  static LE_Object* recreate(LE_GUI3dObject* gui, const Recorded& r);

  engine::Ptr<LE_GUI3dObject> m_gui3d;
  LE_CmdObjectLink m_objectInstance;
  std::string m_objectResourcePath;
  bool m_isValidPath = false;
  Recorded m_self;
  std::vector<LE_SnapLinks::Entry> m_snapPointLinks;
  std::vector<engine::Ptr<LE_Object>> Children;  // the members when the command was made
  std::vector<Recorded> m_members;                // what Execute found of them
  std::unique_ptr<EditorObjectFinder> objectFinder;
};

class LE_CmdTransformObject : public LE_CmdBase {
 public:
  LE_CmdTransformObject(LE_Object& object, engine::Vector3 deltaPos, engine::Quaternion deltaRot,
                        engine::Vector3 deltaLocalScale);
  std::int64_t GetStoredBytes() override { return 60; }
  bool Execute() override;
  bool Rollback() override;

 private:
  bool apply(float sign, const char* what);
  LE_CmdObjectLink m_object;
  engine::Vector3 m_deltaPos;
  engine::Quaternion m_deltaRot;
  engine::Vector3 m_deltaLocalScale;
  std::vector<engine::Ptr<LE_Object>> m_children;
  std::vector<std::int32_t> cmdIDS;
  std::unique_ptr<EditorObjectFinder> objectFinder;
};

class LE_CmdSnapObjectToObject : public LE_CmdBase {
 public:
  LE_CmdSnapObjectToObject(LE_GUI3dObject* gui, LE_Object& source, std::int32_t sourceSnapPointIndex,
                           S_SnapToObjectPrefab snapPrefab);
  std::int64_t GetStoredBytes() override { return 30; }
  bool Execute() override;
  bool Rollback() override;
  LE_Object* Snapped() { return m_snappedObj.Obj(); }

 private:
  engine::Ptr<LE_GUI3dObject> m_gui3d;
  LE_CmdObjectLink m_sourceObj;
  LE_CmdObjectLink m_snappedObj;
  std::int32_t m_sourceSnapPointIndex;
  S_SnapToObjectPrefab m_snapPrefab;
};

class LE_CmdChangeObjectColor : public LE_CmdBase {
 public:
  static constexpr float kMergeSeconds = 1.25f;
  LE_CmdChangeObjectColor(LE_Object& object, engine::Color deltaColor);
  std::int64_t GetStoredBytes() override { return 36; }
  bool Execute() override;
  bool Rollback() override;
  bool CombineWithNext(UR_ICommand& next) override;

 private:
  bool apply(float sign, const char* what);
  LE_CmdObjectLink m_object;
  engine::Color m_deltaColor;
};

class LE_CmdChangeObjectVariation : public LE_CmdBase {
 public:
  LE_CmdChangeObjectVariation(LE_Object& object, std::int32_t variationIndex);
  std::int64_t GetStoredBytes() override { return 28; }
  bool Execute() override;
  bool Rollback() override;

 private:
  bool apply(std::int32_t index, const char* what);
  LE_CmdObjectLink m_object;
  std::int32_t m_variationIndex;
  std::int32_t m_variationIndexBefore;
};

class LE_CmdChangeObjectIsSleepingStart : public LE_CmdBase {
 public:
  LE_CmdChangeObjectIsSleepingStart(LE_Object& object, bool isSleepingStart);
  std::int64_t GetStoredBytes() override { return 24; }
  bool Execute() override;
  bool Rollback() override;

 private:
  bool apply(bool value, const char* what);
  LE_CmdObjectLink m_object;
  bool m_isSleepingStart;
  bool m_isSleepingStartBefore;
};
