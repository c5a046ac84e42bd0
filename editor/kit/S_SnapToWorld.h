#pragma once
// Drops an object along a direction onto the surface below it and turns it to that surface, every few
// frames (m_snapFrameRate -1 stops it; DoSnap snaps at once).
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class S_SnapToWorld : public engine::Component {
 public:
  std::uint32_t m_snapToLayers = 1u;  // layer 0 only
  engine::Vector3 m_snapDirection{0, -1, 0};
  int m_snapFrameRate = 5;            // frames between snaps; -1 off
  bool m_isRotationSnap = true;
  float m_maxSnapDistanceAgainstDirection = 1000;  // m
  int m_snapCounter = -1;

  // True when a surface was hit (and the object moved onto it).
  bool DoSnap();
  void update() override;
};
