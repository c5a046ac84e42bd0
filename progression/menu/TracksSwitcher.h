#pragma once
// A page of buttons that each open one panel in their place: opening hides every button, closing hides
// the open panel and brings the buttons back. The two lists are independent.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

class TracksSwitcher : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::Button>> _buttons;
  std::vector<engine::Ptr<engine::GameObject>> _tracks;

  void OpenTrack(int id);  // an id outside `_tracks` changes nothing (a warning)
  void CloseActiveTrack();
};
