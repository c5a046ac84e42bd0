#include "engine/render/BackgroundBlur.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<BackgroundBlur*>& registry() {
  static std::vector<BackgroundBlur*> r;
  return r;
}
}  // namespace

BackgroundBlur::BackgroundBlur() { registry().push_back(this); }
BackgroundBlur::~BackgroundBlur() { std::erase(registry(), this); }

std::vector<BackgroundBlur*> BackgroundBlur::active() {
  std::vector<BackgroundBlur*> out;
  for (auto* b : registry())
    if (b->alive() && b->isActiveAndEnabled()) out.push_back(b);
  return out;
}

bool BackgroundBlur::anyActive() { return !active().empty(); }

}  // namespace engine
