/*
 * Checks the streaming triggers, the kinds of managed object and their manager with a real engine
 * and a viewer moved along x. Some tests ask a trigger or object directly; others run engine
 * frames so that the manager's update and lateUpdate do the work. Apart from the test of the check
 * frequency, triggers have frequency 0, so each call is a check and one frame shows the effect.
 * Logged errors are collected in `errors`, which lets a test expect exact messages or none.
 */
#include "editor/kit/LS_LevelStreaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// A managed object under a given id, as a second addition of one object would be.
struct SameId : LS_ManagedObjectBase {
  // The base constructor still draws a fresh id, which is then overwritten. With no trigger,
  // Update must not be called on it.
  explicit SameId(std::int32_t id) : LS_ManagedObjectBase(nullptr) { m_id = id; }
  void Show() override {}
  void Hide() override {}
};

class LS_LevelStreamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // The receiver captures this, so TearDown must remove it before the fixture goes away.
    logId = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    // A fixed seed makes the random first counts repeatable.
    engine::Random::seedGlobal(3);
    engine::Templates::registerTemplate("test/Rock", [](GameObject&) {});
  }
  void TearDown() override {
    engine::Log::removeReceiver(logId);
    engine::Templates::clear();
    engine::Log::setEcho(true);
  }
  // A trigger checked at every call, the viewer at distance d from the watched point (0, 0, 0).
  LS_DistanceUpdatedTrigger trigger(float spawn, float despawn) {
    LS_DistanceUpdatedTrigger t(0, &viewer.transform(), spawn, despawn);
    t.Update({0, 0, 0});
    return t;
  }
  std::unique_ptr<LS_ManagedObjectInstantiateDestroy> rock(Vector3 at, int frequency = 0) {
    return std::make_unique<LS_ManagedObjectInstantiateDestroy>(
        "test/Rock", at, engine::Quaternion::identity(), Vector3(2, 2, 2),
        std::make_unique<LS_DistanceUpdatedTrigger>(frequency, &viewer.transform(), 100.0f, 120.0f), nullptr, nullptr);
  }
  // Declared before viewer: members are built in order, so the engine exists when
  // GameObject::create runs.
  engine::Engine engine;
  GameObject& viewer = GameObject::create("Viewer");
  std::vector<std::string> errors;
  int logId = 0;
};
}  // namespace

TEST_F(LS_LevelStreamingTest, DistancesHaveHysteresisAndInclusiveBounds) {
  struct Case {
    const char* what;
    std::vector<float> distances;
    bool visible;
  };
  // The limits are 100 and 120, both inclusive. 110 lies between them, so the answer depends on
  // the distance before it: after 200 it stays hidden, after 50 visible, and with no earlier check
  // it is the initial false.
  const Case cases[] = {
      {"from far to between", {200, 110}, false},
      {"from near to between", {50, 110}, true},
      {"exactly the spawn distance", {200, 100}, true},
      {"exactly the despawn distance", {50, 120}, false},
      {"starts between: hidden", {110}, false},
  };
  for (const Case& c : cases) {
    LS_DistanceUpdatedTrigger t = trigger(100, 120);
    bool answer = false;
    for (float d : c.distances) {
      viewer.transform().setPosition({d, 0, 0});
      answer = t.IsVisible();
    }
    EXPECT_EQ(answer, c.visible) << c.what;
  }
}

TEST_F(LS_LevelStreamingTest, AnAnswerChangesAtMostOnceInFrequencyPlusOneChecks) {
  LS_DistanceUpdatedTrigger t(10, &viewer.transform(), 100, 120);
  EXPECT_GE(t.m_updateCounter, 0);
  EXPECT_LT(t.m_updateCounter, 10) << "the first check comes after a random count below the frequency";
  t.m_updateCounter = 0;
  std::vector<int> changes;
  // This check sets the counter to 10, so the loop's checks fall at i = 11, 22 and 33. At 11 the
  // viewer is at 0 and the answer stays visible; at 22 it is at 500 and the answer is hidden; at
  // 33 it is visible again. The changes are therefore 22 and 33, 11 apart.
  bool last = t.IsVisible();
  for (int i = 1; i <= 40; ++i) {
    viewer.transform().setPosition({i % 2 ? 0.0f : 500.0f, 0, 0});  // flips every call
    const bool now = t.IsVisible();
    if (now != last) changes.push_back(i);
    last = now;
  }
  ASSERT_GE(changes.size(), 2u);
  for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 11);
}

TEST_F(LS_LevelStreamingTest, WithoutViewerVisibleAndWithAnOrthographicViewerToo) {
  LS_DistanceUpdatedTrigger none(0, nullptr, 1, 2);
  // 1000 is far beyond the despawn distance of 2, so only the missing viewer can make this
  // visible.
  none.Update({1000, 0, 0});
  EXPECT_TRUE(none.IsVisible()) << "a level loaded before its camera still shows";

  auto& cam = viewer.addComponent<engine::Camera>();
  cam.orthographic = true;
  viewer.transform().setPosition({1000, 0, 0});
  LS_DistanceUpdatedTrigger ortho(0, &viewer.transform(), 10, 20, true);
  ortho.Update({0, 0, 0});
  EXPECT_TRUE(ortho.IsVisible());
  // The same trigger, still 1000 away, now falls under the distance rule with 20 as its limit.
  cam.orthographic = false;
  EXPECT_FALSE(ortho.IsVisible());
}

TEST_F(LS_LevelStreamingTest, SceneObjectTriggerTakesTheActiveStateBetweenTheDistances) {
  GameObject& watched = GameObject::create("Watched");
  watched.setActive(false);
  LS_DistanceTrigger t(0, &viewer.transform(), &watched.transform(), 100, 120);
  EXPECT_FALSE(t.m_isVisible);
  viewer.transform().setPosition({110, 0, 0});
  EXPECT_FALSE(t.IsVisible());
  watched.setActive(true);
  EXPECT_TRUE(t.IsVisible());
  viewer.transform().setPosition({130, 0, 0});
  EXPECT_FALSE(t.IsVisible());
}

TEST_F(LS_LevelStreamingTest, StreamedObjectComesAndGoesWithItsPose) {
  auto& manager = LS_LevelStreamingSceneManager::Instance();
  viewer.transform().setPosition({500, 0, 0});
  auto owned = rock({0, 0, 0});
  // The raw pointer stays valid after the move, as the manager keeps the object alive until it is
  // removed.
  LS_ManagedObjectInstantiateDestroy* r = owned.get();
  const int id = manager.AddManagedObject(std::move(owned));
  ASSERT_GT(id, 0);
  engine.runFrames(2);
  EXPECT_EQ(r->Instance(), nullptr);
  viewer.transform().setPosition({50, 0, 0});
  engine.runFrame();
  ASSERT_NE(r->Instance(), nullptr);
  EXPECT_EQ(r->Instance()->transform().localScale(), Vector3(2, 2, 2));
  r->Instance()->transform().setPosition({10, 0, 0});  // moved in the editor
  // The rock at 10 is now 490 away, beyond 120, so Hide stores its pose and destroys it.
  viewer.transform().setPosition({500, 0, 0});
  engine.runFrame();
  EXPECT_EQ(r->Instance(), nullptr);
  EXPECT_EQ(r->m_position, Vector3(10, 0, 0)) << "the pose is remembered";
  r->ForceHide();  // already hidden: nothing happens, no log
  EXPECT_TRUE(errors.empty());
}

TEST_F(LS_LevelStreamingTest, ManagerRefusesNullAndRepeatsAndRemovesDeletedObjectsAtFrameEnd) {
  auto& manager = LS_LevelStreamingSceneManager::Instance();
  EXPECT_EQ(manager.AddManagedObject(nullptr), -1);
  viewer.transform().setPosition({0, 0, 0});
  auto owned = rock({0, 0, 0});
  LS_ManagedObjectInstantiateDestroy* r = owned.get();
  const int id = manager.AddManagedObject(std::move(owned));
  // An object under an id already taken.
  EXPECT_EQ(manager.AddManagedObject(std::make_unique<SameId>(id)), -1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "LS_LevelStreamingSceneManager: AddManagedObject: parameter is null!");
  EXPECT_EQ(errors[1], "LS_LevelStreamingSceneManager: AddManagedObject: object with ID(" + std::to_string(id) +
                           ") is already added!");

  engine.runFrame();
  ASSERT_NE(r->Instance(), nullptr);
  GameObject::destroy(r->Instance());  // deleted in the editor
  // Update still finds the instance in this frame, so nothing is queued yet.
  engine.runFrame();                   // destroyed at the end of this frame
  EXPECT_NE(manager.GetManagedObject(id), nullptr);
  // Update finds the pointer empty while the object counts as shown and queues its id; lateUpdate
  // of the same frame erases it.
  engine.runFrame();  // the manager sees it gone and drops it when the frame ends
  EXPECT_EQ(manager.GetManagedObject(id), nullptr);
  EXPECT_FALSE(manager.RemoveManagedObject(id));
}

TEST_F(LS_LevelStreamingTest, TheOtherKindsActivateInsteadOfDestroying) {
  viewer.transform().setPosition({0, 0, 0});
  auto deact = std::make_unique<LS_ManagedObjectInstantiateDeactivate>(
      "test/Rock", Vector3(), engine::Quaternion::identity(), Vector3(1, 1, 1),
      std::make_unique<LS_DistanceUpdatedTrigger>(0, &viewer.transform(), 100.0f, 120.0f), nullptr, nullptr);
  // Called directly, without the manager's update; frequency 0 makes the first call a check, and
  // distance 0 makes the object.
  deact->Update();
  GameObject* made = deact->Instance();
  ASSERT_NE(made, nullptr);
  deact->ForceHide();
  EXPECT_EQ(deact->Instance(), made);
  EXPECT_FALSE(made->activeSelf());
  deact->ForceShow();
  EXPECT_EQ(deact->Instance(), made) << "made once, shown again";
  EXPECT_TRUE(made->activeSelf());

  GameObject& tree = GameObject::create("Tree");
  LS_ManagedObjectActivateDeactivate placed(tree, std::make_unique<LS_DistanceTrigger>(0, &viewer.transform(), &tree.transform(), 100.0f, 120.0f));
  // Moved after the trigger was built: the position is read at each check, so the tree is 300
  // away, beyond 120, and is deactivated.
  tree.transform().setPosition({300, 0, 0});
  placed.Update();
  EXPECT_FALSE(tree.activeSelf());
}
