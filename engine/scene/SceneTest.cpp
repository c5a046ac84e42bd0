#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Time.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    if (!updatedOnce_) note("update");
    updatedOnce_ = true;
  }
  void fixedUpdate() override { ++fixedSteps; }
  void lateUpdate() override {
    if (!lateOnce_) note("late");
    lateOnce_ = true;
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  int fixedSteps = 0;

 private:
  void note(const char* what) {
    if (g_log) g_log->push_back(id_ + ":" + what);
  }
  std::string id_;
  bool updatedOnce_ = false;
  bool lateOnce_ = false;
};

class Counter : public Component {
 public:
  Counter() {
    handleMessage("Ping", [this](const MessageArgs& a) {
      ++pings;
      args = a.size();
    });
  }
  int pings = 0;
  size_t args = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

}  // namespace

TEST_F(SceneTest, CallbacksRunInLifecycleOrder) {
  GameObject& go = GameObject::create("a");
  go.addComponent<Recorder>("r");
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));  // creation callbacks at once
  engine.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late"}));
  log.clear();
  GameObject::destroy(go);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  EXPECT_TRUE(go.alive());
  engine.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "r:destroy"}));
}

TEST_F(SceneTest, InactiveObjectWakesOnActivationAndDisabledComponentSkipsEnable) {
  GameObject& go = GameObject::create("a");
  go.setActive(false);
  auto& r = go.addComponent<Recorder>("r");
  EXPECT_TRUE(log.empty());
  go.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
  log.clear();
  r.setEnabled(false);
  EXPECT_EQ(log, (std::vector<std::string>{"r:disable"}));
  engine.runFrame();
  EXPECT_EQ(log.size(), 1u) << "a disabled component neither starts nor updates";
}

TEST_F(SceneTest, ConstructionBatchWakesAfterAllComponentsExist) {
  GameObject* seen = nullptr;
  struct Finder : Component {
    GameObject** out;
    explicit Finder(GameObject** o) : out(o) {}
    void awake() override {
      if (GameObject* g = GameObject::find("second")) *out = g;
    }
  };
  {
    ConstructionScope batch;
    GameObject::create("first").addComponent<Finder>(&seen);
    GameObject::create("second");
  }
  EXPECT_NE(seen, nullptr);
}

TEST_F(SceneTest, DestroyingParentDestroysChildrenWithCallbacks) {
  GameObject& parent = GameObject::create("p");
  GameObject& child = GameObject::create("c");
  child.transform().setParent(&parent.transform());
  parent.addComponent<Recorder>("p");
  child.addComponent<Recorder>("c");
  Ptr<GameObject> childRef(child);
  engine.runFrame();
  log.clear();
  GameObject::destroy(parent);
  engine.runFrame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "p:destroy", "c:disable", "c:destroy"}));
}

TEST_F(SceneTest, BroadcastReachesEachObjectOnceAndSkipsInactive) {
  GameObject& a = GameObject::create("a");
  auto& c1 = a.addComponent<Counter>();
  auto& c2 = a.addComponent<Counter>();
  auto& c3 = a.addComponent<Counter>();
  GameObject& b = GameObject::create("b");
  auto& inactive = b.addComponent<Counter>();
  b.setActive(false);
  GameObject::create("plain");  // no handler: skipped silently
  broadcastMessage("Ping", {1, 2});
  EXPECT_EQ(c1.pings + c2.pings + c3.pings, 3) << "each of three components once, not nine times";
  EXPECT_EQ(c1.args, 2u);
  EXPECT_EQ(inactive.pings, 0);
}

TEST_F(SceneTest, FindByTypeIncludesInactiveOnlyWhenAsked) {
  GameObject& a = GameObject::create("a");
  a.addComponent<Counter>();
  GameObject& b = GameObject::create("b");
  b.addComponent<Counter>();
  b.setActive(false);
  EXPECT_EQ(findObjectsOfType<Counter>().size(), 1u);
  EXPECT_EQ(findObjectsOfType<Counter>(true).size(), 2u);
}

TEST_F(SceneTest, SingleLoadKeepsPersistentObjectsAndCompletesAtEndOfFrame) {
  auto& sm = engine.scenes();
  sm.registerScene("First", [](Scene&) { GameObject::create("fromFirst"); });
  sm.registerScene("Menu", [](Scene&) { GameObject::create("fromMenu"); });
  auto op = sm.loadScene("First");
  EXPECT_FALSE(op->isDone());
  engine.runFrame();
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(sm.activeScene()->name(), "First");
  GameObject& keeper = GameObject::create("keeper");
  sm.dontDestroyOnLoad(keeper);
  bool completed = false;
  auto menu = sm.loadScene(1);
  menu->onCompleted([&](SceneLoad&) { completed = true; });
  engine.runFrame();
  EXPECT_TRUE(completed);
  EXPECT_EQ(GameObject::find("fromFirst"), nullptr);
  EXPECT_NE(GameObject::find("fromMenu"), nullptr);
  EXPECT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_EQ(sm.persistentObjects().size(), 1u);

  sm.registerScene("Manager", [](Scene&) { GameObject::create("manager"); });
  sm.loadScene("Manager", LoadSceneMode::Additive);
  engine.runFrame();
  EXPECT_EQ(sm.sceneCount(), 2);
  EXPECT_EQ(sm.activeScene()->name(), "Menu") << "an added scene does not become active";
  auto bad = sm.loadScene("Nowhere");
  EXPECT_TRUE(bad->isDone());
  EXPECT_EQ(bad->scene(), nullptr);
}

TEST_F(SceneTest, TemplatesInstantiateByPathAndUnknownPathGivesNothing) {
  Templates::registerTemplate("Props/Cone.prefab", [](GameObject& root) {
    root.addComponent<Counter>();
    GameObject::create("tip").transform().setParent(&root.transform(), false);
  });
  GameObject* cone = Templates::instantiate("Props/Cone.prefab", {1, 2, 3}, Quaternion::identity());
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->name(), "Cone");
  EXPECT_NE(cone->getComponent<Counter>(), nullptr);
  EXPECT_EQ(cone->transform().childCount(), 1);
  EXPECT_EQ(cone->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(Templates::instantiate("Props/Missing.prefab"), nullptr);
  Templates::clear();
}

TEST_F(SceneTest, TransformHierarchyComposesPoses) {
  GameObject& parent = GameObject::create("p");
  GameObject& child = GameObject::create("c");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(Quaternion::euler(0, 90, 0));
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({0, 0, 1});
  Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5f);  // local forward of a parent yawed 90 degrees is world right
  EXPECT_NEAR(p.z, 0, 1e-5f);
  Vector3 d = parent.transform().transformDirection(Vector3::forward());
  EXPECT_NEAR(d.x, 1, 1e-5f);
  Vector3 back = parent.transform().inverseTransformPoint(p);
  EXPECT_NEAR(Vector3::distance(back, {0, 0, 1}), 0, 1e-5f);
  // Reparenting with the world pose kept.
  child.transform().setParent(nullptr, true);
  EXPECT_NEAR(Vector3::distance(child.transform().position(), p), 0, 1e-5f);
  // Rotating around a point.
  GameObject& o = GameObject::create("o");
  o.transform().setPosition({1, 0, 0});
  o.transform().rotateAround(Vector3::zero(), Vector3::up(), 90);
  EXPECT_NEAR(o.transform().position().z, -1, 1e-5f);
  o.transform().lookAt(Vector3{0, 0, 5});
  EXPECT_NEAR(Vector3::angle(o.transform().forward(), Vector3{0, 0, 5} - o.transform().position()), 0, 1e-3f);
}

// The world pose worked out afresh, as it was before the transforms kept it.
static Matrix4x4 freshWorld(const Transform& t) {
  const Matrix4x4 local = Matrix4x4::trs(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? freshWorld(*t.parent()) * local : local;
}
static Quaternion freshRotation(const Transform& t) {
  return t.parent() ? freshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

TEST_F(SceneTest, KeptWorldPosesAreTheBitsOfAFreshOneAndFollowEveryAncestor) {
  GameObject& root = GameObject::create("root");
  GameObject& mid = GameObject::createChild(root, "mid");
  GameObject& leaf = GameObject::createChild(mid, "leaf");
  root.transform().setPosition({1.25f, -3, 7.5f});
  root.transform().setRotation(Quaternion::euler(10, 33, -5));
  mid.transform().setLocalScale({1.5f, 0.75f, 2});
  mid.transform().setLocalPosition({0.3f, 2, -1});
  leaf.transform().setLocalRotation(Quaternion::euler(-40, 12, 80));
  leaf.transform().setLocalPosition({4, 0.1f, 0.2f});
  auto same = [&](const char* when) {
    for (const GameObject* o : {&root, &mid, &leaf}) {
      const Transform& t = o->transform();
      EXPECT_TRUE(t.localToWorldMatrix() == freshWorld(t)) << o->name() << " " << when;
      EXPECT_TRUE(t.rotation() == freshRotation(t)) << o->name() << " " << when;
      const Vector3 p = t.parent() ? freshWorld(*t.parent()).multiplyPoint3x4(t.localPosition()) : t.localPosition();
      EXPECT_TRUE(t.position() == p) << o->name() << " " << when;
    }
  };
  same("at first");
  same("read again");
  root.transform().setRotation(Quaternion::euler(0, -70, 20));
  same("after the root turned");
  mid.transform().setLocalPosition({-2, 0, 0});
  same("after the middle moved");
  leaf.transform().setParent(&root.transform(), true);
  same("after the leaf changed parents");
  GameObject& other = GameObject::create("other");
  other.transform().setPosition({100, 0, 0});
  mid.transform().setParent(&other.transform(), false);
  same("after the middle changed parents");
}

TEST_F(SceneTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  auto& r = GameObject::create("a").addComponent<Recorder>("r");
  engine.runFrames(10);  // 0.02 s frames: one step each
  EXPECT_EQ(r.fixedSteps, 10);
  Time::setTimeScale(0);
  engine.runFrames(10);
  EXPECT_EQ(r.fixedSteps, 10);
  Time::setTimeScale(0.5f);
  engine.runFrames(10);
  EXPECT_EQ(r.fixedSteps, 15);
  Time::setTimeScale(1);
  static_cast<FixedStepClock&>(engine.clock()).setFrameSeconds(10.0);  // a long stall
  engine.runFrame();
  EXPECT_LE(r.fixedSteps, 15 + engine.maxFixedStepsPerFrame);
}

TEST_F(SceneTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void update() override { throw std::runtime_error("boom"); }
  };
  GameObject::create("t").addComponent<Thrower>();
  auto& r = GameObject::create("r").addComponent<Recorder>("r");
  engine.runFrame();
  EXPECT_NE(std::find(log.begin(), log.end(), "r:update"), log.end());
  (void)r;
}
