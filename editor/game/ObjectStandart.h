#pragma once
// Opens the object browser on its game-logic category and picks the default object, a moment after the
// editor's tabs start. The browser's entries are searched through `parent`'s hierarchy in order
// (depth first, inactive ones too), each by its first text.
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ObjectStandart : public engine::Component {
 public:
  static engine::Ptr<ObjectStandart> Instance;
  static constexpr int kRoadSearchStart = 4;  // the "Road" category is looked for from this entry on

  std::string ObjectName;    // the default object's title
  std::string CategoryName;  // the category to open; by the track type for race and drift tracks
  engine::Ptr<engine::GameObject> parent;

  void awake() override;
  void onDestroy() override;
  // One frame later.
  void EnableStandart();
  // After that many seconds of scaled time (one frame when not above 0).
  void EnableStandart(float seconds);

 private:
  engine::Routine standart(float seconds);
};
