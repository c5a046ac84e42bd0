#pragma once
// A menu system set up once per menu start by the menu start-up, which passes itself as the host of
// the system's routines.
namespace engine {
class Component;
}

class IMenuInitializie {
 public:
  virtual ~IMenuInitializie() = default;
  virtual void Init(engine::Component& sender) = 0;
};
