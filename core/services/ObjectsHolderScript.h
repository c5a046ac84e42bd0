#pragma once
// The persistent holder of incoming share links (`Zelm::OH`). Links wait on its stack, newest on top,
// until the menu dispatches them (`DeepLinkOpener`); because it survives scene loads, other code runs
// routines on it that must outlive a scene.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Gui.h"

class ObjectsHolderScript : public engine::Component, public engine::GuiDrawer {
 public:
  // Newest at the back.
  std::vector<std::string>& deepLinks() { return _deepLinks; }

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onGui(engine::Gui& gui) override;

  // Keeps the link and tells every scene object ("DeepLinkOpen").
  void onDeepLinkActivated(const std::string& url);

  // The link that launched the app is taken once per process, not again by the holder that the
  // start-up scene makes after a session reset.
  static void ResetForTests() { launchLinkTaken_ = false; }

 private:
  std::vector<std::string> _deepLinks;
  static inline bool launchLinkTaken_ = false;
};
