#include "progression/menu/TracksSwitcher.h"

#include "engine/base/Log.h"

namespace {
void showButtons(const std::vector<engine::Ptr<engine::Button>>& buttons, bool show) {
  for (const auto& b : buttons)
    if (engine::Button* button = b.get()) button->gameObject().setActive(show);
}
}  // namespace

void TracksSwitcher::OpenTrack(int id) {
  // A binding to a panel that is not there leaves the page as it is rather than without buttons.
  if (id < 0 || id >= static_cast<int>(_tracks.size())) {
    engine::Log::warning("TracksSwitcher: OpenTrack: no panel " + std::to_string(id));
    return;
  }
  if (engine::GameObject* track = _tracks[static_cast<std::size_t>(id)].get()) track->setActive(true);
  showButtons(_buttons, false);
}

void TracksSwitcher::CloseActiveTrack() {
  for (const auto& t : _tracks) {
    engine::GameObject* track = t.get();
    if (track && track->activeSelf()) {
      track->setActive(false);
      break;
    }
  }
  showButtons(_buttons, true);
}
