#pragma once
// The editor's object GUI, one per editor scene: the cursor (a ray from the camera through the cursor's
// screen point), dragging a palette template into the level, the placement limit, selection and groups,
// smart move, and the snap links that saving needs. Its presence marks a level load as a load into the
// editor (loaded bodies stay asleep and kinematic, UIDs are checked, snap links are taken over).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToObject.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

// Snap links: each used snap point ("<uid>_<index>") to the UID of the object attached there, in
// insertion order (the order saving writes them). Looked up by key in constant time.
class LE_SnapLinks {
 public:
  using Entry = std::pair<std::string, std::int32_t>;
  // Adds the link, or changes the UID of a key already there (keeping its place).
  void Set(const std::string& key, std::int32_t uid);
  bool Erase(const std::string& key);
  const std::int32_t* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  void Clear();
  std::size_t Size() const { return index_.size(); }
  // The live links in insertion order.
  std::vector<Entry> Entries() const;
  // Replaces every link (a repeated key keeps its first place, taking the last UID).
  void Assign(const std::vector<Entry>& entries);

 private:
  void compact();
  std::vector<Entry> entries_;
  std::vector<bool> alive_;
  std::unordered_map<std::string, std::size_t> index_;
};

class LE_GUI3dObject : public engine::Component {
 public:
  static engine::Ptr<LE_GUI3dObject> Instance;
  static constexpr const char* kPreviewName = "LE_GUI3dObject Preview Instance";
  static constexpr const char* kMaxReachedMessage = "max. # reached!";

  // Settings.
  int TERRAIN_LAYER = 28;
  bool m_isFocusKeyComboActive = false;
  bool m_isDuplicateKeyComboActive = false;
  LE_EObjectEditSpace m_editSpace = LE_EObjectEditSpace::SELF;  // offered to new selections
  LE_EObjectEditMode m_editMode = LE_EObjectEditMode::MOVE;
  bool m_isSnapToObjectActive = true;

  // Groups.
  bool MultipleSelection = false;       // group selection is on
  engine::Ptr<LE_Object> ParentObject;  // the group's parent

  // The dragged palette template.
  engine::Ptr<LE_Object> m_object;
  std::string m_objectResourcePath;
  bool m_isObjectPlaceable = true;
  bool m_isSceneInstanceFound = false;
  std::string m_dragMessage;
  engine::Ptr<engine::GameObject> m_previewInstance;

  engine::Ptr<LE_Object> m_selectedObject;
  LE_Object* SelectedObject() const { return m_selectedObject.get(); }

  // The cursor.
  engine::Vector3 m_cursorScreenCoords;
  engine::Ray m_cursorRay;
  engine::RaycastHit m_cursorHitInfo;
  bool m_isCursorOverSomething = false;
  bool m_isCursorAction = false;
  int m_cursorStampFrame = -1;  // the frame the cursor was last updated in
  // Casts the cursor ray through `screen` with the camera (the main one when none is given).
  void SetCursorPosition(engine::Vector3 screen, engine::Camera* camera = nullptr);

  // Snap links.
  LE_SnapLinks m_snapPointUIDsToObjUIDs;
  std::unordered_map<std::string, engine::Ptr<S_SnapToObject>> m_snapPointUIDsToSnapPoints;
  static std::string SnapPointKey(std::int32_t uid, std::int32_t index);
  // The UID and index of a key; false for a key of another form.
  static bool ParseSnapPointKey(const std::string& key, std::int32_t& uid, std::int32_t& index);

  // Selection.
  void SelectObject(LE_Object* object);
  void RemoveSelection() { SelectObject(nullptr); }
  // Dissolves the group: every member is unparented, unhighlighted, its snappers enabled.
  void ReassembleParentObject();

  // Deletes the selected object through the delete command; duplicates it through the clone command.
  void Delete();
  void CloneObject();
  // Ends a palette drag over the level: the preview goes and the place command runs.
  void PlaceObject();
  bool IsObjectPlaceable(const LE_Object* prefab, const std::string& resourcePath);
  // The living level objects named `resourcePath`.
  static int InstanceCount(const std::string& resourcePath);
  void UpdateIsObjectPlaceable();
  // Moves the object to the cursor hit (clamped to the placement box).
  void SmartMove(LE_Object& object);
  void SetDraggableObject(LE_Object* prefab, const std::string& resourcePath);
  // Frames the selected object with the main camera; the main component takes the centre as its pivot.
  void Focus();
  engine::Event<engine::Vector3, float> OnFocused;  // centre, 3 x the largest size

  // Empties both snap maps (before a level loads).
  void ClearLevelData();
  void SetSnapPointUIDsToObjUIDs(const std::vector<LE_SnapLinks::Entry>& links);
  // Links a new object snapped at the source's point: source point -> new object, new root point ->
  // source.
  void MarkSnapPointAsUsed(LE_Object& source, std::int32_t sourceIndex, LE_Object& snapped);
  // Every link naming the object or one of its points (what a delete releases and its undo restores).
  std::vector<LE_SnapLinks::Entry> GetSnapPointsToReactivate(std::int32_t uid) const;
  // Releases those links; the other objects' points they used show again.
  void ReactivateSnapPoints(std::int32_t uid, std::int32_t snapPointCount);
  // Puts released links back; the other objects' points count as used again.
  void RestoreSnapPointLinks(std::int32_t uid, const std::vector<LE_SnapLinks::Entry>& links);
  // Registers the object's snap points and hides those the links mark as used.
  void RegisterSnapPoints(LE_Object& object);

  // A handle drag of the selected object: its end becomes the transform command.
  void OnBeginTransform(LE_Object& object);
  void OnTransform(LE_Object& object, LE_EObjectEditMode mode);
  // A group whose parent is `object`, turned so far that a member lies outside the placement box, turns
  // back to the rotation it had when the handle drag began; true when it did.
  bool TurnGroupBackWhenOutsideTheGrid(LE_Object& object);
  void OnEndTransform(LE_Object& object);

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void singleSelect(LE_Object* object);
  void groupSelect(LE_Object& object);
  void releaseGroupOf(LE_Object& object);
  void setSnappersEnabled(LE_Object& object, bool on);
  void updateDrag();
  void destroyPreview();
  S_SnapToObject* snapPointOf(std::int32_t uid, std::int32_t index);

  bool m_wasDragged = false;
  float m_regroupAt = -1;  // when the group's parent is checked again (frame clock)
  int m_snapListener = 0;
};
