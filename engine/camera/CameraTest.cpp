#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/device/Device.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraFixture : ::testing::Test {
  Engine engine;
  void SetUp() override { Device::reset(); }  // 1920 x 1080
};

}  // namespace

TEST_F(CameraFixture, ScreenToWorldAndBackForBothProjections) {
  auto& go = GameObject::create("cam");
  go.transform().setPosition({3, 4, -5});
  go.transform().setEulerAngles({20, 35, 0});
  auto& cam = go.addComponent<Camera>();
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    for (Vector3 screen : {Vector3{960, 540, 10}, Vector3{0, 0, 2}, Vector3{1900, 100, 50}}) {
      const Vector3 world = cam.screenToWorldPoint(screen);
      expectNear(cam.worldToScreenPoint(world), screen, 2e-2f);
    }
  }
  // The screen centre lies on the view axis at the given distance.
  cam.orthographic = false;
  expectNear(cam.screenToWorldPoint({960, 540, 10}), go.transform().position() + go.transform().forward() * 10);
}

TEST_F(CameraFixture, ViewportEdgesFollowFieldOfViewAndAspect) {
  auto& cam = GameObject::create("cam").addComponent<Camera>();
  cam.fieldOfView = 90;
  EXPECT_NEAR(cam.aspect(), 1920.0f / 1080.0f, 1e-5f);
  // At distance 1 the top edge is tan(45) = 1 up, the right edge aspect x 1 across.
  expectNear(cam.viewportToWorldPoint({1, 1, 1}), {1920.0f / 1080.0f, 1, 1});
  cam.setRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam.pixelRect(), (Rect{960, 0, 960, 1080}));
  EXPECT_NEAR(cam.aspect(), 960.0f / 1080.0f, 1e-5f);
  // The left edge of the half-screen viewport is the middle of the screen.
  expectNear(cam.screenToViewportPoint({960, 540, 3}), {0, 0.5f, 3});
}

TEST_F(CameraFixture, RaysFromAScreenPoint) {
  auto& go = GameObject::create("cam");
  go.transform().setPosition({0, 10, 0});
  go.transform().setEulerAngles({90, 0, 0});  // looking straight down
  auto& cam = go.addComponent<Camera>();
  Ray centre = cam.screenPointToRay({960, 540, 0});
  expectNear(centre.direction, {0, -1, 0});
  Plane ground({0, 1, 0}, {0, 0, 0});
  float enter = 0;
  ASSERT_TRUE(ground.raycast(centre, enter));
  expectNear(centre.getPoint(enter), {0, 0, 0});
  cam.orthographic = true;
  Ray corner = cam.screenPointToRay({0, 0, 0});
  expectNear(corner.direction, {0, -1, 0});  // parallel rays
  EXPECT_NEAR(corner.origin.y, 10 - cam.nearClipPlane, 1e-4f);
}

TEST_F(CameraFixture, CullingMaskAndLayerDistances) {
  auto& cam = GameObject::create("cam").addComponent<Camera>();
  cam.cullingMask = Layers::bit(0) | Layers::bit(21);
  cam.layerCullDistances[21] = 50;
  EXPECT_FALSE(cam.culls(0, {0, 0, 500}));
  EXPECT_TRUE(cam.culls(3, {0, 0, 1}));
  EXPECT_FALSE(cam.culls(21, {0, 0, 49}));
  EXPECT_TRUE(cam.culls(21, {0, 0, 51}));
  EXPECT_TRUE(cam.culls(0, {0, 0, 1001}));  // beyond the far plane
}

TEST_F(CameraFixture, MainCameraIsTheTaggedOne) {
  auto& a = GameObject::create("a").addComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  auto& b = GameObject::create("b");
  b.setTag("MainCamera");
  auto& cb = b.addComponent<Camera>();
  EXPECT_EQ(Camera::main(), &cb);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  (void)a;
}

namespace {

struct RigFixture : CameraFixture {
  GameObject* car = nullptr;
  GameObject* camObject = nullptr;
  CameraBrain* brain = nullptr;
  void SetUp() override {
    CameraFixture::SetUp();
    car = &GameObject::create("car");
    camObject = &GameObject::create("Main Camera");
    camObject->addComponent<Camera>();
    brain = &camObject->addComponent<CameraBrain>();
  }
  VirtualCamera& vcam(const char* name, int priority, Vector3 offset) {
    auto& v = GameObject::create(name).addComponent<VirtualCamera>();
    v.setPriority(priority);
    v.setFollow(&car->transform());
    v.setLookAt(&car->transform());
    v.followOffset = offset;
    v.damping = {0, 0, 0};
    return v;
  }
};

}  // namespace

TEST_F(RigFixture, BrainPicksTheHighestPriorityAndBlends) {
  auto& locked = vcam("VCAM.LOCKED", 10, {0, 2, -6});
  auto& free = vcam("VCAM.FREE", 20, {0, 3, -8});
  brain->defaultBlend = {BlendStyle::Linear, 1.0f};
  engine.runFrames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), &free);
  expectNear(camObject->transform().position(), {0, 3, -8});
  // The camera looks at the car.
  expectNear(camObject->transform().forward(), Vector3{0, -3, 8}.normalized());

  free.setPriority(0);
  engine.runFrames(1);  // the switch frame: the blend has just begun
  EXPECT_EQ(brain->activeVirtualCamera(), &locked);
  EXPECT_TRUE(brain->isBlending());
  engine.runFrames(24);  // 0.5 s in (0.02 s per frame)
  EXPECT_NEAR(brain->blendWeight(), 0.5f, 0.03f);
  const Vector3 mid = camObject->transform().position();
  EXPECT_NEAR(mid.y, 2.5f, 0.05f);
  EXPECT_NEAR(mid.z, -7.0f, 0.1f);
  engine.runFrames(30);
  EXPECT_FALSE(brain->isBlending());
  expectNear(camObject->transform().position(), {0, 2, -6});

  // On a tie the camera raised last wins; a cut changes at once.
  brain->defaultBlend.style = BlendStyle::Cut;
  free.setPriority(10);
  engine.runFrames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), &free);
  expectNear(camObject->transform().position(), {0, 3, -8});
}

TEST_F(RigFixture, DestroyedTargetsAndCamerasAreLetGo) {
  auto& low = vcam("low", 5, {0, 1, -2});
  auto& high = vcam("high", 50, {0, 4, -4});
  brain->defaultBlend = {BlendStyle::EaseInOut, 0.5f};
  engine.runFrames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), &high);
  GameObject::destroy(high.gameObject());  // gone at the end of the next frame
  engine.runFrames(2);
  EXPECT_EQ(brain->activeVirtualCamera(), &low);
  EXPECT_TRUE(brain->isBlending());  // from where the view was
  engine.runFrames(40);
  expectNear(camObject->transform().position(), {0, 1, -2});
  // The car goes: the camera stays where its rig stands instead of following a dangling target.
  GameObject::destroy(*car);
  engine.runFrames(2);
  EXPECT_EQ(low.follow(), nullptr);
  expectNear(camObject->transform().position(), {0, 1, -2});
}

TEST_F(RigFixture, LensDutchAndCameraOffsetReachTheCamera) {
  auto& v = vcam("cam", 10, {0, 0, -10});
  v.setLookAt(nullptr);
  v.bindingMode = BindingMode::LockToTarget;
  v.lens.fieldOfView = 75;
  v.lens.dutch = 30;
  v.gameObject().addComponent<CameraOffset>().offset = {0, 1.5f, 0};
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(camObject->getComponent<Camera>()->fieldOfView, 75);
  expectNear(camObject->transform().position(), {0, 1.5f, -10});
  // Rolled 30 degrees about the view axis.
  EXPECT_NEAR(Vector3::angle(camObject->transform().up(), Vector3::up()), 30, 0.01f);
  expectNear(camObject->transform().forward(), {0, 0, 1});
}

TEST_F(RigFixture, DampingFollowsAndIgnoringTheTimeScaleKeepsItMoving) {
  auto& v = vcam("cam", 10, {0, 0, -10});
  v.damping = {0.5f, 0.5f, 0.5f};
  engine.runFrames(1);  // the first frame snaps
  car->transform().setPosition({0, 0, 10});
  Time::setTimeScale(0);
  engine.runFrames(10);
  EXPECT_NEAR(camObject->transform().position().z, -10, 1e-4f);  // frozen on scaled time
  brain->ignoreTimeScale = true;
  engine.runFrames(10);
  const float z = camObject->transform().position().z;
  EXPECT_GT(z, -10);
  EXPECT_LT(z, 0);  // on its way, not there yet
  engine.runFrames(100);
  EXPECT_NEAR(camObject->transform().position().z, 0, 0.01f);
  Time::setTimeScale(1);
}

TEST_F(RigFixture, NoiseScalesWithItsGains) {
  auto& v = vcam("cam", 10, {0, 0, -10});
  v.setLookAt(nullptr);
  auto& noise = v.gameObject().addComponent<CameraNoise>();
  noise.amplitudeGain = 0;
  engine.runFrames(5);
  expectNear(camObject->transform().position(), {0, 0, -10}, 1e-6f);
  noise.amplitudeGain = 5;
  float maxDev = 0;
  for (int i = 0; i < 50; ++i) {
    engine.runFrames(1);
    maxDev = std::max(maxDev, Vector3::distance(camObject->transform().position(), {0, 0, -10}));
  }
  EXPECT_GT(maxDev, 0.01f);
}

TEST_F(RigFixture, AnImpulseDecaysToNothing) {
  auto& v = vcam("cam", 10, {0, 0, -10});
  v.setLookAt(nullptr);
  v.gameObject().addComponent<ImpulseListener>();
  auto& source = GameObject::create("crash").addComponent<ImpulseSource>();
  source.definition.sustainTime = 0.1f;
  source.definition.decayTime = 0.5f;
  engine.runFrames(1);
  source.generateImpulse(Vector3{0, 2, 0});
  std::vector<float> offsets;
  for (int i = 0; i < 40; ++i) {
    engine.runFrames(1);
    offsets.push_back(camObject->transform().position().y);
  }
  EXPECT_NEAR(offsets[1], 2.0f, 1e-4f);  // full strength while it sustains
  for (std::size_t i = 6; i < offsets.size(); ++i) EXPECT_LE(offsets[i], offsets[i - 1] + 1e-6f);  // only falls
  EXPECT_NEAR(offsets.back(), 0.0f, 1e-6f);  // over after 0.6 s
  EXPECT_EQ(engine.module<ImpulseManager>().activeCount(), 0);

  // Beyond the radius and the dissipation distance nothing is felt.
  source.definition.impactRadius = 1;
  source.definition.dissipationDistance = 2;
  source.generateImpulse(Vector3{0, 2, 0});
  engine.runFrames(2);
  EXPECT_NEAR(camObject->transform().position().y, 0.0f, 1e-6f);
}
