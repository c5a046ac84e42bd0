/*
 * Runs the two texture movers and a swinging lamp frame by frame in a small engine, then checks
 * the offsets and rotations they leave. The mover tests hang the mover on a surface whose renderer
 * starts with the shared material. They then compare the mover's copy with that material to show
 * that only the copy moves.
 */
#include "race/props/TextureMovers.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/props/LightsRotation.h"

namespace {

// The shared material is both the renderer's first material and the movers' source, so a pointer
// comparison is enough to tell whether a copy took its place.
struct TextureMoversTest : ::testing::Test {
  void SetUp() override { engine::Log::setEcho(false); }
  engine::Engine engine;  // 0.02 s per frame
  std::shared_ptr<engine::Material> shared = engine::Material::create("Standard", "Sheet");
  engine::MeshRenderer& Renderer() {
    auto& r = engine::GameObject::create("Surface").addComponent<engine::MeshRenderer>();
    r.setSharedMaterial(shared);
    return r;
  }
};

TEST_F(TextureMoversTest, ASpriteSheetStepsCellByCellAndARowDownEverySecondStep) {
  engine::MeshRenderer& renderer = Renderer();
  GIFMover* gif = nullptr;
  {
    engine::ConstructionScope scope;
    gif = &renderer.gameObject().addComponent<GIFMover>();
    gif->_materialGIF = shared;
    gif->_renderer = &renderer;
    gif->_x = 4;
    gif->_y = 2;
    gif->_speed = 1;
    gif->_moveLayer1 = true;
  }
  engine.runFrame();
  const engine::Material* m = gif->InstanceMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, shared.get()) << "a copy: the shared material stays still";
  EXPECT_EQ(renderer.sharedMaterial().get(), m);
  EXPECT_EQ(m->getTextureScale(engine::Material::kMainTex), engine::Vector2(0.25f, 0.5f));
  // The first offset is one row down, -1 / 2 for the two rows set above, and start writes it to
  // both layers.
  EXPECT_EQ(m->getTextureOffset(GIFMover::kLayer1Tex), engine::Vector2(0, -0.5f));
  // A step is due once 0.25 s (1 / columns at speed 1) have gathered.
  std::vector<engine::Vector2> offsets;
  // At 0.02 s a frame 13 frames gather 0.26 s, the first sum above 0.25, so 60 frames leave room
  // for the three steps checked below.
  for (int frame = 0; frame < 60; ++frame) {
    engine.runFrame();
    const engine::Vector2 o = m->getTextureOffset(engine::Material::kMainTex);
    // Only changes are kept. The first one is compared with the offset set by start, so the frames
    // before the first step add no entry.
    if (offsets.empty() ? o != engine::Vector2(0, -0.5f) : o != offsets.back()) offsets.push_back(o);
  }
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], engine::Vector2(0.25f, -0.5f));
  // The first step only raises the counter from 0 to 1 and keeps the row; the second finds 1,
  // moves the row from -0.5 to -1.0 and clears the counter, so the third keeps the row again.
  EXPECT_EQ(offsets[1], engine::Vector2(0.5f, -1.0f));
  EXPECT_EQ(offsets[2], engine::Vector2(0.75f, -1.0f));
  EXPECT_EQ(m->getTextureOffset(GIFMover::kLayer1Tex), m->getTextureOffset(engine::Material::kMainTex));
  EXPECT_EQ(shared->getTextureOffset(engine::Material::kMainTex), engine::Vector2(0, 0));
}

TEST_F(TextureMoversTest, ASignScrollsItsLayersApart) {
  engine::MeshRenderer& renderer = Renderer();
  SignMover* sign = nullptr;
  {
    engine::ConstructionScope scope;
    sign = &renderer.gameObject().addComponent<SignMover>();
    sign->_materialSign = shared;
    sign->_renderer = &renderer;
    sign->_step = 0.01f;
    sign->_speed = 2;
    sign->_moveLayer1 = true;
  }
  // Each frame gathers 0.02 * 2 = 0.04, already above the step of 0.01, so 20 frames hold many
  // shifts.
  engine.runFrames(20);
  const engine::Material* m = sign->InstanceMaterial();
  ASSERT_NE(m, nullptr);
  const engine::Vector2 main = m->getTextureOffset(engine::Material::kMainTex);
  EXPECT_GT(main.x, 0);
  EXPECT_EQ(main.y, 0);
  EXPECT_EQ(m->getTextureOffset(GIFMover::kLayer1Tex), engine::Vector2(-main.x, 0));
}

// The GIF mover has neither material nor renderer, the sign has a renderer but no material. Both
// must end without a copy and leave the renderer's shared material in place.
TEST_F(TextureMoversTest, AMoverWithoutItsMaterialStaysStill) {
  engine::MeshRenderer& renderer = Renderer();
  auto& gif = renderer.gameObject().addComponent<GIFMover>();
  auto& sign = renderer.gameObject().addComponent<SignMover>();
  sign._renderer = &renderer;
  engine.runFrames(10);
  EXPECT_EQ(gif.InstanceMaterial(), nullptr);
  EXPECT_EQ(sign.InstanceMaterial(), nullptr);
  EXPECT_EQ(renderer.sharedMaterial(), shared);
}

TEST_F(TextureMoversTest, ALightSwingsAroundItsRestingPoseWithinItsAngle) {
  auto& lamp = engine::GameObject::create("Lamp");
  lamp.transform().setLocalRotation(engine::Quaternion::euler(0, 90, 0));
  LightsRotation* swing = nullptr;
  {
    engine::ConstructionScope scope;
    swing = &lamp.addComponent<LightsRotation>();
    swing->_maxAngle = 10;
    swing->_rotationSpeed = {0.2f, 0.4f};
    swing->_timeBetweenRotations = {0, 0.1f};
  }
  float widest = 0;
  for (int frame = 0; frame < 200; ++frame) {
    engine.runFrame();
    const float off = engine::Quaternion::angle(lamp.transform().localRotation(), engine::Quaternion::euler(0, 90, 0));
    // Keeps the largest swing seen, since a lamp that never moved would also pass the upper bound
    // below.
    widest = std::max(widest, off);
    // The bound is 10 degrees on each of three axes taken together, 10 * sqrt(3) = 17.32, plus 0.1
    // of slack.
    ASSERT_LE(off, 10 * 1.7321f + 0.1f);
  }
  EXPECT_GT(widest, 1.0f) << "it swings";
  EXPECT_NEAR(swing->StartEulerAngles().y, 90, 1e-3f);
  EXPECT_TRUE(swing->Swing().isActive()) << "a new swing follows each one";
}

}  // namespace
