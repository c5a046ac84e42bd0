#pragma once
// The home section's quick-play panel: names the career cup to race next (the first cup while it has a
// level without a medal, else the walk from the cup last played along the order of play), shows its
// completion, and sends the player to its level list scrolled to the first level without a medal.
// It hides once every level holds a medal.
#include <vector>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class InterfaceConfig;
class LocalizeKeysContainer;
class LocalLevelsContainer;

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class QuickCareerPlay : public engine::Component {
 public:
  static constexpr const char* kLastCupKey = "last_cup";
  // The cups in the order of play.
  static constexpr int kOrderOfPlay[] = {0, 3, 4, 5, 6, 1, 2};

  engine::Ptr<engine::Image> _modeBg;
  engine::Ptr<engine::Text> _percents;
  engine::Ptr<engine::Text> _cupName;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<engine::Button> _btn;
  std::vector<engine::Ptr<engine::Image>> _colors;  // tinted with the cup's colour
  engine::Ptr<engine::ScrollRect> scrollRect;       // the career level list's horizontal scroll view

  void start() override;
  void onEnable() override;

  void InitCupData();
  // The cup after `current` in the order of play; -1 after the last and for any other value.
  static int SelectNext(int current);
  void SendToCup();
  void ScrollTo(float target);
  // Where the level list scrolls for a first level without a medal at `index` of `levels` (-1: none).
  static float ScrollTarget(int index, int levels);

  int CurrentCup() const { return _currentCup; }

 private:
  engine::Routine StartRoutine();
  static engine::Routine SmoothScroll(engine::Ptr<engine::ScrollRect> scroll, float target);
  // Whether cup index c of the calculator's per-level table has a level without a medal.
  static bool HasUnwonLevel(int c);

  const InterfaceConfig* _ic = nullptr;
  const LocalizeKeysContainer* _lkc = nullptr;
  const LocalLevelsContainer* _llc = nullptr;
  int _currentCup = 0;
  bool _bound = false;
};
