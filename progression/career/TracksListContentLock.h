#pragma once
// The cup locks of the career's cup list: once the career's medals are counted, a cup whose
// `NeededMedals` the whole career's medals do not reach says how many are missing and hides its
// completion bar; an open cup's button works and its lock goes. The texts follow a language switch.
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "progression/career/CupIcon.h"

class TracksListContentLock : public engine::Component {
 public:
  std::vector<ButtonContentLockPair> _pairs;  // the cup icons' parts under this object, in cup order

  TracksListContentLock();
  void start() override;
  void onEnable() override;
  bool InfoLoaded() const { return _infoLoaded; }

 private:
  engine::Routine SetLocks();
  // Each lock text again in the current language, with the number it shows; a text without a digit stays.
  void RefreshTexts();

  bool _infoLoaded = false;
};
