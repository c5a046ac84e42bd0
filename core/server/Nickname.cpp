#include "core/server/Nickname.h"

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Unicode.h"
#include "progression/menu/NickNameInputField.h"

engine::Ptr<Nickname> Nickname::Instance;

void SetNickname::UpdateNickname() {
  if (auto* label = getComponent<engine::Text>())
    label->text = engine::ui::toUpper(engine::KeyValueStore::global().getString("nickname"));
}

void Nickname::Init() {
  Instance = this;
  if (auto* button = _closeBtn.get()) {
    if (closeListener_) button->onClick().unsubscribe(closeListener_);  // a second start binds once
    closeListener_ = button->onClick().subscribe(*this, [this] { Close(); });
  }
  std::string stored = engine::KeyValueStore::global().getString("nickname");
  if (stored.empty()) Open();
  else _nickname = std::move(stored);
}

void Nickname::Open() { gameObject().setActive(true); }

void Nickname::Close() {
  _nickname = _inputField ? _inputField->text() : std::string();
  engine::KeyValueStore::global().setString("nickname", _nickname);
  if (auto* label = _playerWidgetNick.get()) label->UpdateNickname();
  SendToServer();
  gameObject().setActive(false);
}

void Nickname::SendToServer() {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::error("Nickname: no server client, the nickname is not sent");
    return;
  }
  client->Request(kRequestSetNickname, ServerFields{{"name", _nickname}},
                  [](const std::string&) { engine::Log::info("Nickname sent to server"); });
}

void Nickname::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

Nickname& Nickname::Create(engine::GameObject& root, SetNickname* playerWidgetNick) {
  engine::ConstructionScope scope;
  auto& fieldGo = engine::GameObject::createChild(root, "InputField");
  auto& field = fieldGo.addComponent<engine::InputField>();
  auto& buttonGo = engine::GameObject::createChild(root, "CloseButton");
  auto& button = buttonGo.addComponent<engine::Button>();
  fieldGo.addComponent<NickNameInputField>().button = &button;
  auto& popup = root.addComponent<Nickname>();
  popup._closeBtn = &button;
  popup._inputField = &field;
  popup._playerWidgetNick = playerWidgetNick;
  root.setActive(false);
  return popup;
}
