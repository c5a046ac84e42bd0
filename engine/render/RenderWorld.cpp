#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Instance ids grow with creation, so the lists stay in creation order.
template <class T>
void insertInOrder(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return;
  auto at = std::upper_bound(list.begin(), list.end(), item,
                             [](const T* a, const T* b) { return a->instanceId() < b->instanceId(); });
  list.insert(at, item);
}
}  // namespace

void RenderWorld::join(Renderer& r) { insertInOrder(renderers_, &r); }
void RenderWorld::leave(Renderer& r) { std::erase(renderers_, &r); }
void RenderWorld::join(Light& l) { insertInOrder(lights_, &l); }
void RenderWorld::leave(Light& l) { std::erase(lights_, &l); }
void RenderWorld::join(ParticleSystem& p) { insertInOrder(particles_, &p); }
void RenderWorld::leave(ParticleSystem& p) { std::erase(particles_, &p); }
void RenderWorld::join(DecalProjector& d) { insertInOrder(decals_, &d); }
void RenderWorld::leave(DecalProjector& d) { std::erase(decals_, &d); }
void RenderWorld::join(Terrain& t) { insertInOrder(terrains_, &t); }
void RenderWorld::leave(Terrain& t) { std::erase(terrains_, &t); }
void RenderWorld::join(HighlightEffect& h) { insertInOrder(highlights_, &h); }
void RenderWorld::leave(HighlightEffect& h) { std::erase(highlights_, &h); }
void RenderWorld::join(Canvas& c) { insertInOrder(canvases_, &c); }
void RenderWorld::leave(Canvas& c) { std::erase(canvases_, &c); }
void RenderWorld::join(Camera& c) { insertInOrder(cameras_, &c); }
void RenderWorld::leave(Camera& c) { std::erase(cameras_, &c); }

}  // namespace engine
