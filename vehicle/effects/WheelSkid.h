#pragma once
// The skid effect of one wheel and the shared skid-mark mesh. The physics step writes each wheel's skid
// value, contact point and normal; the effect turns them into marks, smoke chosen by surface, and sound.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/config/CarConfig.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace Tarvik {

struct SkidMarkSection {
  engine::Vector3 Pos, Normal;
  engine::Vector4 Tangent;
  engine::Vector3 Posl, Posr;
  engine::Color32 Colour{0, 0, 0, 0};
  int LastIndex = 0;
};

// The mesh of every wheel's marks: a ring of 2048 quads laid along the wheel paths, the oldest
// overwritten first. Written to the mesh once a frame, late, when a mark was added.
class Skidmarks : public engine::Component {
 public:
  static constexpr int MaxSkidMarks = 2048;
  static constexpr float contact_Offset = 0.02f;    // m, marks lift off the ground along the normal
  static constexpr float MinDistanceSquare = 0.0625f;  // closer marks are skipped (0.25 m)
  static constexpr float NewStripSquare = 0.625f;      // a jump farther than this starts a new strip

  std::shared_ptr<engine::Material> skidmarksMaterial;
  float SkidmarkWidth = 0.5f;  // m
  template <class V>
  void fields(V& v) {
    v("skidmarksMaterial", skidmarksMaterial);
    v("SkidmarkWidth", SkidmarkWidth);
  }

  // Opacity 0..1 (above 1 counts as 1); below 0 adds nothing and gives -1. Returns the slot used, the
  // previous slot when the mark is too close to it, or -1 for a transparent mark.
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float opacity, int lastIndex);
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, engine::Color32 colour, int lastIndex);

  int MarkIndex() const { return markIndex; }
  const SkidMarkSection& Section(int slot) const { return skidmarks[static_cast<std::size_t>(slot)]; }
  const std::vector<engine::Vector3>& Vertices() const { return vertices; }
  const std::vector<int>& Triangles() const { return triangles; }
  engine::Mesh* GetMesh() const { return marksMesh.get(); }

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  void UpdateSkidMarksMesh();
  void Allocate();

  int markIndex = 0;
  std::vector<SkidMarkSection> skidmarks;
  std::shared_ptr<engine::Mesh> marksMesh;
  engine::Ptr<engine::MeshRenderer> mr;
  engine::Ptr<engine::MeshFilter> mf;
  std::vector<engine::Vector3> vertices, normals;
  std::vector<engine::Vector4> tangents;
  std::vector<engine::Color32> colors;
  std::vector<engine::Vector2> uvs;
  std::vector<int> triangles;
  bool meshUpdated = false;
  bool haveSetBounds = false;
  engine::Color32 black{0, 0, 0, 255};
};

// One tyre-smoke effect.
class TireSmoke : public engine::Component {
 public:
  engine::Ptr<engine::ParticleSystem> smoke;
  template <class V>
  void fields(V& v) {
    v("smoke", smoke);
  }
  const std::string& SmokeName() const;
  bool IsPlaying() const;
  void playSmoke();
  void stopSmoke();
  void awake() override;
};

class WheelSkid : public engine::Component {
 public:
  engine::Ptr<Skidmarks> skidmarks;
  engine::Ptr<TireSmoke> smoke;  // the smoke playing now
  engine::Ptr<engine::AudioSource> skidSound;
  int wheelNum = 0;
  int lastSkid = -1;
  float radius = 0;
  float skidTotal = 0;  // 0..1, from the physics step
  engine::Vector3 skidPoint, normal;
  float IntensityOverlap = 0.4f;  // smoke and sound threshold
  bool MaxIntensity = false;      // full marks, smoke and sound (nitro)

  template <class V>
  void fields(V& v) {
    v("IntensityOverlap", IntensityOverlap);
  }

  void SetWheelSkidvalues_Start(int wheel, Skidmarks* marks, float wheelRadius);
  // Stops a playing smoke and zeroes the skid value.
  void stopSmoke();
  // The smoke stored for a surface's physic material (a pair without one: the first stored); none when
  // the surface has no smoke template or its smoke was not made (one warning per surface).
  TireSmoke* SmokeFor(const RoadPMaterialPair& pair);
  int StoredSmokes() const { return static_cast<int>(_smokeOrder.size()); }

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  void Sound(bool on);
  const std::vector<RoadPMaterialPair>* pairs = nullptr;
  std::map<std::string, engine::Ptr<TireSmoke>> tireSmokes;
  std::vector<engine::Ptr<TireSmoke>> _smokeOrder;
  std::set<std::string> _warnedSurfaces;
  std::string _surfaceSoundGuid;  // the surface sound the source holds
};

}  // namespace Tarvik
