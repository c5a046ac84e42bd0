#pragma once
// The run's two name labels: the track's display name and its cup or list name.
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class TrackNameDisplayer : public engine::Component {
 public:
  engine::Ptr<engine::Text> _levelNameText;
  engine::Ptr<engine::Text> _levelListNameText;
  std::string _levelName;
  std::string _levelListName;
  void start() override;
};
