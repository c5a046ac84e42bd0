#pragma once
// A snap point on a level object: a tap on it (in the editor) opens a ring of small previews of the pieces
// that can be attached there (only one ring is open in the scene); a tap on a preview attaches its piece at
// the point (OnEntryClicked). What becomes of the point once used: hidden or removed, and counted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine
class S_SnapToObjectPreview;

// One attachable piece and how it sits at the point.
struct S_SnapToObjectPrefab {
  bool m_isCollidersDisabledInPreview = true;
  engine::Vector3 m_previewScale{0.25f, 0.25f, 0.25f};
  engine::Vector3 m_previewEulerRotation{0, 0, 0};  // degrees
  engine::Vector3 m_localPosition{0, 0, 0};
  engine::Vector3 m_localEulerRotation{0, 0, 0};  // degrees
  engine::Vector3 m_localScale{1, 1, 1};
  std::string m_prefabResourcePath;
  engine::Ptr<engine::GameObject> m_currentInstance;  // its preview while the ring is open
  engine::Ptr<S_SnapToObjectPreview> m_currentInstancePreviewScript;

  template <class V>
  void fields(V& v) {
    v("m_isCollidersDisabledInPreview", m_isCollidersDisabledInPreview);
    v("m_previewScale", m_previewScale);
    v("m_previewEulerRotation", m_previewEulerRotation);
    v("m_localPosition", m_localPosition);
    v("m_localEulerRotation", m_localEulerRotation);
    v("m_localScale", m_localScale);
    v("m_prefabResourcePath", m_prefabResourcePath);
  }
};

class S_SnapToObject;

struct S_SnapToObjectBeforePlacementEventArgs {
  S_SnapToObject* Source = nullptr;
  const S_SnapToObjectPrefab* SnapPrefab = nullptr;
  bool IsDelayedPlacePrefab = false;  // a handler places the piece itself (the editor's snap command)
};

struct S_SnapToObjectEventArgs {
  S_SnapToObject* Source = nullptr;
  engine::GameObject* NewInstance = nullptr;
};

class S_SnapToObject : public engine::Component {
 public:
  enum class EAnimState { ZOOM_IN = 0, ZOOM_OUT = 1, IDLE = 2 };  // closing, opening, still
  static inline const engine::Vector3 MIN_SCALE{0.0001f, 0.0001f, 0.0001f};
  static constexpr float PREVIEW_RELATIVE_SCREEN_DISTANCE = 0.3f;    // ring radius, of the screen height
  static constexpr float PREVIEW_RELATIVE_SCREEN_CLICK_AREA = 0.2f;  // of the screen height
  static constexpr float PREVIEW_RELATIVE_MOVE_TO_CAMERA_DISTANCE = 0.5f;
  static constexpr float ZOOM_OUT_TIME = 0.4f;  // seconds to open
  static constexpr float ZOOM_IN_TIME = 0.2f;   // seconds to close
  static constexpr float kClickRadius = 2.5f;   // m: the point's tap area, just ahead of the point (where
                                                // a piece would go), so two points at one place differ
  static constexpr const char* kPreviewRootName = "S_SnapToObject Preview Root";

  // Raised first in the global form, then in the point's own, with the point as sender.
  static inline engine::Event<S_SnapToObject&, S_SnapToObjectBeforePlacementEventArgs&> OnGlobalBeforeObjectSnapped;
  static inline engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnGlobalAfterObjectSnapped;
  engine::Event<S_SnapToObject&, S_SnapToObjectBeforePlacementEventArgs&> OnBeforeObjectSnapped;
  engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnAfterObjectSnapped;
  static inline engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnGlobalPreviewObjectInstantiated;
  engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnPreviewObjectInstantiated;

  std::vector<S_SnapToObjectPrefab> m_prefabs{S_SnapToObjectPrefab{}};
  bool m_isDeactivatedAfterSnap = false;
  bool m_isDestroyedAfterSnap = true;
  bool m_isSetNameToResourcePath = true;
  bool m_isDrawUI = true;

  std::shared_ptr<engine::Material> m_uiMaterialLine, m_uiMaterialFill;  // the kit's ring looks when empty

  std::int32_t m_snapCounter = 0;  // pieces attached here
  bool m_isSelectionOpen = false;
  EAnimState m_animState = EAnimState::IDLE;
  float m_zoomAnimationTime = -1;  // seconds into the animation
  engine::Ptr<engine::GameObject> m_previewRoot;
  engine::Ptr<engine::Camera> m_cam;

  static S_SnapToObject* OpenSelectionPoint() { return s_openSelection.get(); }
  std::int32_t SnapCounter() const { return m_snapCounter; }
  bool IsPrefabSelectionOpen() const { return m_isSelectionOpen; }
  engine::GameObject& PreviewRoot();  // made on first use
  engine::Camera* Cam();              // the main camera, taken on first use
  engine::Vector3 ClickAreaCentre() const;  // world
  // Opens the ring (closing any other), closes it (animated), or toggles (a tap on the point).
  void OpenSelection();
  void CloseSelection();
  void OnClicked();
  void DestroyAllPreviews();
  // The ring at fade phi (0 closed at the point, 1 open).
  void DrawRing(float phi);
  // A click on the ring's entry `index`: the before-placement events, then the placement unless a
  // handler delays it. False for an index outside the list.
  bool OnEntryClicked(std::size_t index);
  // Makes the piece at the point (named after its resource path when asked), counts the point as used
  // and raises the after-placement events; nothing (logged) when its resource is missing.
  engine::GameObject* PlacePrefab(const S_SnapToObjectPrefab& prefab);
  // A used point hides (or goes); a released one shows again once nothing hangs there.
  void IncSnapCounter();
  void DecSnapCounter();

  void start() override;
  void update() override;
  void onDisable() override;

  template <class V>
  void fields(V& v) {
    v("m_prefabs", m_prefabs);
    v("m_isDeactivatedAfterSnap", m_isDeactivatedAfterSnap);
    v("m_isDestroyedAfterSnap", m_isDestroyedAfterSnap);
    v("m_isSetNameToResourcePath", m_isSetNameToResourcePath);
    v("m_isDrawUI", m_isDrawUI);
  }

 private:
  void createPreview(std::size_t index);
  void closeAtOnce();
  static inline engine::Ptr<S_SnapToObject> s_openSelection;
};
