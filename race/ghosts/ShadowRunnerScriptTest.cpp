// Ghost playback on the fixed-step clock: interpolation between frames, the rates of the versions, the
// finish push, nitro flames, and ghost texts that do not read.
#include "race/ghosts/ShadowRunnerScript.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "race/ghosts/ShadowFrames.h"

namespace {

// A ghost text of `frames` frames moving 1 m along +Z per frame from z = 1, at `rate` frames per second.
std::string drive(int frames, std::uint8_t version = 3, std::uint8_t rate = 5, const std::string& nitro = "") {
  engine::Bytes bytes{version, rate, 0, 0, 0};
  bytes.resize(5 + 10 * static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k)
    ShadowFrames::Write(bytes.data() + 5 + 10 * k, {0, 0, static_cast<float>(k + 1)}, {0, 0, 0}, true);
  return engine::base64Encode(bytes) + (nitro.empty() ? "" : "_" + nitro);
}

class ShadowRunnerScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::setEcho(false); }
  void TearDown() override { engine::Log::setEcho(true); }

  // The ghost template's layout: body at child 0, wheels under child 1, the flames "NOS".
  ShadowRunnerScript& Ghost(const std::string& text) {
    auto& root = engine::GameObject::create("Ghost");
    root.addComponent<engine::Rigidbody>();
    root.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& body = engine::GameObject::create("Body");
    body.transform().setParent(&root.transform(), false);
    body.addComponent<engine::MeshRenderer>();
    engine::GameObject::create("Wheels").transform().setParent(&root.transform(), false);
    auto& nos = engine::GameObject::create("NOS");
    nos.transform().setParent(&root.transform(), false);
    nos.setActive(false);
    auto& ghost = root.addComponent<ShadowRunnerScript>();
    ghost._nitroEff = &nos.addComponent<engine::ParticleSystem>();
    ghost.Init(text, CarSkin{});
    return ghost;
  }
  // Frames until the ghost's playback time reaches `seconds`.
  void playTo(ShadowRunnerScript& ghost, float seconds) {
    for (int i = 0; i < 5000 && (ghost.startTime == 0 || ghost.lastTime + 1e-4f < seconds); ++i) engine.runFrame();
  }

  engine::Engine engine;
};

}  // namespace

TEST_F(ShadowRunnerScriptTest, PoseIsInterpolatedBetweenFrames) {
  auto& ghost = Ghost(drive(20));
  ASSERT_EQ(ghost.data.size(), 20u);
  EXPECT_TRUE(ghost.rb->isKinematic());
  playTo(ghost, 0.1f);  // half way from the start pose to frame 0
  EXPECT_NEAR(ghost.transform().position().z, 0.5f * ghost.lastTime / 0.1f, 0.02f);
  playTo(ghost, 1.3f);  // t = 6.5: half way from frame 5 (z 6) to frame 6 (z 7)
  float t = ghost.lastTime * 5;
  EXPECT_NEAR(ghost.transform().position().z, 6 + (t - 6.0f), 0.02f);
  EXPECT_EQ(ghost.curFrame, 5);
}

TEST_F(ShadowRunnerScriptTest, VersionTwoPlaysSlower) {
  auto& v3 = Ghost(drive(40, 3));
  auto& v2 = Ghost(drive(40, 2));
  playTo(v3, 4.0f);
  // 5 - 0.147 frames per second: after 4 s the version-2 ghost is 0.588 frames behind.
  EXPECT_NEAR(v3.transform().position().z - v2.transform().position().z, 0.147f * v2.lastTime, 0.02f);
}

TEST_F(ShadowRunnerScriptTest, TooFewFramesOrABadTextStaysStill) {
  for (const std::string text : {drive(1), drive(0), std::string("not a ghost!"), drive(4) + "_1,x", std::string()}) {
    auto& ghost = Ghost(text);
    ghost.transform().setPosition({3, 0, 3});
    engine.runFrames(30);
    EXPECT_EQ(ghost.transform().position(), (engine::Vector3{3, 0, 3})) << text;
    EXPECT_FALSE(ghost._shadowFinished) << text;
    engine::GameObject::destroy(ghost.gameObject());
  }
  auto& silent = Ghost(drive(10, 3, 0));
  engine.runFrames(30);
  EXPECT_EQ(silent.transform().position(), engine::Vector3{}) << "a rate of 0 never moves";
}

TEST_F(ShadowRunnerScriptTest, FinishPushOverTheLastFiveFrames) {
  // 12 frames: 11 played (0..10), the push measured from frame 5 to frame 10 (5 m).
  auto& ghost = Ghost(drive(12));
  EXPECT_EQ(ghost.lastSavedFrame, 5);
  float lastZ = 0;
  for (int i = 0; i < 400 && !ghost._shadowFinished; ++i) {
    lastZ = ghost.transform().position().z;
    engine.runFrame();
  }
  ASSERT_TRUE(ghost._shadowFinished);
  EXPECT_LE(lastZ, 11.0f) << "last positioned between frames 9 and 10";
  EXPECT_GT(lastZ, 9.0f);
  EXPECT_FALSE(ghost.rb->isKinematic());
  EXPECT_FALSE(ghost.getComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_FLOAT_EQ(ghost.rb->mass(), 1);
  engine.runFrame();
  EXPECT_NEAR(ghost.rb->velocity().z, 10 * 5.0f, 1.0f) << "an impulse of 10 per metre on a mass of 1";

  auto& shortOne = Ghost(drive(3));
  EXPECT_EQ(shortOne.lastSavedFrame, 0) << "never before the first frame";
  for (int i = 0; i < 400 && !shortOne._shadowFinished; ++i) engine.runFrame();
  EXPECT_TRUE(shortOne._shadowFinished) << "never reads past the last frame";
}

TEST_F(ShadowRunnerScriptTest, NitroFlamesFollowTheList) {
  auto& ghost = Ghost(drive(30, 3, 5, "0,5;8,9"));
  ASSERT_TRUE(ghost._nitroUses);
  engine::GameObject& flames = ghost._nitroEff->gameObject();
  std::vector<int> lit;
  for (int i = 0; i < 200 && !ghost._shadowFinished; ++i) {
    engine.runFrame();
    if (flames.activeSelf() && (lit.empty() || lit.back() != ghost.curFrame)) lit.push_back(ghost.curFrame);
  }
  EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 3, 4, 8})) << "on from frame 0 until frame 5, then 8 until 9";
  EXPECT_EQ(ghost._curNitroPos, 2);
}
