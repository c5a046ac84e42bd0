#pragma once
// The component of every placeable level object and of its template: what loading and saving a level
// need of it (UID, resource path as the object's name, colour, variation, sleeping flag, streaming) and
// the designer settings a template sets for editing (palette, placement limit, snapping, grid). The
// editor's behaviour on them comes with the editor itself.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/kit/S_SnapToGrid.h"
#include "editor/kit/S_SnapToObject.h"
#include "engine/base/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class LE_ObjectEditHandle;

// Which track types list the object in the palette.
enum class ObjectForMode { None = 0, ForRace = 1, ForDrift = 2 };

enum class LE_EObjectEditSpace { SELF = 0, WORLD = 1 };
enum class LE_EObjectEditMode { NO_EDIT = 0, MOVE = 1, ROTATE = 2, SCALE = 3, SMART = 4 };
const char* LE_EObjectEditModeName(LE_EObjectEditMode mode);

class LE_Object : public engine::Component {
 public:
  enum class ESnapType {
    SNAP_DISABLED = 0, SNAP_TO_TERRAIN = 1, SNAP_TO_OBJECT = 2, SNAP_TO_3D_GRID = 3, SNAP_TO_2D_GRID_AND_TERRAIN = 4
  };

  // A selectable look: the objects that are active while it is chosen.
  struct Variation {
    std::string m_name;
    std::vector<engine::Ptr<engine::GameObject>> m_objsToActivate;
    template <class V> void fields(V& v) { v("m_name", m_name); v("m_objsToActivate", m_objsToActivate); }
  };

  // A selectable look by materials: the renderers' materials while it is chosen.
  struct VariationMaterial {
    std::string m_name;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
    template <class V> void fields(V& v) { v("m_name", m_name); v("m_materials", m_materials); }
  };

  // Designer settings (read from the template).
  std::string m_iconPath;   // palette icon resource
  std::string ObjectName;   // palette label
  bool m_isPlacementRotationByNormal = false;
  bool m_isSmartMove = true;
  bool m_isMovable = true, m_isMovableOnX = true, m_isMovableOnY = true, m_isMovableOnZ = true;
  bool m_isRotatable = true, m_isRotatableAroundX = true, m_isRotatableAroundY = true, m_isRotatableAroundZ = true;
  float m_rotationRndEulerX = 0, m_rotationRndEulerY = 0, m_rotationRndEulerZ = 0;  // degrees
  bool m_isScaleable = true, m_isScaleableOnX = true, m_isScaleableOnY = true, m_isScaleableOnZ = true;
  bool m_isUniformScale = false;
  float m_uniformScaleRnd = 0;
  std::int32_t m_maxInstancesInLevel = 0;  // 0: any number of copies in one level
  ESnapType m_snapType = ESnapType::SNAP_DISABLED;
  // Object-to-object snapping: the snap points on this object, and which of them the object hangs by
  // when it is attached at another object's point (-1: none).
  std::int32_t m_rootSnapPointIndex = -1;
  std::vector<engine::Ptr<S_SnapToObject>> m_objectSnapPoints;
  bool m_isDrawSnapToObjectUI = true;
  engine::Vector3 m_snapGridOffset{0, 0, 0};
  engine::Vector3 m_snapGridCellSize{10, 10, 10};
  engine::Vector3 GridClampBorders{0, 0, 0};  // extra margin inside the placement box
  bool SnapX = true, SnapY = true, SnapZ = true;  // rotation axes the grid snapper turns in steps
  engine::Vector3 GridSnapRotation{90, 90, 90};  // degrees
  bool DontShowGrid = false;
  ObjectForMode ObjectsMode = ObjectForMode::None;

  bool m_isRigidbodySleepingStart = false;
  bool m_isRigidbodySleepingStartEditable = true;
  bool m_isWithColorProperty = false;
  engine::Color m_color = engine::Color::white();
  std::vector<Variation> m_variationsActivateDeactivate;
  std::vector<VariationMaterial> m_variationsMaterial;
  std::int32_t m_variationsDefaultIndex = 0;

  // Level streaming: made and destroyed by distance to the camera.
  bool m_isLevelStreaming = false;
  float m_levelStreamingInstantiateDistanceInGame = 250.0f;  // m
  float m_levelStreamingDestroyDistanceInGame = 300.0f;      // m
  float m_levelStreamingInstantiateDistanceInEditor = 400.0f;
  float m_levelStreamingDestroyDistanceInEditor = 450.0f;
  std::int32_t m_levelStreamingUpdateFrequency = 15;  // frames between distance checks
  bool m_isTransformationCachedOnDestroyWhenLevelStreaming = true;

  // Run-time state.
  std::int32_t m_UID = 0;
  std::vector<engine::Ptr<LE_Object>> Children;  // members of the group this object heads
  std::int32_t cmdID = 0;  // drawn when made: with the name, how commands find the object again
  bool m_isSelected = false;
  LE_EObjectEditSpace m_editSpace = LE_EObjectEditSpace::SELF;
  LE_EObjectEditMode m_editMode = LE_EObjectEditMode::NO_EDIT;
  engine::Ptr<engine::Component> m_editHandle;  // an LE_ObjectEditHandle
  engine::Ptr<S_SnapToGrid> SnapScript;
  engine::Ptr<engine::Rigidbody> m_rigidbody;
  // The pose when the current handle drag began.
  engine::Vector3 m_beginTransformPosition;
  engine::Quaternion m_beginTransformRotation;
  engine::Vector3 m_beginTransformScale{1, 1, 1};
  std::int32_t m_solveCollisionCounter = -1;
  bool m_isHighlighted = false;  // the outline highlight

  // The designer settings an object template sets (the run-time UID is not one of them).
  template <class V>
  void fields(V& v) {
    v("m_iconPath", m_iconPath);
    v("ObjectName", ObjectName);
    v("m_isPlacementRotationByNormal", m_isPlacementRotationByNormal);
    v("m_isSmartMove", m_isSmartMove);
    v("m_isMovable", m_isMovable);
    v("m_isMovableOnX", m_isMovableOnX);
    v("m_isMovableOnY", m_isMovableOnY);
    v("m_isMovableOnZ", m_isMovableOnZ);
    v("m_isRotatable", m_isRotatable);
    v("m_isRotatableAroundX", m_isRotatableAroundX);
    v("m_isRotatableAroundY", m_isRotatableAroundY);
    v("m_isRotatableAroundZ", m_isRotatableAroundZ);
    v("m_rotationRndEulerX", m_rotationRndEulerX);
    v("m_rotationRndEulerY", m_rotationRndEulerY);
    v("m_rotationRndEulerZ", m_rotationRndEulerZ);
    v("m_isScaleable", m_isScaleable);
    v("m_isScaleableOnX", m_isScaleableOnX);
    v("m_isScaleableOnY", m_isScaleableOnY);
    v("m_isScaleableOnZ", m_isScaleableOnZ);
    v("m_isUniformScale", m_isUniformScale);
    v("m_uniformScaleRnd", m_uniformScaleRnd);
    v("m_maxInstancesInLevel", m_maxInstancesInLevel);
    v("m_snapType", m_snapType);
    v("m_rootSnapPointIndex", m_rootSnapPointIndex);
    v("m_objectSnapPoints", m_objectSnapPoints);
    v("m_isDrawSnapToObjectUI", m_isDrawSnapToObjectUI);
    v("m_snapGridOffset", m_snapGridOffset);
    v("m_snapGridCellSize", m_snapGridCellSize);
    v("GridClampBorders", GridClampBorders);
    v("SnapX", SnapX);
    v("SnapY", SnapY);
    v("SnapZ", SnapZ);
    v("GridSnapRotation", GridSnapRotation);
    v("DontShowGrid", DontShowGrid);
    v("ObjectsMode", ObjectsMode);
    v("m_isRigidbodySleepingStart", m_isRigidbodySleepingStart);
    v("m_isRigidbodySleepingStartEditable", m_isRigidbodySleepingStartEditable);
    v("m_isWithColorProperty", m_isWithColorProperty);
    v("m_color", m_color);
    v("m_variationsActivateDeactivate", m_variationsActivateDeactivate);
    v("m_variationsMaterial", m_variationsMaterial);
    v("m_variationsDefaultIndex", m_variationsDefaultIndex);
    v("m_isLevelStreaming", m_isLevelStreaming);
    v("m_levelStreamingInstantiateDistanceInGame", m_levelStreamingInstantiateDistanceInGame);
    v("m_levelStreamingDestroyDistanceInGame", m_levelStreamingDestroyDistanceInGame);
    v("m_levelStreamingInstantiateDistanceInEditor", m_levelStreamingInstantiateDistanceInEditor);
    v("m_levelStreamingDestroyDistanceInEditor", m_levelStreamingDestroyDistanceInEditor);
    v("m_levelStreamingUpdateFrequency", m_levelStreamingUpdateFrequency);
    v("m_isTransformationCachedOnDestroyWhenLevelStreaming", m_isTransformationCachedOnDestroyWhenLevelStreaming);
  }

  std::int32_t UID() const { return m_UID; }
  void SetUID(std::int32_t uid);
  // The living level object with that UID (the first made, when a scene holds it twice), or nothing.
  static LE_Object* FindByUID(std::int32_t uid);

  // The colour of the object's colour property; setting it recolours its renderers.
  engine::Color ColorProperty() const { return m_color; }
  void SetColorProperty(engine::Color c);

  // Shows variation `index`; false (with an error) outside the list.
  bool ApplyVariation(std::int32_t index);
  // How many looks the object offers (material or activate lists).
  std::int32_t VariationCount() const;

  bool IsSelected() const { return m_isSelected; }
  void ApplySelectionState(bool selected);
  LE_ObjectEditHandle* EditHandle() const;
  // Whether the object offers that edit mode (NO_EDIT always).
  bool AllowsEditMode(LE_EObjectEditMode mode) const;

  // After a placement or move: the body turns dynamic for a few steps, pushed out of what it touches
  // along the contact normal, then kinematic again.
  void SolveCollisionAndDeactivateRigidbody();
  void DeactivateRigidbody();

  // The texture mover of an animated piece: the material in `name`'s slot scrolls by `type`.
  void ChangeMover(std::int32_t type, const std::string& name);

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& c) override { noteCollision(c); }
  void onCollisionStay(const engine::Collision& c) override { noteCollision(c); }
  void onDestroy() override;

  // The class-wide next free UID grows past every UID a level used (UIDs below 1 and the largest
  // int32, which no object keeps, leave it alone).
  static void ReportUsedUID(std::int32_t uid);
  static std::int32_t NextFreeUID() { return s_nextFreeUID; }
  // A UID no level object holds: the next free one, never below 1; once the counter reached the top,
  // the smallest one no object in the scene holds.
  static std::int32_t TakeFreeUID();
  static void ResetUIDs() { s_nextFreeUID = 0; }
  // Whether a loaded object may keep `uid`.
  static bool IsUsableUID(std::int32_t uid);

 private:
  void noteCollision(const engine::Collision& c);
  void refreshEditHandle();

  LE_EObjectEditMode m_handleMode = LE_EObjectEditMode::NO_EDIT;  // the mode the handle was made for
  bool m_hasCollision = false;
  engine::Vector3 m_collisionNormal;
  static inline std::int32_t s_nextFreeUID = 0;
};
