#pragma once
// Runs an action once (isLazy false: the first call only) or at every call (isLazy true).
#include <functional>

class ConfigLogicAttachment {
 public:
  virtual ~ConfigLogicAttachment() = default;
  virtual void Perform(bool isLazy, const std::function<void()>& logic) {
    if (isLazy) {
      if (logic) logic();
      return;
    }
    if (_wasCalled) return;
    _wasCalled = true;
    if (logic) logic();
  }

  bool _wasCalled = false;
};
