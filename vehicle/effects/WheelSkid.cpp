/*
 * Turns the skid of each wheel into marks on the ground, smoke and sound. WheelSkid::fixedUpdate()
 * reads the current surface and the wheel's skid value, picks a smoke made in awake(), and passes
 * the contact point to the shared Skidmarks. That keeps a ring of sections, fills the quad of each
 * joined mark in its arrays, and uploads them in lateUpdate(). Each wheel keeps the slot of its
 * last mark and hands it back with the next, which is how several wheels can lay separate strips
 * in one mesh.
 */
#include "vehicle/effects/WheelSkid.h"

#include <algorithm>
#include <cmath>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace Tarvik {

using engine::Vector3;

// ---- the mark mesh ----------------------------------------------------------------------------------

void Skidmarks::awake() {
  // The marks are laid in world space.
  if (transform().position() != Vector3{} || transform().rotation() != engine::Quaternion{})
    transform().setPositionAndRotation({}, {});
  Allocate();
}

// Each slot has a fixed place in the arrays: four vertices and six indices. Indices start at 0, so
// an unused slot gives triangles without area, which draw nothing.
void Skidmarks::Allocate() {
  skidmarks.assign(MaxSkidMarks, SkidMarkSection{});
  vertices.assign(MaxSkidMarks * 4, {});
  normals.assign(MaxSkidMarks * 4, {});
  tangents.assign(MaxSkidMarks * 4, {});
  colors.assign(MaxSkidMarks * 4, {0, 0, 0, 0});
  uvs.assign(MaxSkidMarks * 4, {});
  triangles.assign(MaxSkidMarks * 6, 0);
}

void Skidmarks::start() {
  mr = getComponent<engine::MeshRenderer>();
  if (!mr) mr = &gameObject().addComponent<engine::MeshRenderer>();
  mf = getComponent<engine::MeshFilter>();
  if (!mf) mf = &gameObject().addComponent<engine::MeshFilter>();
  marksMesh = engine::Mesh::create("Skidmarks");
  marksMesh->markDynamic();
  mf->setMesh(marksMesh);
  mr->shadowCastingMode = engine::ShadowCastingMode::Off;
  mr->receiveShadows = false;
  if (skidmarksMaterial) mr->setSharedMaterial(skidmarksMaterial);
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float opacity, int lastIndex) {
  if (opacity > 1) opacity = 1;
  if (opacity < 0) return -1;
  // The fraction is cut off, so an opacity below 1/255 becomes alpha 0 and the overload below
  // refuses it with -1.
  black.a = static_cast<std::uint8_t>(opacity * 255);
  return AddSkidMark(pos, normal, black, lastIndex);
}

// The distance to the last mark, compared squared, decides what happens: 0.1 m (0.01) is skipped,
// 0.5 m (0.25) is joined to it, and 1 m (1.0) starts a new strip. The strip limit of 0.625 is
// about 0.79 m.
int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, engine::Color32 colour, int lastIndex) {
  if (colour.a == 0) return -1;
  if (skidmarks.empty()) Allocate();
  Vector3 p = pos + normal * contact_Offset;
  SkidMarkSection* previous = nullptr;
  Vector3 d;
  if (lastIndex >= 0 && lastIndex < MaxSkidMarks) {
    SkidMarkSection& last = skidmarks[static_cast<std::size_t>(lastIndex)];
    d = p - last.Pos;
    float sq = d.sqrMagnitude();
    if (sq < MinDistanceSquare) return lastIndex;
    if (sq <= NewStripSquare) previous = &last;
  }
  SkidMarkSection& current = skidmarks[static_cast<std::size_t>(markIndex)];
  current.Pos = p;
  current.Normal = normal;
  current.Colour = colour;
  current.LastIndex = previous ? lastIndex : -1;
  if (previous) {
    // Sideways is the cross product of travel and normal. Moving 0.5 along z with the normal up
    // gives (-0.5, 0, 0), scaled to (-1, 0, 0); with a width of 0.5 the left edge is then at x -
    // 0.25 and the right at x + 0.25. Travel straight along the normal has no sideways direction,
    // so both edges fall on the centre.
    Vector3 x = Vector3::cross(d, normal);
    float len = x.magnitude();
    x = len > 0.00001f ? x / len : Vector3{};
    current.Tangent = {x.x, x.y, x.z, 1};
    current.Posl = p + x * (SkidmarkWidth * 0.5f);
    current.Posr = p - x * (SkidmarkWidth * 0.5f);
    // A strip's first section takes the second's edges, so its first quad has no length.
    if (previous->LastIndex < 0) {
      previous->Tangent = current.Tangent;
      previous->Posl = current.Posl;
      previous->Posr = current.Posr;
    }
  }
  // Must come before markIndex moves on, since it fills the quad of the slot markIndex points at.
  UpdateSkidMarksMesh();
  int used = markIndex;
  markIndex = (markIndex + 1) % MaxSkidMarks;
  return used;
}

void Skidmarks::UpdateSkidMarksMesh() {
  const SkidMarkSection& cur = skidmarks[static_cast<std::size_t>(markIndex)];
  if (cur.LastIndex < 0) return;  // a strip's start: the slot keeps the quad it had
  const SkidMarkSection& prev = skidmarks[static_cast<std::size_t>(cur.LastIndex)];
  // The quad copies the previous section's edges into its own vertices, so it stays whole when the
  // ring later overwrites that section.
  std::size_t v = static_cast<std::size_t>(markIndex) * 4;
  vertices[v] = prev.Posl;
  vertices[v + 1] = prev.Posr;
  vertices[v + 2] = cur.Posl;
  vertices[v + 3] = cur.Posr;
  normals[v] = normals[v + 1] = prev.Normal;
  normals[v + 2] = normals[v + 3] = cur.Normal;
  tangents[v] = tangents[v + 1] = prev.Tangent;
  tangents[v + 2] = tangents[v + 3] = cur.Tangent;
  colors[v] = colors[v + 1] = prev.Colour;
  colors[v + 2] = colors[v + 3] = cur.Colour;
  uvs[v] = {0, 0};
  uvs[v + 1] = {1, 0};
  uvs[v + 2] = {0, 1};
  uvs[v + 3] = {1, 1};
  std::size_t t = static_cast<std::size_t>(markIndex) * 6;
  int b = markIndex * 4;
  // Two triangles that share the edge from b + 1 to b + 2; for slot 1 they are 4, 6, 5 and 6, 7,
  // 5.
  triangles[t] = b;
  triangles[t + 1] = b + 2;
  triangles[t + 2] = b + 1;
  triangles[t + 3] = b + 2;
  triangles[t + 4] = b + 3;
  triangles[t + 5] = b + 1;
  meshUpdated = true;
}

// Uploads the full arrays at most once a frame, however many marks the wheels added.
void Skidmarks::lateUpdate() {
  if (!meshUpdated || !marksMesh) return;
  meshUpdated = false;
  engine::Mesh& m = *marksMesh;
  m.setVertices(vertices);
  m.setNormals(normals);
  m.setTangents(tangents);
  m.setTriangles(triangles, 0, false);
  m.setColors32(colors);
  m.setUv(uvs);
  // One huge box set once, so the bounds need not follow the marks as they spread over the track.
  if (!haveSetBounds) {
    m.setBounds(engine::Bounds{{}, {10000, 10000, 10000}});
    haveSetBounds = true;
  }
  if (auto* filter = mf.get()) filter->setMesh(marksMesh);
}

// ---- smoke ------------------------------------------------------------------------------------------

void TireSmoke::awake() {
  if (!smoke) smoke = getComponent<engine::ParticleSystem>();
  if (auto* ps = smoke.get()) ps->stop();
}

const std::string& TireSmoke::SmokeName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return smoke ? smoke->gameObject().name() : none;
}

bool TireSmoke::IsPlaying() const { return smoke && smoke->isPlaying(); }

void TireSmoke::playSmoke() {
  // Only a stopped effect is started, so the wheel can call this on every physics step.
  if (auto* ps = smoke.get(); ps && !ps->isPlaying()) ps->play();
}

void TireSmoke::stopSmoke() {
  if (auto* ps = smoke.get(); ps && ps->isPlaying()) ps->stop();
}

// ---- one wheel --------------------------------------------------------------------------------------

void WheelSkid::SetWheelSkidvalues_Start(int wheel, Skidmarks* marks, float wheelRadius) {
  wheelNum = wheel;
  skidmarks = marks;
  radius = wheelRadius;
}

// Makes one smoke per surface for the current biome, as children of the wheel. Track type and
// biome must be on the data bus by now, as they are read only here.
void WheelSkid::awake() {
  auto* container = ConfigContainer::GetConfigFile<PhysicsMaterialContainer>();
  if (!container) return;
  const TrackCustomData& run = TrackDataBus::Instance().Data.CustomData;
  pairs = run.TrackType == TrackType::Drift ? &container->DriftPhysicMaterial : &container->RacePhysicMaterial;
  const bool day = run.BiomeType == BiomeType::Day;
  for (const RoadPMaterialPair& pair : *pairs) {
    const GORef& effect = day ? pair.EffectDay : pair.EffectNight;
    // No template for this biome: the surface skids without smoke (SmokeFor warns once).
    if (effect.path.empty() || !engine::Templates::has(effect.path)) continue;
    engine::GameObject* made = engine::Templates::instantiate(effect.path, &transform());
    if (!made || pair.PhysicMaterial.empty()) continue;
    if (TireSmoke* tireSmoke = made->getComponentInChildren<TireSmoke>(true)) {
      // For a repeated material name emplace keeps the first smoke, and SmokeFor returns that one.
      tireSmokes.emplace(pair.PhysicMaterial, tireSmoke);
      _smokeOrder.emplace_back(tireSmoke);
    }
  }
}

void WheelSkid::start() {
  skidSound = getComponent<engine::AudioSource>();
  if (auto* source = skidSound.get()) {
    std::shared_ptr<engine::AudioClip> clip;
    if (auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>())
      if (const AudioClipRef* ref = sounds->RandomClip("WheelSkid"))
        clip = engine::AssetTable::resolveAs<engine::AudioClip>(ref->path, ref->guid);
    source->setClip(std::move(clip));
    // Silent until fixedUpdate() finds a skid strong enough to be heard.
    source->setEnabled(false);
  }
}

void WheelSkid::stopSmoke() {
  if (auto* s = smoke.get()) {
    // With the skid at 0 the next fixedUpdate() also ends the strip and turns the sound off,
    // unless the physics step writes a new value first.
    skidTotal = 0;
    s->stopSmoke();
  }
}

TireSmoke* WheelSkid::SmokeFor(const RoadPMaterialPair& pair) {
  if (!pair.EffectDay) return nullptr;
  TireSmoke* found = nullptr;
  if (pair.PhysicMaterial.empty()) {
    if (!_smokeOrder.empty()) found = _smokeOrder.front().get();
  } else if (auto it = tireSmokes.find(pair.PhysicMaterial); it != tireSmokes.end()) {
    found = it->second.get();
  }
  // insert() reports true only for a name not yet in the set, which limits the warning to one per
  // surface although this runs on every physics step.
  if (!found && _warnedSurfaces.insert(pair.PhysicMaterial).second)
    engine::Log::warning("WheelSkid: no smoke was made for the surface \"" + pair.PhysicMaterial +
                         "\" in this biome; it skids without smoke");
  return found;
}

void WheelSkid::Sound(bool on) {
  if (auto* source = skidSound.get(); source && source->enabled() != on) source->setEnabled(on);
}

void WheelSkid::fixedUpdate() {
  CarCollision* collision = CarCollision::Instance.get();
  if (!collision) return;
  const RoadPMaterialPair& pair = collision->GetCurrentPair();
  engine::AudioSource* source = skidSound.get();
  // The clip changes only when the surface's sound does. The source is off during the swap, and
  // the Sound() call further down settles whether it stays on in this step.
  if (source && pair.EffectSound.guid != _surfaceSoundGuid) {
    _surfaceSoundGuid = pair.EffectSound.guid;
    source->setEnabled(false);
    source->setClip(engine::AssetTable::resolveAs<engine::AudioClip>(pair.EffectSound.path, pair.EffectSound.guid));
    source->setEnabled(true);
  }
  const bool loose = pair.EffectType == EffectType::Dirt || pair.EffectType == EffectType::None;
  float speed = 0;
  if (auto* svc = gameObject().getComponentInParent<OndrimaVehicleController>(); svc && svc->rb) speed = svc->rb->velocity().magnitude();
  float a = engine::math::clamp01(skidTotal);
  // a sets the mark opacity and the volume, b only the switch for smoke and sound. On dirt at
  // speed 3 with a skid of 0.2, b is 1, so both are on, while the opacity is raised to 0.5 and a
  // rear wheel's volume stays 0.2.
  float b = loose && speed > 2 ? 1.0f : a;

  TireSmoke* chosen = SmokeFor(pair);
  if (smoke.get() != chosen) {
    // Stop the old smoke before letting go of it; afterwards nothing here would reach it and it
    // would play on.
    if (auto* old = smoke.get()) old->stopSmoke();
    smoke = chosen;
  }
  if (chosen) chosen->playSmoke();

  if (skidTotal > 0) {
    if (MaxIntensity) a = b = 1;
    float opacity = loose ? std::max(a, 0.5f) : a;
    // The returned slot is kept for the next step. A mark skipped as too close returns the same
    // slot, so distance builds up from the last one laid.
    if (auto* marks = skidmarks.get()) lastSkid = marks->AddSkidMark(skidPoint, normal, opacity, lastSkid);
    if (b > IntensityOverlap) {
      if (auto* s = smoke.get()) s->playSmoke();
      Sound(true);
    } else {
      if (auto* s = smoke.get()) s->stopSmoke();
      Sound(false);
    }
    // Wheels 0 and 1 are muted by volume alone; their source is still switched on and off like the
    // others.
    if (source) source->setVolume(wheelNum >= 2 ? a : 0);
  } else {
    // Forgets the last mark, so the next skid begins a new strip even if it starts close by.
    lastSkid = -1;
    if (auto* s = smoke.get()) s->stopSmoke();
    Sound(false);
  }
}

}  // namespace Tarvik
