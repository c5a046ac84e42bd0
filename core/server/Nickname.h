#pragma once
// The nickname: chosen once in a popup that the menu opens while none is stored ("nickname"), stored on
// the device, sent with request 400, shown in upper case on the player's widget.
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

// A label (engine::Text on the same object) showing the stored nickname in upper case.
class SetNickname : public engine::Component {
 public:
  void start() override { UpdateNickname(); }
  void UpdateNickname();
};

class Nickname : public engine::Component {
 public:
  static constexpr int kRequestSetNickname = 400;

  engine::Ptr<engine::Button> _closeBtn;
  engine::Ptr<engine::InputField> _inputField;
  engine::Ptr<SetNickname> _playerWidgetNick;
  std::string _nickname;

  static engine::Ptr<Nickname> Instance;

  // Once per menu start: opens the popup when no nickname is stored.
  void Init();
  void Open();
  // The close button: takes the entered nickname, stores and sends it, hides the popup.
  void Close();
  void SendToServer();
  const std::string& GetNickname() const { return _nickname; }

  void onDestroy() override;

  // The popup's layout under `root` (hidden): "InputField" (with the nickname filter, which enables
  // the button) and "CloseButton".
  static Nickname& Create(engine::GameObject& root, SetNickname* playerWidgetNick);

 private:
  int closeListener_ = 0;
};
