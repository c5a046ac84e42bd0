#pragma once
// What there is to draw, per engine: renderers, lights, particle systems, decals, terrains, highlight
// effects, canvases and cameras join while they are enabled on an active object, as colliders join the
// physics world, so a drawing back-end walks these lists instead of the whole scene. Each list keeps
// creation order (instance ids), whatever order the components were enabled in.
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class Renderer;
class Light;
class ParticleSystem;
class DecalProjector;
class Terrain;
class HighlightEffect;
class Canvas;
class Camera;

class RenderWorld : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Camera; }
  // The current engine's (made on first use) / nullptr when none was made yet.
  static RenderWorld& current() { return Engine::current().module<RenderWorld>(); }
  static RenderWorld* find() {
    Engine* e = Engine::tryCurrent();
    return e ? e->findModule<RenderWorld>() : nullptr;
  }

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<DecalProjector*>& decals() const { return decals_; }
  const std::vector<Terrain*>& terrains() const { return terrains_; }
  const std::vector<HighlightEffect*>& highlights() const { return highlights_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Called by the components themselves from onEnable and onDisable.
  void join(Renderer& r);
  void leave(Renderer& r);
  void join(Light& l);
  void leave(Light& l);
  void join(ParticleSystem& p);
  void leave(ParticleSystem& p);
  void join(DecalProjector& d);
  void leave(DecalProjector& d);
  void join(Terrain& t);
  void leave(Terrain& t);
  void join(HighlightEffect& h);
  void leave(HighlightEffect& h);
  void join(Canvas& c);
  void leave(Canvas& c);
  void join(Camera& c);
  void leave(Camera& c);

  // Leaving when the component goes: the world may be gone already at engine shutdown.
  template <class T>
  static void leaveIfAny(T& component) {
    if (RenderWorld* w = find()) w->leave(component);
  }

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<DecalProjector*> decals_;
  std::vector<Terrain*> terrains_;
  std::vector<HighlightEffect*> highlights_;
  std::vector<Canvas*> canvases_;
  std::vector<Camera*> cameras_;
};

}  // namespace engine
