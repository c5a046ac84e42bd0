/*
 * Exercises the dressing of a run's car and the animation of its decal. The installer tests share
 * one flow: SetUp fills the CarBus record and registers the templates and material it names, the
 * test may alter the record, Run starts the car, and a frame later the parts are read back through
 * PartFinder. Record changes therefore come before Run, unless a test calls an installer itself.
 * The paint mover is also tested without a car, on a bare object with a material passed in
 * directly.
 */
#include "garage/PartsInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/CarsContainer.h"

#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "garage/CarPaintMover.h"
#include "core/config/ConfigContainer.h"
#include "garage/PartFinder.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"

using engine::Vector3;

namespace {

// Keeps the shared decal material at hand, so tests can tell the body's coloured copy from the
// original and check that the original stays unchanged.
class InstallersTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // The lambda outlives the loop pass. It copies the pointer `side`, which stays valid because
    // it points to a string literal.
    for (const char* side : {"L", "R"})
      engine::Templates::registerTemplate(std::string("test/wheel_") + side, [side](engine::GameObject& root) {
        // The name carries the side, so a test can read from a slot which template was put there.
        root.setName(std::string("Wheel_") + side);
        auto& pivot = engine::GameObject::createChild(root, "Pivot");
        engine::GameObject::createChild(pivot, "Rim");
      });
    engine::Templates::registerTemplate("test/sign", [](engine::GameObject&) {});
    // Made without setting any colour, so a later hasColor on it would reveal a write to the
    // shared material.
    decal = engine::Material::create("Standard", "Decal");
    engine::AssetTable::add("materials/test/decal.mat", "decal-guid", decal);
    CarBus& bus = TrackDataBus::Instance().Data.CarBus;
    bus.CarPrefab.path = kTestCarPath;
    bus.LeftWheel.path = "test/wheel_L";
    bus.RightWheel.path = "test/wheel_R";
    bus.Sign.path = "test/sign";
    bus.CarMaterial.path = "materials/test/decal.mat";
    bus.CarMaterial.guid = "decal-guid";
    // The three colours differ, so a value written to the wrong shader property would show up.
    bus.CarColor = {1, 0, 0, 1};
    bus.CarSpecularColor = {0, 1, 0, 1};
    bus.CarRimColor = {0, 0, 1, 1};
    bus.Shadow = {0.2f, 0.4f, 1, 1};
    Ground();
    RegisterTestCar();
  }
  // Call only after Run, when Car() exists. A key without a pair gives a null Part, and callers
  // dereference the result directly.
  engine::Transform* PartOf(PartKey key) { return Car()->getComponent<PartFinder>()->GetPartInfo(key).Part; }
  std::shared_ptr<engine::Material> decal;
};

TEST(PartFinder, LastPairOfAKeyAndAnEmptyPairForNone) {
  engine::Engine engine;
  auto& go = engine::GameObject::create("car");
  auto& a = engine::GameObject::createChild(go, "a");
  auto& b = engine::GameObject::createChild(go, "b");
  auto& finder = go.addComponent<PartFinder>();
  finder.PartsKeysPairs = {{"one", PartKey::colors, &a.transform()}, {"two", PartKey::colors, &b.transform()}};
  EXPECT_EQ(finder.GetPartInfo(PartKey::colors).Part, &b.transform());
  // A miss still reports the key `wheels`, so callers must test Part, not Key, to learn whether
  // something was found.
  PartKeyPair none = finder.GetPartInfo(PartKey::signs);
  EXPECT_EQ(none.Part, nullptr);
  EXPECT_EQ(none.Key, PartKey::wheels);
  EXPECT_TRUE(none.Name.empty());
  PartFinder empty;
  empty.OnValidate();
  ASSERT_EQ(empty.PartsKeysPairs.size(), 5u);
  EXPECT_EQ(empty.PartsKeysPairs[3].Name, "colors");
  EXPECT_EQ(empty.PartsKeysPairs[3].Key, PartKey::colors);
}

TEST_F(InstallersTest, TheRunsCarIsDressedFromTheCarRecord) {
  Run();
  // Replaced wheels stay children until the frame's end, so the count of four is read after a full
  // frame.
  engine_.runFrame();
  auto& car = *Car();
  // Wheels: left models on slots 0 and 2, right on 1 and 3, each where the old slot was; the controller
  // turns the new ones.
  engine::Transform* wheels = PartOf(PartKey::wheels);
  ASSERT_EQ(wheels->childCount(), 4);
  const char* names[] = {"Wheel_L", "Wheel_R", "Wheel_L", "Wheel_R"};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* slot = wheels->child(i);
    EXPECT_EQ(slot->gameObject().name(), names[i]) << i;
    // Compares addresses: the controller must hold the very object in the slot, or it would go on
    // turning a removed wheel.
    EXPECT_EQ(car.Wheels[static_cast<std::size_t>(i)], slot) << i;
    EXPECT_NEAR(slot->localPosition().x, i % 2 == 0 ? -0.8f : 0.8f, 1e-5) << i;
  }
  Hold("w");
  Hold("d");
  RunSeconds(0.5f);
  EXPECT_GT(car.Wheels[1]->localEulerAngles().y, 1) << "the new front wheel steers";
  // child(0)->child(0) is the template's Rim under its Pivot, so the rotation seen here belongs to
  // the new model.
  EXPECT_NE(car.Wheels[2]->child(0)->child(0)->localRotation(), engine::Quaternion::identity()) << "and spins";

  // Sign, neon, decal and colours.
  EXPECT_EQ(PartOf(PartKey::signs)->childCount(), 1);
  auto* projector = PartOf(PartKey::lights)->gameObject().getComponent<engine::DecalProjector>();
  EXPECT_TRUE(projector->enabled());
  EXPECT_EQ(projector->material->getColor("_Color"), (engine::Color{0.2f, 0.4f, 1, 1}));
  auto* body = PartOf(PartKey::colors)->gameObject().getComponent<engine::MeshRenderer>();
  auto paint = body->sharedMaterial();
  ASSERT_NE(paint, nullptr);
  EXPECT_NE(paint, decal) << "a coloured copy of the decal";
  EXPECT_EQ(paint->name(), "Decal");
  EXPECT_EQ(paint->getColor("_Color"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(paint->getColor("_SpecularColor"), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(paint->getColor("_RimColor"), (engine::Color{0, 0, 1, 1}));
  EXPECT_FALSE(decal->hasColor("_RimColor")) << "the shared decal stays as it was";
  EXPECT_EQ(body->sharedMaterials().size(), 2u) << "the other slots stay";
}

TEST_F(InstallersTest, OpaqueBlackNeonSwitchesTheGlowOffAndTransparentBlackDoesNot) {
  CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  bus.Shadow = engine::Color::black();
  Run();
  engine_.runFrame();
  EXPECT_FALSE(PartOf(PartKey::lights)->gameObject().getComponent<engine::DecalProjector>()->enabled());
  // Same RGB as opaque black, but alpha is 0 instead of 1. The squared channel differences sum to
  // 1, far above the 1e-10 limit of SameColor, so this counts as another colour.
  bus.Shadow = {0, 0, 0, 0};
  LightsInstaller().InstallOnPlayableCar(Car()->gameObject());
  EXPECT_TRUE(PartOf(PartKey::lights)->gameObject().getComponent<engine::DecalProjector>()->enabled());
}

TEST_F(InstallersTest, AnAnimatedDecalMovesOnTheRunCarsCopyAndNeverOnTheSharedMaterial) {
  // The car list names the test car, whose second paint is an animated decal with a white base.
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  ASSERT_TRUE(cars && decals);
  CarPaint anim;
  anim.name = "decal_test_anim";
  // The paint uses the material already in the record, and the entry below uses the run car's
  // prefab path; the test sets no other link between the run and this paint.
  anim.Material = TrackDataBus::Instance().Data.CarBus.CarMaterial;
  anim.Animated = true;
  anim.PaintMoverType = PaintMoverType::Galaxy;
  decals->CommonPaints.push_back(anim);
  ::Car entry;
  entry.Name = "TestCar";
  entry.PlayablePrefab.path = kTestCarPath;
  // Index 0 is read after the push_back above, so the list has at least one element here.
  entry.Paints = {{decals->CommonPaints[0].name}, {anim.name}};
  cars->Cars.push_back(entry);
  std::vector<std::string> infos;
  // Added before Run to catch messages from the dressing itself. It captures `infos` by reference,
  // so it must be removed before that vector goes out of scope.
  int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel l) {
    if (l == engine::LogLevel::Log) infos.push_back(m);
  });
  Run();
  engine_.runFrames(60);
  engine::Log::removeReceiver(id);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "This cars paint is animated"), infos.end());
  auto* mover = Car()->gameObject().getComponent<CarPaintMover>();
  ASSERT_NE(mover, nullptr);
  auto* body = PartOf(PartKey::colors)->gameObject().getComponent<engine::MeshRenderer>();
  // The body colour goes on last and makes its own copy of the material; a mover left on an
  // earlier copy would animate something no longer shown.
  EXPECT_EQ(mover->Material(), body->sharedMaterial()) << "it follows the body colour's copy";
  EXPECT_NE(body->sharedMaterial(), decal);
  // The record still asks for red (1, 0, 0, 1), so white shows that the animated paint's base
  // overrides the chosen colour.
  EXPECT_EQ(body->sharedMaterial()->getColor("_Color"), engine::Color::white()) << "the white base";
  EXPECT_GT(body->sharedMaterial()->getTextureOffset("_Layer1Tex").y, 0);
  EXPECT_FALSE(decal->hasColor("_Color"));
  EXPECT_EQ(decal->getTextureOffset("_Layer1Tex"), (engine::Vector2{0, 0})) << "the shared decal never moves";
}

TEST_F(InstallersTest, MissingTemplatesKeepTheStockParts) {
  CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  // Two ways to have no template: a path nobody registered on the left and an empty path on the
  // right.
  bus.LeftWheel.path = "test/none";
  bus.RightWheel.path.clear();
  bus.Sign.path.clear();  // "no sign"
  Run();
  engine_.runFrame();
  engine::Transform* wheels = PartOf(PartKey::wheels);
  ASSERT_EQ(wheels->childCount(), 4);
  EXPECT_EQ(wheels->child(0)->gameObject().name(), "W0");
  EXPECT_EQ(Car()->Wheels[0], wheels->child(0));
  EXPECT_EQ(PartOf(PartKey::signs)->childCount(), 0);
}

}  // namespace

namespace {

class PaintMoverTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // Dots only: layer 1 step 0 and speed 1, layer 2 step 0.125 and speed 4; no white base.
    auto* movers = ConfigContainer::GetConfigFile<PaintMoverSettingsContainer>();
    ASSERT_NE(movers, nullptr);
    MoverSettingsTypePair dots;
    dots.MoverType = PaintMoverType::Dots;
    dots.MoverSettings = {false, true, 0, 1, true, 0.125f, 4};
    // Replaces the whole list, leaving Dots as the only type with settings; the last part of the
    // test relies on Galaxy having none.
    movers->MoverSettings = {dots};
  }
};

TEST_F(PaintMoverTest, TheMaterialFormMovesOnlyItsMaterialInJumps) {
  auto mine = engine::Material::create("CarBody", "Ghost");
  auto other = engine::Material::create("CarBody", "Other");
  CarPaint paint;
  paint.Animated = true;
  paint.PaintMoverType = PaintMoverType::Dots;
  auto& go = engine::GameObject::create("ghost");
  go.addComponent<CarPaintMover>().Init(paint, mine);
  // Layer 1: a jump of dt / 4 each time the accumulator passes 0.25 (frames 14, 28, 42).
  // Layer 2: a jump of dt x 0.125 x 4 each time it passes 0.125 (frames 3, 5, 7 and on).
  struct Case {
    // Frames are added to those already run, giving totals of 13, 14 and 50, while the offsets are
    // totals since the start. With dt = 0.02, layer 1 jumps by 0.02 / 4 = 0.005 and layer 2 by
    // 0.02 x 0.125 x 4 = 0.01. Layer 2 jumps on odd frames from 3: six by frame 13, none on 14, 24
    // by frame 50.
    int frames;
    float layer1, layer2;
  } cases[] = {{13, 0, 6 * 0.01f}, {1, 0.005f, 6 * 0.01f}, {36, 3 * 0.005f, 24 * 0.01f}};
  for (const auto& c : cases) {
    engine_.runFrames(c.frames);
    EXPECT_NEAR(mine->getTextureOffset("_Layer1Tex").y, c.layer1, 1e-5) << c.frames;
    EXPECT_NEAR(mine->getTextureOffset("_Layer2Tex").y, c.layer2, 1e-5) << c.frames;
  }
  EXPECT_EQ(other->getTextureOffset("_Layer1Tex"), (engine::Vector2{0, 0}));
  // A paint type without settings stays still.
  auto still = engine::Material::create("CarBody", "Still");
  paint.PaintMoverType = PaintMoverType::Galaxy;
  // A second mover on the same object, bound to its own material; the first one's jumps must not
  // reach it.
  go.addComponent<CarPaintMover>().Init(paint, still);
  engine_.runFrames(30);
  EXPECT_EQ(still->getTextureOffset("_Layer1Tex"), (engine::Vector2{0, 0}));
}

}  // namespace
