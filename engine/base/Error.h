#pragma once
// The project's one exception type, and checked access for lists indexed with outside values.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown where an operation fails with an error its caller receives. The request queue's callback
// guard and the login's guard catch it (and any std::exception).
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pointer to the element, or nullptr when the index is outside the container.
template <class C, class I>
auto checkedAt(C& c, I index) -> decltype(&c[0]) {
  if (index < 0 || static_cast<std::size_t>(index) >= c.size()) return nullptr;
  return &c[static_cast<std::size_t>(index)];
}

// The element, or GameError naming what was indexed.
template <class C, class I>
auto& at(C& c, I index, const char* what = "list") {
  auto* p = checkedAt(c, index);
  if (!p) throw GameError(std::string("index ") + std::to_string(static_cast<long long>(index)) + " outside " + what);
  return *p;
}

}  // namespace engine
