#pragma once
// A snap point on a level object: the pieces that can be attached there, and what becomes of the point
// once one is. So far its designer settings, which the track pieces' templates set; the preview ring,
// placing and the counter come with the editor's snapping.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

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

class S_SnapToObject : public engine::Component {
 public:
  std::vector<S_SnapToObjectPrefab> m_prefabs{S_SnapToObjectPrefab{}};
  bool m_isDeactivatedAfterSnap = false;
  bool m_isDestroyedAfterSnap = true;
  bool m_isSetNameToResourcePath = true;
  bool m_isDrawUI = true;

  std::int32_t m_snapCounter = 0;  // pieces attached here

  template <class V>
  void fields(V& v) {
    v("m_prefabs", m_prefabs);
    v("m_isDeactivatedAfterSnap", m_isDeactivatedAfterSnap);
    v("m_isDestroyedAfterSnap", m_isDestroyedAfterSnap);
    v("m_isSetNameToResourcePath", m_isSetNameToResourcePath);
    v("m_isDrawUI", m_isDrawUI);
  }
};
