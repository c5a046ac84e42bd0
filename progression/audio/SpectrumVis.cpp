/*
 * Drives a row of bars from a shared kernel's band values, scaling bar i by band i once a frame.
 * start() caches the bars' transforms for update() and then settles the colours: the first row of
 * a size stores its materials in the kernel's group, and a later row takes them from there. Both
 * methods find the kernel through its static Instance and return early, after at most one warning,
 * when there is none.
 */
#include "progression/audio/SpectrumVis.h"

#include <algorithm>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void SpectrumVis::warnOnce(const std::string& what) {
  // One flag covers all kinds of message, so the first problem silences later ones and a lasting
  // one does not fill the log each frame.
  if (warned_) return;
  warned_ = true;
  engine::Log::warning("SpectrumVis on " + gameObject().name() + ": " + what);
}

void SpectrumVis::start() {
  // Filled before the kernel check, so a kernel that appears after start() still finds bars to
  // drive. A missing cube keeps an empty entry, which holds bar i at band i.
  _cubesCachedTransform.clear();
  for (const auto& cube : cubes) {
    engine::GameObject* go = cube.get();
    _cubesCachedTransform.push_back({cube, go ? &go->transform() : nullptr});
  }
  SpectrumKernel* kernel = SpectrumKernel::Instance.get();
  if (!kernel) {
    warnOnce("no SpectrumKernel in the scene");
    return;
  }
  SpectrumKernel::BarParams& group = kernel->BarGroup(_kernelSize);
  if (!group.materials.empty()) {
    // A row of this size came first: show its colours.
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      engine::GameObject* go = cubes[i].get();
      engine::Renderer* r = go ? go->getComponent<engine::Renderer>() : nullptr;
      const auto* m = engine::checkedAt(group.materials, i);
      if (r && m && *m)
        r->setMaterial(*m);
      else
        warnOnce("bar " + std::to_string(i) + " has no renderer or its group no material " + std::to_string(i));
    }
    return;
  }
  std::vector<std::shared_ptr<engine::Material>> own;
  for (const auto& cube : cubes) {
    engine::GameObject* go = cube.get();
    engine::Renderer* r = go ? go->getComponent<engine::Renderer>() : nullptr;
    own.push_back(r ? r->material() : nullptr);  // keeps bar i at index i
  }
  group.materials = std::move(own);
}

void SpectrumVis::update() {
  SpectrumKernel* kernel = SpectrumKernel::Instance.get();
  if (!kernel) {
    warnOnce("no SpectrumKernel in the scene");
    return;
  }
  const std::vector<float>& bands = kernel->Bands(_kernelSize);
  const float dt = engine::Time::deltaTime();
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const CachedBar* bar = engine::checkedAt(_cubesCachedTransform, i);
    if (!bar || !bar->object.get() || !bar->transform) {
      warnOnce("band " + std::to_string(i) + " has no bar; it is skipped");
      continue;
    }
    bar->transform->setLocalScale(
        Stretch(bar->transform->localScale(), bands[i], dt, stretchAxis, sizePower, sizeDePower, sizeMax));
  }
}

// Moves the chosen axes part of the way to band * sizePower. With band 0.5, sizePower 8 and dt
// 0.05 the goal is 4 and the step 0.4, so a scale of 1 becomes 1 + 3 * 0.4 = 2.2. Limiting the
// step to 1 stops a long frame from overshooting the goal.
engine::Vector3 SpectrumVis::Stretch(engine::Vector3 s, float band, float dt, axisStrech axis, float sizePower,
                                     float sizeDePower, float sizeMax) {
  const float e = band * sizePower;
  const float f = std::clamp(dt * sizePower, 0.0f, 1.0f);
  auto toward = [&](float& v, float factor) { v = std::clamp(v + (e - v) * factor, 0.0f, sizeMax); };
  switch (axis) {
    case axisStrech::dx: toward(s.x, f); break;
    // With sizeDePower 1 and dt 0.05, a bar at 4 whose band drops to 0 falls to 3.8, far slower
    // than it rose.
    case axisStrech::dy: toward(s.y, std::clamp(dt * (e > s.y ? sizePower : sizeDePower), 0.0f, 1.0f)); break;
    case axisStrech::dz: toward(s.z, f); break;
    case axisStrech::dyAndDz: toward(s.y, f), toward(s.z, f); break;
    case axisStrech::all: toward(s.x, f), toward(s.y, f), toward(s.z, f); break;
  }
  return s;
}
