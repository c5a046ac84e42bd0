#pragma once
// A snap point on a level object: the pieces that can be attached there, placing one at the point, and
// what becomes of the point once one is (hidden or removed, counted). The preview ring is drawn by the
// editor's snapping UI; a click on an entry comes here as OnEntryClicked.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// One attachable piece and how it sits at the point.
struct S_SnapToObjectPrefab {
  bool m_isCollidersDisabledInPreview = true;
  engine::Vector3 m_previewScale{0.25f, 0.25f, 0.25f};
  engine::Vector3 m_previewEulerRotation{0, 0, 0};  // degrees
  engine::Vector3 m_localPosition{0, 0, 0};
  engine::Vector3 m_localEulerRotation{0, 0, 0};  // degrees
  engine::Vector3 m_localScale{1, 1, 1};
  std::string m_prefabResourcePath;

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
  // Raised first in the global form, then in the point's own, with the point as sender.
  static inline engine::Event<S_SnapToObject&, S_SnapToObjectBeforePlacementEventArgs&> OnGlobalBeforeObjectSnapped;
  static inline engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnGlobalAfterObjectSnapped;
  engine::Event<S_SnapToObject&, S_SnapToObjectBeforePlacementEventArgs&> OnBeforeObjectSnapped;
  engine::Event<S_SnapToObject&, const S_SnapToObjectEventArgs&> OnAfterObjectSnapped;

  std::vector<S_SnapToObjectPrefab> m_prefabs{S_SnapToObjectPrefab{}};
  bool m_isDeactivatedAfterSnap = false;
  bool m_isDestroyedAfterSnap = true;
  bool m_isSetNameToResourcePath = true;
  bool m_isDrawUI = true;

  std::int32_t m_snapCounter = 0;  // pieces attached here

  std::int32_t SnapCounter() const { return m_snapCounter; }
  // A click on the ring's entry `index`: the before-placement events, then the placement unless a
  // handler delays it. False for an index outside the list.
  bool OnEntryClicked(std::size_t index);
  // Makes the piece at the point (named after its resource path when asked), counts the point as used
  // and raises the after-placement events; nothing (logged) when its resource is missing.
  engine::GameObject* PlacePrefab(const S_SnapToObjectPrefab& prefab);
  // A used point hides (or goes); a released one shows again once nothing hangs there.
  void IncSnapCounter();
  void DecSnapCounter();

  template <class V>
  void fields(V& v) {
    v("m_prefabs", m_prefabs);
    v("m_isDeactivatedAfterSnap", m_isDeactivatedAfterSnap);
    v("m_isDestroyedAfterSnap", m_isDestroyedAfterSnap);
    v("m_isSetNameToResourcePath", m_isSetNameToResourcePath);
    v("m_isDrawUI", m_isDrawUI);
  }
};
