#pragma once
// The stat bars: one per stat on the upgrade page (a count-up of the rating, the fill tweened, the
// animator's "Upgrade" trigger and the gain badge) and one per stat in the garage (the fill only).
// The fill is the stat over the letter S's maximum of that stat.
#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

struct Car;
class UpgradesContainer;

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The fill of a stat bar: rating / maxSclassRating, nothing without a maximum.
float StatBarFill(int rating, int maxSclassRating);

class ImprovementBar : public engine::Component {
 public:
  static constexpr float kCountStep = 0.2f;  // seconds of scaled time per point of the count-up
  static constexpr float kFillTime = 0.5f;   // seconds of unscaled time

  ImproveType _improveType = ImproveType::None;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<engine::Text> _ratingTxt;
  engine::Ptr<engine::GameObject> _prirostGO;
  engine::Ptr<engine::Text> _prirostText;

  void Init(Car& car);
  void UpdateBar(int oldRating, int rating, bool animatedFill);
  void ShowPrirost(int prirost);
  ImproveType GetImType() const { return _improveType; }

  int maxRating = 0;
  int minRating = 0;
  int maxSclassRating = 0;

 private:
  engine::Routine StackUpRating(int stackTimes, int oldRating);

  const Car* _car = nullptr;
  const UpgradesContainer* _uc = nullptr;
  engine::Animator* _am = nullptr;
};

class VisualImprovementBar : public engine::Component {
 public:
  static constexpr float kFillTime = 0.15f;  // seconds of unscaled time

  ImproveType _improveType = ImproveType::None;
  engine::Ptr<engine::Image> _fill;
  engine::Ptr<engine::Text> _ratingTxt;

  void UpdateBar(const Car& car);
  void UpdateBar(int rating, bool animatedFill);

  int maxRating = 0;
  int minRating = 0;
  int maxSclassRating = 0;

 private:
  const Car* _car = nullptr;
  const UpgradesContainer* _uc = nullptr;
};
