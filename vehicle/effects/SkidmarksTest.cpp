/*
 * Tests the ring of skid marks and the skid effect of a single wheel. The Skidmarks tests call
 * AddSkidMark directly, passing back the slot it returned so that marks join into strips, and then
 * compare slots, sections and mesh arrays. The WheelSkid tests use a fixture that registers smoke
 * templates and sets up a car; they write skid values by hand, run frames and look at the marks,
 * smoke and sound that result.
 */
#include "vehicle/effects/WheelSkid.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"

using engine::Vector3;
using Tarvik::Skidmarks;
using Tarvik::WheelSkid;

namespace {

TEST(Skidmarks, SequencesOfMarks) {
  engine::Engine engine;
  auto& go = engine::GameObject::create("Marks");
  // Placed off the origin so that the check after the first frame can show the move back to it.
  go.transform().setPosition({5, 1, 2});
  auto& marks = go.addComponent<Skidmarks>();
  marks.SkidmarkWidth = 0.5f;
  engine.runFrame();
  EXPECT_EQ(go.transform().position(), Vector3{}) << "marks are laid in world space";
  const Vector3 up{0, 1, 0};

  // One row per call, in order: each row depends on the slots and the return value left by the
  // rows before it.
  struct Mark {
    Vector3 at;
    float opacity;
    int last;      // -2: the slot the previous mark returned
    int returned;  // -2: the same as `last`
    int lastIndex;  // of the section written (when a slot was used)
  } sequence[] = {
      {{0, 0, 0}, 1, -1, 0, -1},      // a strip starts: no quad
      {{0, 0, 0.5f}, 1, -2, 1, 0},    // the strip's first quad
      {{0, 0, 0.6f}, 1, -2, -2, 0},   // closer than 0.25 m: skipped, the same slot back
      {{0, 0, 1.0f}, 0.5f, -2, 2, 1},
      {{0, 0, 2.0f}, 1, -2, 3, -1},   // a jump of 1 m: a new strip
      {{0, 0, 2.5f}, -0.1f, -2, -1, 0},  // below 0: nothing
      {{0, 0, 2.5f}, 0, 3, -1, 0},    // transparent: nothing
  };
  int last = -1;
  for (const Mark& m : sequence) {
    // The last row names slot 3 itself, because the row before it returned -1 and would otherwise
    // pass that on.
    int from = m.last == -2 ? last : m.last;
    int got = marks.AddSkidMark(m.at, up, m.opacity, from);
    int expected = m.returned == -2 ? from : m.returned;
    EXPECT_EQ(got, expected) << m.at.z;
    // Only a newly used slot has a section to check; for skipped and refused marks the lastIndex
    // column is not read.
    if (got >= 0 && got != from) EXPECT_EQ(marks.Section(got).LastIndex, m.lastIndex) << m.at.z;
    last = got;
  }
  // Four of the seven calls took a slot, 0 to 3, so the next one to be written is 4.
  EXPECT_EQ(marks.MarkIndex(), 4);
  // Lifted 2 cm along the normal; the edges half the width to either side.
  EXPECT_NEAR(marks.Section(1).Pos.y, 0.02f, 1e-6);
  EXPECT_NEAR(std::fabs(marks.Section(1).Posl.x - marks.Section(1).Posr.x), 0.5f, 1e-5);
  EXPECT_EQ(marks.Section(0).Posl, marks.Section(1).Posl) << "a strip's first quad has no length";
  EXPECT_EQ(marks.Section(3).Colour.a, 255);
  // 0.5 * 255 is 127.5, and the conversion to a byte cuts it to 127.
  EXPECT_EQ(marks.Section(2).Colour.a, 127);
  // Slot 1's quad joins section 0 and section 1; slot 3 (a strip start) has none.
  const auto& v = marks.Vertices();
  // Each slot owns four vertices, so slot 1 has 4 to 7: the previous section's left and right
  // edges, then its own.
  EXPECT_EQ(v[4], marks.Section(0).Posl);
  EXPECT_EQ(v[7], marks.Section(1).Posr);
  // Vertex 12 is the first of slot 3, still zero from the allocation because a strip start writes
  // no quad.
  EXPECT_EQ(v[12], Vector3{});
  const auto& t = marks.Triangles();
  // Six indices per slot put slot 1 at 6 to 11, counted from its first vertex, 4.
  EXPECT_EQ((std::vector<int>(t.begin() + 6, t.begin() + 12)), (std::vector<int>{4, 6, 5, 6, 7, 5}));
  // The arrays reach the mesh in lateUpdate, so a frame has to run before the mesh is inspected.
  engine.runFrame();
  ASSERT_NE(marks.GetMesh(), nullptr);
  EXPECT_EQ(marks.GetMesh()->vertexCount(), Skidmarks::MaxSkidMarks * 4) << "uploaded late in the frame";
  EXPECT_EQ(marks.GetMesh()->colors().size(), static_cast<std::size_t>(Skidmarks::MaxSkidMarks * 4));
}

// Marks 0.5 m apart have a squared distance of 0.25, between the skip limit of 0.0625 and the
// strip limit of 0.625, so every call takes a new slot and stays in the same strip.
TEST(Skidmarks, TheRingWrapsAt2048) {
  engine::Engine engine;
  auto& marks = engine::GameObject::create("Marks").addComponent<Skidmarks>();
  int last = -1;
  for (int i = 0; i < Skidmarks::MaxSkidMarks; ++i) last = marks.AddSkidMark({0, 0, i * 0.5f}, {0, 1, 0}, 1, last);
  EXPECT_EQ(last, Skidmarks::MaxSkidMarks - 1);
  EXPECT_EQ(marks.MarkIndex(), 0);
  int next = marks.AddSkidMark({0, 0, Skidmarks::MaxSkidMarks * 0.5f}, {0, 1, 0}, 1, last);
  EXPECT_EQ(next, 0) << "the oldest slot is reused";
  // The strip runs on across the wrap: slot 0 now points back to slot 2047.
  EXPECT_EQ(marks.Section(0).LastIndex, Skidmarks::MaxSkidMarks - 1);
}

class WheelSkidTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // Set before any WheelSkid exists, since its awake() reads the biome to pick day or night
    // effects.
    TrackDataBus::Instance().Data.CustomData.BiomeType = BiomeType::Day;
    // The surfaces' day and night effects: a smoke each.
    for (const char* path : {"prefabs/effects/Smoke_Day.prefab", "prefabs/effects/Smoke_Night.prefab",
                             "prefabs/effects/Dirt_Day.prefab", "prefabs/effects/Dirt_Night.prefab"})
      engine::Templates::registerTemplate(path, [path](engine::GameObject& root) {
        auto& smoke = root.addComponent<Tarvik::TireSmoke>();
        // The particle system's object is named after the template path, and SmokeName() returns
        // that name, so a test can tell which template was chosen.
        smoke.smoke = &engine::GameObject::createChild(root, path).addComponent<engine::ParticleSystem>();
      });
    Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run();
    engine_.runFrame();
  }
  // A skid effect of its own (the car's are written by its physics step).
  WheelSkid& Skid(int wheel) {
    auto& go = engine::GameObject::create("Skid" + std::to_string(wheel));
    // Added ahead of the WheelSkid, whose start() looks for an audio source on its own object.
    go.addComponent<engine::AudioSource>();
    auto& skid = go.addComponent<WheelSkid>();
    // Every wheel made within a test shares one mark mesh.
    marks = marks ? marks : &engine::GameObject::create("Marks").addComponent<Skidmarks>();
    skid.SetWheelSkidvalues_Start(wheel, marks, 0.35f);
    engine_.runFrame();
    return skid;
  }
  Skidmarks* marks = nullptr;
};

TEST_F(WheelSkidTest, SmokeIsChosenBySurfaceAndAMissingOneWarnsOnce) {
  WheelSkid& skid = Skid(2);
  ASSERT_GT(skid.StoredSmokes(), 0);
  RoadPMaterialPair road;
  road.PhysicMaterial = "Road";
  road.EffectDay.path = "prefabs/effects/Smoke_Day.prefab";
  road.EffectDay.guid = "x";
  RoadPMaterialPair unnamed = road;
  unnamed.PhysicMaterial = "";
  RoadPMaterialPair unknown = road;
  unknown.PhysicMaterial = "Ice";
  RoadPMaterialPair bare;
  bare.PhysicMaterial = "Road";
  ASSERT_NE(skid.SmokeFor(road), nullptr);
  EXPECT_EQ(skid.SmokeFor(road)->SmokeName(), "prefabs/effects/Smoke_Day.prefab") << "the day effect on a day biome";
  EXPECT_NE(skid.SmokeFor(unnamed), nullptr) << "a pair without a material: the first stored";
  EXPECT_EQ(skid.SmokeFor(bare), nullptr) << "no smoke template";
  // Drops earlier warnings so that the count covers only the two lookups of the unknown surface.
  warnings.clear();
  EXPECT_EQ(skid.SmokeFor(unknown), nullptr);
  EXPECT_EQ(skid.SmokeFor(unknown), nullptr);
  EXPECT_EQ(warnings.size(), 1u) << "one warning per surface";
}

TEST_F(WheelSkidTest, MarksSmokeAndSoundFollowTheSkid) {
  struct Case {
    int wheel;
    float skid;
    bool maxIntensity;
    bool marks, sound;
    float volume;
  } cases[] = {
      {2, 0.8f, false, true, true, 0.8f},
      {3, 0.2f, false, true, false, 0.2f},  // below the overlap: marks, no smoke or sound
      {3, 0.2f, true, true, true, 1.0f},    // nitro: full strength
      {0, 0.8f, false, true, true, 0.0f},   // front wheels mark without sound
      {2, 0.0f, false, false, false, -1},
  };
  // Each case gets a fresh WheelSkid, so no strip, smoke or volume carries over from the case
  // before.
  for (const Case& c : cases) {
    WheelSkid& skid = Skid(c.wheel);
    skid.MaxIntensity = c.maxIntensity;
    skid.normal = {0, 1, 0};
    for (int step = 0; step < 5; ++step) {
      // The skid value and point are written anew before each frame, as the physics step would do;
      // 0.5 m steps keep the marks in one strip.
      skid.skidTotal = c.skid;
      skid.skidPoint = {static_cast<float>(c.wheel) * 3, 0, step * 0.5f};
      engine_.runFrame();
    }
    EXPECT_EQ(skid.lastSkid >= 0, c.marks) << c.wheel << " " << c.skid;
    EXPECT_EQ(skid.skidSound->enabled(), c.sound) << c.wheel << " " << c.skid;
    // A volume of -1 marks a case where it is not checked: without a skid the effect disables the
    // source and leaves its volume alone.
    if (c.volume >= 0) EXPECT_FLOAT_EQ(skid.skidSound->volume(), c.volume) << c.wheel << " " << c.skid;
    if (auto* smoke = skid.smoke.get()) EXPECT_EQ(smoke->IsPlaying(), c.sound) << c.wheel << " " << c.skid;
  }
}

}  // namespace
