#pragma once
// The one-second warning of the run's HUD when the player asks for a booster that is used up.
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

enum class WarningMessageType { NoRewind = 0, NoNitro = 1 };

struct WarningMessageBody {
  WarningMessageType MessageType = WarningMessageType::NoRewind;
  std::string LocaleKey;
  template <class V>
  void fields(V& v) {
    v("MessageType", MessageType);
    v("LocaleKey", LocaleKey);
  }
};

class WarningMessage : public engine::Component {
 public:
  std::vector<WarningMessageBody> MessageBodies;
  engine::Ptr<engine::Text> warningMessageText;
  template <class V>
  void fields(V& v) {
    v("MessageBodies", MessageBodies);
    v("warningMessageText", warningMessageText);
  }

  // Shows the warning of that type for 1 s of scaled time; opening it again restarts the second.
  void Open(WarningMessageType type);
  void Close();

 private:
  static engine::Routine Closer(WarningMessage* self);
  engine::RoutineHandle _closer;
};
