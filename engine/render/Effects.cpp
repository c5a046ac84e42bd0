#include "engine/render/Effects.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Light::~Light() { RenderWorld::leaveIfAny(*this); }
void Light::onEnable() { RenderWorld::current().join(*this); }
void Light::onDisable() { RenderWorld::leaveIfAny(*this); }
ParticleSystem::~ParticleSystem() { RenderWorld::leaveIfAny(*this); }
void ParticleSystem::onEnable() { RenderWorld::current().join(*this); }
void ParticleSystem::onDisable() { RenderWorld::leaveIfAny(*this); }
DecalProjector::~DecalProjector() { RenderWorld::leaveIfAny(*this); }
void DecalProjector::onEnable() { RenderWorld::current().join(*this); }
void DecalProjector::onDisable() { RenderWorld::leaveIfAny(*this); }

template <class F>
void ParticleSystem::forEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::play(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& p) {
    if (p.state_ != State::Playing) ++p.plays_;
    p.state_ = State::Playing;
  });
}

void ParticleSystem::stop(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& p) { p.state_ = State::Stopped; });
}

void ParticleSystem::pause(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::clear(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& p) { p.emitted_ = 0; });
}

void ParticleSystem::emit(int count) {
  if (count > 0) emitted_ += std::min(count, main.maxParticles);
}

int ReflectionProbe::renderProbe() {
  lastPosition_ = transform().position();
  return ++renders_;
}

}  // namespace engine
