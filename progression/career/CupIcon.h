#pragma once
// A cup button of the career's cup list: the cup it stands for (its `ListID`; 0 stands for none) and the
// parts of the button that the cup lock and the completion bar drive.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

struct ButtonContentLockPair {
  engine::Ptr<engine::Button> Button;           // the cup's button
  engine::Ptr<engine::GameObject> ContentLock;  // the lock overlay
  engine::Ptr<engine::Text> NotEnoughMedalsText;
  // Holds the completion bar: child 1 carries the fill image, a text below it the percent.
  engine::Ptr<engine::GameObject> ProgressBar;
};

class CupIcon : public engine::Component {
 public:
  int CupID = 0;
  ButtonContentLockPair ContentLock;
};
