#include "engine/codecs/Fields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
enum class Surface { Asphalt = 0, Dirt = 1, Ice = 2 };

struct Wheel {
  float grip = 1.0f;
  bool front = false;
  template <class V> void fields(V& v) { v("grip", grip); v("front", front); }
};

struct Car {
  int ID = 7;
  std::string name = "default";
  std::uint8_t rank = 1;
  double mass = 1200.0;  // kg
  Surface surface = Surface::Asphalt;
  std::vector<Wheel> wheels;
  std::vector<int> gears{1, 2};
  Vector3 centre{0, 0.5f, 0};
  int readHook = 0;
  template <class V> void fields(V& v) {
    v("ID", ID); v("name", name); v("rank", rank); v("mass", mass); v("surface", surface);
    v("wheels", wheels); v("gears", gears); v("centre", centre);
  }
  void onFieldsRead() { ++readHook; }
};

struct Summary {
  int ID = 0;
  std::string name;
  float mass = 0;  // same name as Car::mass, other type
  template <class V> void fields(V& v) { v("ID", ID); v("name", name); v("mass", mass); }
};
struct Label {
  int ID = 0;
  std::string name;
  int unrelated = 3;
  template <class V> void fields(V& v) { v("ID", ID); v("name", name); v("unrelated", unrelated); }
};

class FieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    id_ = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel l) {
      if (l == LogLevel::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    Log::removeReceiver(id_);
    Log::setEcho(true);
  }
  std::vector<std::string> warnings;
  int id_ = 0;
};
}  // namespace

TEST_F(FieldsTest, ReadsPresentKeysAndKeepsDefaultsForAbsentOnes) {
  Car car;
  ASSERT_TRUE(readJsonText(R"({"name":"Hatch","surface":2,"wheels":[{"grip":0.8},{"front":true}],
                               "centre":{"y":0.25},"unknown":5})",
                           car));
  EXPECT_EQ(car.ID, 7);
  EXPECT_EQ(car.name, "Hatch");
  EXPECT_EQ(car.surface, Surface::Ice);
  ASSERT_EQ(car.wheels.size(), 2u);
  EXPECT_FLOAT_EQ(car.wheels[0].grip, 0.8f);
  EXPECT_FALSE(car.wheels[0].front);
  EXPECT_FLOAT_EQ(car.wheels[1].grip, 1.0f);  // element defaults, too
  EXPECT_TRUE(car.wheels[1].front);
  EXPECT_EQ(car.gears, (std::vector<int>{1, 2}));
  EXPECT_EQ(car.centre, Vector3(0, 0.25f, 0));
  EXPECT_EQ(car.readHook, 1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(FieldsTest, WrongTypesKeepTheDefaultWithAWarning) {
  Car car;
  readJsonText(R"({"ID":"12","name":5,"rank":300,"mass":"heavy","wheels":{},"gears":[1,"x",3]})", car);
  EXPECT_EQ(car.ID, 7);
  EXPECT_EQ(car.name, "default");
  EXPECT_EQ(car.rank, 1);  // 300 does not fit in a byte
  EXPECT_EQ(car.mass, 1200.0);
  EXPECT_TRUE(car.wheels.empty());
  EXPECT_EQ(car.gears, (std::vector<int>{1, 0, 3}));
  ASSERT_EQ(warnings.size(), 6u);
  EXPECT_NE(warnings[5].find("gears[1]"), std::string::npos);
  EXPECT_FALSE(readJsonText("[1,2]", car));
}

TEST_F(FieldsTest, WritesInFieldOrderAndReadsItBack) {
  Car car;
  car.name = "Van";
  car.wheels = {Wheel{0.1f, true}};
  car.surface = Surface::Dirt;
  Json j = toJson(car);
  EXPECT_EQ(jsonDump(j),
            R"({"ID":7,"name":"Van","rank":1,"mass":1200.0,"surface":1,"wheels":[{"grip":0.1,"front":true}],)"
            R"("gears":[1,2],"centre":{"x":0.0,"y":0.5,"z":0.0}})");
  Car back;
  back.gears.clear();
  ASSERT_TRUE(readJson(j, back));
  EXPECT_TRUE(fieldValuesEqual(car, back));
}

TEST_F(FieldsTest, ComparesAndCopiesFieldByField) {
  Car a, b;
  EXPECT_TRUE(fieldValuesEqual(a, b));
  b.readHook = 9;  // not a field
  EXPECT_TRUE(fieldValuesEqual(a, b));
  b.wheels.push_back(Wheel{});
  EXPECT_FALSE(fieldValuesEqual(a, b));
  a.wheels.push_back(Wheel{});
  a.wheels[0].front = true;
  EXPECT_FALSE(fieldValuesEqual(a, b));

  Label label;
  copyFieldsByName(a, label);
  EXPECT_EQ(label.ID, 7);
  EXPECT_EQ(label.name, "default");
  EXPECT_EQ(label.unrelated, 3);

  Summary summary;
  EXPECT_THROW(copyFieldsByName(a, summary), GameError);
  EXPECT_EQ(summary.ID, 0);  // nothing copied before the type clash was found
}
