#include "race/run/MaterialMover.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Material.h"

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
