#include "core/services/ObjectsHolderScript.h"

#include "core/data/Zelm.h"
#include "core/diagnostics/ZUI.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

void ObjectsHolderScript::awake() { Zelm::OH = this; }

void ObjectsHolderScript::start() {
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  engine::Device::linkOpened().subscribe(*this, [this](const std::string& url) { onDeepLinkActivated(url); });
  const std::string& launch = engine::Device::launchLink();
  if (!launch.empty() && !launchLinkTaken_) {
    launchLinkTaken_ = true;
    onDeepLinkActivated(launch);
  }
}

void ObjectsHolderScript::onDestroy() {
  if (Zelm::OH == this) Zelm::OH = nullptr;
}

void ObjectsHolderScript::onGui(engine::Gui&) { ZUI::DownScale(); }

void ObjectsHolderScript::onDeepLinkActivated(const std::string& url) {
  engine::Log::info("Push deep link " + url);
  _deepLinks.push_back(url);
  Zelm::SendMonoMessage("DeepLinkOpen");
}
