#pragma once
// Scene objects that react to a beat of the analyser (SpectrumKernel.h's beat test on one bin): a
// light, an object's scale, a particle system's start colour and size, its velocity along z.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/audio/SpectrumKernel.h"

namespace engine {
class GameObject;
class Light;
class ParticleSystem;
}  // namespace engine

class SpectrumLight : public engine::Component {
 public:
  int audioChannel = 4;  // spectrum bin
  float audioSensibility = 0.15f;
  float intensity = 3;
  float lerpTime = 2;  // per second, back toward intensity 1
  engine::Ptr<engine::Light> lt;

  void start() override;
  void update() override;

 private:
  SpectrumBeat beat_;
  bool warned_ = false;
};

class SpectrumSize : public engine::Component {
 public:
  engine::Ptr<engine::GameObject> theObject;
  int audioChannel = 4;
  float audioSensibility = 0.15f;
  float scaleFactorX = 4, scaleFactorY = 4, scaleFactorZ = 4;
  float lerpTime = 5;  // per second, back toward the remembered scale
  engine::Vector3 oldLocalScale{1, 1, 1};

  void start() override;
  void update() override;

 private:
  SpectrumBeat beat_;
  bool warned_ = false;
};

class SpectrumPartStartColor : public engine::Component {
 public:
  engine::Ptr<engine::ParticleSystem> partEmitter;
  int audioChannel = 3;
  float audioSensibility = 0.1f;
  engine::Color beatColor{1, 0, 0, 1};
  engine::Color normalColor{0.5f, 0.5f, 0.5f, 1};

  void update() override;

 private:
  SpectrumBeat beat_;
  bool warned_ = false;
};

class SpectrumPartVelZ : public engine::Component {
 public:
  engine::Ptr<engine::ParticleSystem> partEmitter;
  int audioChannel = 3;
  float audioSensibility = 0.1f;
  float particleVelocity = 50;  // the z multiplier on a beat

  void update() override;

 private:
  SpectrumBeat beat_;
  bool warned_ = false;
};
