#pragma once
// Binding paths: "<Layout>/control/child", "*" for any device, "*" inside a name as a wildcard
// ("touch*"), "{Usage}" for any control below with that usage ("*/{Submit}"). Names compare
// case-insensitively.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

struct InputPath {
  std::string layout;  // empty: any device
  struct Part {
    std::string text;
    bool usage = false;
  };
  std::vector<Part> parts;
  bool valid = false;

  static InputPath parse(std::string_view path);
  // The controls of the device that the path names, in layout order.
  void match(InputDevice& device, std::vector<InputControl*>& out) const;
};

// Glob with '*' for any run of characters, case-insensitive.
bool wildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace engine
