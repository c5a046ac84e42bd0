#pragma once
// A label whose text is a table key: looked up when it starts, when it is enabled again and at every
// "OnLocalize" broadcast. Without a key, the label's own text at the first lookup becomes the key.
#include <string>

#include "engine/scene/Component.h"

class UILocalize : public engine::Component {
 public:
  std::string key;
  bool mStarted = false;

  UILocalize();
  void start() override;
  void onEnable() override;

  // Shows a text that is neither missing nor empty; anything else leaves the label as it is.
  void setValue(const std::string& text);
  void OnLocalize();
};

class Pox2UI;  // core/diagnostics

// Holds the GUI scaler for the localization screens; it does nothing by itself.
class LocHlp : public engine::Component {
 public:
  engine::Ptr<Pox2UI> ui;
};
