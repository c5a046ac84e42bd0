#pragma once
// The small axis widget in a corner of the editor's screen, drawn by a camera of its own on a layer of
// its own: a tap on an axis turns the editor camera to look along it, a tap on the centre switches between
// perspective and orthographic view.
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

class CPG_CameraPerspectiveGizmo : public engine::Component {
 public:
  static constexpr const char* kTemplate = "CPG_CameraPerspectiveGizmo";
  enum class EButtonTypes { TOGGLE_ORTHO = 0, X_POS = 1, X_NEG = 2, Y_POS = 3, Y_NEG = 4, Z_POS = 5, Z_NEG = 6 };

  engine::Vector2 m_relativeScreenPos{0.85f, 0.85f};
  float m_relativeScreenSize = 0.1f;
  int m_layerToUse = 31;
  engine::Vector3 m_pivot{0, 0, 0};
  float m_minDistToPivot = 15;  // m
  float m_orthoOffset = 0;      // m
  engine::Ptr<engine::Camera> m_targetCamera;
  engine::Ptr<engine::Camera> m_ownCamera;

  engine::Event<CPG_CameraPerspectiveGizmo&> m_onBeforeSwitchToOrthographic;
  engine::Event<CPG_CameraPerspectiveGizmo&> m_onAfterSwitchToOrthographic;
  engine::Event<CPG_CameraPerspectiveGizmo&> m_onBeforeSwitchToPerspective;
  engine::Event<CPG_CameraPerspectiveGizmo&> m_onAfterSwitchToPerspective;

  // The gizmo's template: the widget, its camera and one tappable part per button type.
  static void RegisterTemplate();
  // A new gizmo for the camera, or nullptr (logged) without a camera or template.
  static CPG_CameraPerspectiveGizmo* Create(engine::Camera* targetCamera, int layer);
  static void MoveToLayer(engine::Transform& root, int layer);

  engine::Camera* TargetCamera();
  engine::Camera* OwnCamera();
  void ReportClick(EButtonTypes type);
  void ToggleOrtho();
  void ToogleAxis(engine::Vector3 axis);

  void start() override;
  void lateUpdate() override;
  void onDestroy() override;
};

// One tappable part of the gizmo.
class CPG_MouseReporter : public engine::Component {
 public:
  engine::Ptr<CPG_CameraPerspectiveGizmo> m_parent;
  CPG_CameraPerspectiveGizmo::EButtonTypes m_type = CPG_CameraPerspectiveGizmo::EButtonTypes::TOGGLE_ORTHO;
  void start() override;
};
