#include "core/localization/UILocalize.h"

#include "core/localization/Localize.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

UILocalize::UILocalize() {
  handleMessage("OnLocalize", [this](const engine::MessageArgs&) { OnLocalize(); });
}

void UILocalize::start() {
  mStarted = true;
  OnLocalize();
}

void UILocalize::onEnable() {
  if (mStarted) OnLocalize();
}

void UILocalize::setValue(const std::string& text) {
  if (text.empty()) return;
  if (auto* label = getComponent<engine::Text>()) label->text = text;
}

void UILocalize::OnLocalize() {
  auto* label = getComponent<engine::Text>();
  if (key.empty() && label) key = label->text;
  if (key.empty()) return;
  setValue(Localize::T(key));
}
