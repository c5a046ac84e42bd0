#pragma once
// The named customizable parts of a car model (garage models, playable cars, ghost cars).
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

enum class PartKey { wheels = 0, signs = 1, lights = 2, colors = 3, shadows = 4 };

struct PartKeyPair {
  std::string Name;
  PartKey Key = PartKey::wheels;
  engine::Transform* Part = nullptr;
  template <class V>
  void fields(V& v) {
    v("Name", Name);
    v("Key", Key);
    v("Part", Part);
  }
};

class PartFinder : public engine::Component {
 public:
  std::vector<PartKeyPair> PartsKeysPairs;
  template <class V>
  void fields(V& v) {
    v("PartsKeysPairs", PartsKeysPairs);
  }

  // The last pair with that key; a new empty pair (no name, key wheels, no part) when none has it.
  PartKeyPair GetPartInfo(PartKey key) const;
  // A list left empty gets one unnamed pair per key, each named after its key.
  void OnValidate();
};
