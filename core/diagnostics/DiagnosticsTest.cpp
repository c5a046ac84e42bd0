#include <gtest/gtest.h>

#include "core/diagnostics/Diagnostics.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRenderData.h"
#include "engine/physics/Collider.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;

namespace {

class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    KeyValueStore::setGlobal(nullptr);  // a fresh in-memory store
    receiver = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel) { logged.push_back(m); });
  }
  void TearDown() override {
    Log::removeReceiver(receiver);
    Log::setEcho(true);
  }
  Engine engine;
  std::vector<std::string> logged;
  int receiver = 0;
};

TEST_F(DiagnosticsTest, OldPriceIsThePriceTimesTheFactorWithItsSuffix) {
  auto& tester = GameObject::create("t").addComponent<MethodTester>();
  struct Case {
    const char* price;
    float mult;
    const char* expected;
  } cases[] = {{"1,99 $", 3, "6 $"}, {"US$ 0.5", 5, "2US$ "}, {"1.5", 3, "4"}, {"149 RUB", 3, "447 RUB"}};
  for (auto c : cases) {
    tester.price = c.price;
    tester.oldPriceMult = c.mult;
    logged.clear();
    tester.GetOldPrice1();
    ASSERT_EQ(logged.size(), 1u) << c.price;
    EXPECT_EQ(logged[0], c.expected) << c.price;  // 2.5 goes to 2 (half to even), 4.5 to 4
  }
  tester.price = "free";
  EXPECT_THROW(tester.GetOldPrice1(), GameError);
}

TEST_F(DiagnosticsTest, FrameCounterFollowsTheSettingAndRefreshesOncePerSecond) {
  KeyValueStore::global().setInt("setShowFPS", 0);
  auto& root = GameObject::create("fps");
  auto& a = GameObject::create("a");
  auto& b = GameObject::create("b");
  auto& c = GameObject::create("c");
  for (auto* g : {&a, &b, &c}) g->transform().setParent(&root.transform());
  auto& label = a.addComponent<Text>();
  auto& fps = root.addComponent<FPSDisplayer>();
  fps._fpsText = &label;
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(c.activeSelf()) << "only the first two children switch";
  engine.runFrame();
  EXPECT_EQ(label.text, "50");  // 0.02 s frames
  label.text = "";
  engine.runFrames(10);
  EXPECT_EQ(label.text, "") << "no refresh within the second";
  fps.SwitchFPS(true);
  EXPECT_TRUE(b.activeSelf());
}

TEST_F(DiagnosticsTest, CameraTexturesAreRequiredWhileEnabledAndRestoredAfter) {
  auto& camObject = GameObject::create("cam");
  camObject.setTag("MainCamera");
  camObject.addComponent<Camera>();
  auto& data = camObject.addComponent<CameraRenderData>();
  data.requiresDepthTexture = true;
  auto& settings = GameObject::create("s").addComponent<FPS_PerPlatformSettings>();
  EXPECT_TRUE(data.requiresOpaqueTexture);
  EXPECT_TRUE(data.requiresDepthTexture);
  settings.setEnabled(false);
  EXPECT_FALSE(data.requiresOpaqueTexture);
  EXPECT_TRUE(data.requiresDepthTexture);
}

TEST_F(DiagnosticsTest, SkinnedMeshIsBakedIntoAColliderAndTheRendererDropped) {
  auto& go = GameObject::create("flag");
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->setTriangles({0, 1, 2});
  go.addComponent<SkinnedMeshRenderer>().setSharedMesh(mesh);
  auto& baker = go.addComponent<skinnedCollider>();
  engine.runFrame();
  auto* collider = go.getComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->vertices().size(), 3u);
  EXPECT_EQ(collider->triangles(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(go.getComponent<SkinnedMeshRenderer>(), nullptr);
  EXPECT_NE(baker.bakedMesh, nullptr);
}

TEST_F(DiagnosticsTest, FollowerTakesTheTargetsPositionAndForward) {
  auto& target = GameObject::create("target");
  target.transform().setPosition({3, 4, 5});
  target.transform().setEulerAngles({0, 90, 0});
  auto& follower = GameObject::create("f").addComponent<FollowTransform>();
  engine.runFrame();
  EXPECT_EQ(follower.transform().position().x, 0) << "no target: nothing moves";
  follower.targetTransform = &target;
  engine.runFrame();
  EXPECT_FLOAT_EQ(follower.transform().position().z, 5);
  EXPECT_NEAR(follower.transform().forward().z, 1, 1e-5f) << "facing stays without faceForward";
  follower.faceForward = true;
  engine.runFrame();
  EXPECT_NEAR(follower.transform().forward().x, 1, 1e-5f);
}

}  // namespace
