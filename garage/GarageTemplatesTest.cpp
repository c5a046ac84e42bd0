// The garage's templates: each car's garage model from its playable template, and the car icon.
#include "garage/GarageTemplates.h"

#include <gtest/gtest.h>

#include "core/config/CarsContainer.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarIcon.h"
#include "garage/PartFinder.h"
#include "vehicle/VehicleTemplates.h"

namespace {

// Each test gets its own engine, but the template registry is static and outlives it, so TearDown
// clears it to keep one test's templates out of the next.
class GarageTemplatesTest : public ::testing::Test {
 protected:
  // The echo is a global switch too, hence the return to true in TearDown.
  void SetUp() override { engine::Log::setEcho(false); }
  void TearDown() override {
    engine::Templates::clear();
    engine::Log::setEcho(true);
  }
  engine::Engine engine;
};

TEST_F(GarageTemplatesTest, AGarageModelKeepsTheLooksAndNamedPartsOfItsPlayableCarAndNothingOfTheRun) {
  const std::string folder = engine::TextResources::root() + "/templates";
  VehicleTemplates::RegisterAll(folder);
  const int models = GarageTemplates::RegisterGarageModels(folder);
  // Tied to the shipped data: adding or removing a playable car template changes this number.
  EXPECT_EQ(models, 26);

  engine::GameObject* model = engine::Templates::instantiate("prefabs/cars/city_patrol_Garage.prefab");
  // A fatal check, because the lines below dereference the model.
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name(), "city_patrol_Garage");
  auto* parts = model->getComponent<PartFinder>();
  ASSERT_NE(parts, nullptr);
  // Each key must still lead to an object after stripping, including parts that lost all their
  // components.
  for (PartKey key : {PartKey::wheels, PartKey::signs, PartKey::lights, PartKey::colors, PartKey::shadows})
    EXPECT_NE(parts->GetPartInfo(key).Part, nullptr) << static_cast<int>(key);
  // The colors part has to keep its renderer, or there would be no body to paint.
  EXPECT_NE(parts->GetPartInfo(PartKey::colors).Part->gameObject().getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(parts->GetPartInfo(PartKey::wheels).Part->childCount(), 4);
  // Nothing that drives, collides, sounds or times a run.
  EXPECT_TRUE(model->getComponentsInChildren<engine::Rigidbody>(true).empty());
  EXPECT_TRUE(model->getComponentsInChildren<engine::Collider>(true).empty());
  // Whatever component the root lists must be a PartFinder; a single leftover fails the cast.
  for (const auto& c : model->components())
    EXPECT_TRUE(dynamic_cast<PartFinder*>(c.get())) << "the root carries its part list only";
  // Objects of the run that neither keep a model component nor are named as a part, so strip has
  // to remove them.
  for (const char* gone : {"HP0", "CheckpointTrigger", "BodyCollider", "Audio", "Nitro", "CenterOfMass_air"})
    EXPECT_EQ(model->transform().find(gone), nullptr) << gone;
}

TEST_F(GarageTemplatesTest, EveryShippedCarHasItsGarageModelAndIcon) {
  const std::string folder = engine::TextResources::root() + "/templates";
  VehicleTemplates::RegisterAll(folder);
  GarageTemplates::RegisterGarageModels(folder);
  GarageTemplates::RegisterCarIcon();
  // Reads the shipped list straight from its file, without going through ConfigContainer.
  auto text = engine::readTextFile(engine::TextResources::root() + "/config/CarsContainer.json");
  ASSERT_TRUE(text);
  auto json = engine::parseJson(*text);
  ASSERT_TRUE(json);
  CarsContainer cars;
  ASSERT_TRUE(engine::readJson(*json, cars, "CarsContainer"));
  // Also keeps the loop below from passing on an empty list.
  ASSERT_GE(cars.Cars.size(), 25u);
  EXPECT_EQ(cars.IconPrefab.path, GarageTemplates::kCarIconPrefab);
  for (const Car& car : cars.Cars) EXPECT_TRUE(engine::Templates::has(car.GaragePrefab.path)) << car.Name;

  engine::GameObject* icon = engine::Templates::instantiate(GarageTemplates::kCarIconPrefab);
  ASSERT_NE(icon, nullptr);
  auto* c = icon->getComponent<CarIcon>();
  ASSERT_NE(c, nullptr);
  // One unset reference fails the whole check, so a field added to the icon's builder belongs here
  // as well.
  EXPECT_TRUE(c->CarName && c->Icon && c->Hightlight && c->AppliedElement && c->ClosedImage && c->Button && c->Rating &&
              c->Class && c->BucksText && c->GoldText && c->RatingObject && c->BucksIcon && c->GoldIcon);
  // The price sits under the lock.
  EXPECT_TRUE(c->GoldText->transform().parent() == &c->ClosedImage->transform());
  EXPECT_TRUE(c->BucksIcon->transform().parent() == &c->ClosedImage->transform());
}

TEST_F(GarageTemplatesTest, ATemplateThatDoesNotReadGivesNoModel) {
  // The first text does not parse; the second parses but is an array, not an object. Both must
  // give the same empty result.
  EXPECT_EQ(GarageTemplates::GarageModelOf("{not json", "x_Garage"), "");
  EXPECT_EQ(GarageTemplates::GarageModelOf("[1, 2]", "x_Garage"), "");
  // Odd but readable: what the model needs is kept, the rest dropped without a fault.
  const std::string model = GarageTemplates::GarageModelOf(
      R"({"components": ["Rigidbody", 7, {"PartFinder": {"PartsKeysPairs": [{"Name": "signs", "Key": 1, "Part": "Sign"}]}}],
          "children": [{"name": "Sign", "components": ["BoxCollider"]}, {"name": "Empty"}, 3]})",
      "x_Garage");
  auto json = engine::parseJson(model);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["name"], "x_Garage");
  // "Rigidbody" is not a model component and 7 has no name, so only the PartFinder is left.
  EXPECT_EQ((*json)["components"].size(), 1u);
  // "Sign" loses its collider but is named by the PartFinder; "Empty" is named by nobody and 3 is
  // not an object, so both go.
  ASSERT_EQ((*json)["children"].size(), 1u) << "the named part stays, empty or not";
  EXPECT_EQ((*json)["children"][0]["name"], "Sign");
}

}  // namespace
