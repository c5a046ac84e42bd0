#include "race/run/MaterialMover.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "core/config/ConfigContainer.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "vehicle/VehicleTemplates.h"

namespace {

TEST(MaterialMoverTest, EachTypeMovesTheTextureItsWay) {
  struct Case {
    MovementType type;
    engine::Vector2 at2;  // the offset for a step of 2
  };
  const Case cases[] = {{MovementType::NONE, {0, 0}},    {MovementType::Right, {-2, 0}}, {MovementType::BigRight, {-2, 0}},
                        {MovementType::Left, {2, 0}},    {MovementType::Veldrano, {2, 0}}, {MovementType::Up, {0, -2}},
                        {MovementType::STOP, {0, -2}},   {MovementType::Down, {0, 2}},   {MovementType::Warning, {0, 2}},
                        {static_cast<MovementType>(40), {0, 0}}};
  for (const Case& c : cases) {
    MoverSettings s;
    s.MovementType = c.type;
    MaterialMover mover(s);
    EXPECT_EQ(mover.GetMovement(2), c.at2) << static_cast<int>(c.type);
  }
}

TEST(MaterialMoverTest, TheSheetMovesDownARowOnEveryFourthStep) {
  MoverSettings s;
  s.MovementType = MovementType::GIF;
  MaterialMover mover(s);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mover.GetMovement(1).y, -0.125f);
  EXPECT_EQ(mover.GetMovement(1).y, -0.25f);
}

TEST(MaterialMoverTest, WithoutAnInstanceMaterialItOnlyWarns) {
  engine::Log::setEcho(false);
  MoverSettings s;
  s.MovementType = MovementType::Right;
  MaterialMover mover(s);
  mover.Update(1);  // no original material: nothing to move, no crash
  EXPECT_EQ(mover.MSettings().InstanceMaterial, nullptr);
  engine::Log::setEcho(true);
}

}  // namespace

namespace {

// The shipped movers: each entry names a material of the asset folder, and its copy moves.
TEST(MaterialMoverTest, EveryShippedEntryMovesACopyOfARealMaterial) {
  engine::Engine engine;
  engine::Log::setEcho(false);
  const std::string savedRoot = engine::TextResources::root();
  engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
  VehicleTemplates::RegisterMaterialLoader();
  engine::GameObject::create("config").addComponent<ConfigContainer>();
  engine.runFrame();
  const auto* config = ConfigContainer::GetConfigFile<MaterialMoverSettings>();
  ASSERT_NE(config, nullptr);
  ASSERT_FALSE(config->MovementSettings.empty());
  for (const MoverSettings& s : config->MovementSettings) {
    SCOPED_TRACE(s.OriginalMaterial.path);
    const engine::Material* original = s.OriginalMaterial;
    ASSERT_NE(original, nullptr);
    MaterialMover mover(s);
    const auto& copy = mover.MSettings().InstanceMaterial;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original);
    for (int frame = 0; frame < 100; ++frame) mover.Update(0.02f);
    EXPECT_NE(copy->getTextureOffset(engine::Material::kMainTex), engine::Vector2(0, 0));
    EXPECT_EQ(original->getTextureOffset(engine::Material::kMainTex), engine::Vector2(0, 0));
  }
  engine::AssetTable::clear();
  engine::TextResources::setRoot(savedRoot);
  engine::Log::setEcho(true);
}

}  // namespace
