#include "core/ui/MessageYesNoPanel.h"

#include "core/localization/Localize.h"
#include "core/ui/MessagePanel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

engine::Ptr<MessageYesNoPanel> MessageYesNoPanel::Instance;

const char* MessageYesNoPanel::KeyOf(MessageYesNoType type) {
  switch (type) {
    case MessageYesNoType::DeleteAccount: return "message_yesno_deleteaccount";
    case MessageYesNoType::DeleteTrack: return "message_yesno_deletetrack";
    case MessageYesNoType::SaveLevel: return "message_yesno_savelevel";
    case MessageYesNoType::RateApp: return "rate_app";
    case MessageYesNoType::LikeGame: return "like_game";
    case MessageYesNoType::RateSharedTrack: return "rate_track";
    case MessageYesNoType::ReuploadTrack: return "update_map_message";
    case MessageYesNoType::EditorTrackNotFinished: return "e_track_not_finished";
  }
  return "";
}

std::pair<std::string, std::string> MessageYesNoPanel::GetLabel_Message(MessageYesNoType type) {
  const char* key = KeyOf(type);
  if (!*key) return {Localize::T("message"), {}};
  return SplitLabelMessage(Localize::T("message") + "_" + Localize::T(key));
}

void MessageYesNoPanel::awake() {
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  _canvas = getComponent<engine::Canvas>();
  if (auto* b = _yesBtn.get()) _yesBtnText = b->gameObject().getComponentInChildren<engine::Text>(true);
  if (auto* b = _noBtn.get()) _noBtnText = b->gameObject().getComponentInChildren<engine::Text>(true);
}

void MessageYesNoPanel::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void MessageYesNoPanel::Open(MessageYesNoType type, std::function<void()> onYes, std::function<void()> onNo,
                             std::function<void()> onClose) {
  if (auto* d = _dialog.get()) {
    d->transform().setLocalScale({1, 0, 1});
    engine::Tweens::scaleYTo(d->transform(), 1, kOpenSeconds).setEase(engine::Ease::InOutSine).setUnscaled();
  }
  auto [label, message] = GetLabel_Message(type);
  if (auto* t = _labelText.get()) t->text = label;
  if (auto* t = _messageText.get()) t->text = message;
  SubscribeButtonsEvents(std::move(onYes), std::move(onNo), std::move(onClose));
  if (auto* c = _canvas.get()) c->setEnabled(true);
}

void MessageYesNoPanel::SubscribeButtonsEvents(std::function<void()> onYes, std::function<void()> onNo,
                                               std::function<void()> onClose) {
  // A second opening replaces the first opening's actions.
  if (auto* b = _yesBtn.get()) b->onClick().unsubscribe(yesId_);
  if (auto* b = _noBtn.get()) b->onClick().unsubscribe(noId_);
  if (auto* b = _closeButton.get()) b->onClick().unsubscribe(closeId_);
  yesId_ = noId_ = closeId_ = 0;
  if (!onClose) onClose = onNo;
  auto then = [this](std::function<void()> action) {
    return [this, action = std::move(action)] {
      if (action) action();
      Close();
    };
  };
  if (auto* b = _yesBtn.get()) yesId_ = b->onClick().subscribe(*this, then(std::move(onYes)));
  if (auto* b = _noBtn.get()) noId_ = b->onClick().subscribe(*this, then(std::move(onNo)));
  if (auto* b = _closeButton.get()) closeId_ = b->onClick().subscribe(*this, then(std::move(onClose)));
}

void MessageYesNoPanel::LocalizeButtons(const std::string& yesKey, const std::string& noKey) {
  if (auto* t = _yesBtnText.get()) t->text = Localize::T(yesKey);
  if (auto* t = _noBtnText.get()) t->text = Localize::T(noKey);
}

void MessageYesNoPanel::Close() {
  if (auto* c = _canvas.get()) c->setEnabled(false);
  if (auto* t = _labelText.get()) t->text.clear();
  if (auto* t = _messageText.get()) t->text.clear();
  for (auto* b : {_yesBtn.get(), _noBtn.get(), _closeButton.get()})
    if (b) b->onClick().clear();
  yesId_ = noId_ = closeId_ = 0;
  LocalizeButtons("yes", "no");
}

MessageYesNoPanel& MessageYesNoPanel::Create(engine::GameObject& root) {
  engine::ConstructionScope scope;
  root.addComponent<engine::Canvas>().setEnabled(false);
  root.addComponent<engine::GraphicRaycaster>();
  auto& dialog = engine::GameObject::createChild(root, "Dialog");
  auto& label = engine::GameObject::createChild(dialog, "Label").addComponent<engine::Text>();
  auto& message = engine::GameObject::createChild(dialog, "Message").addComponent<engine::Text>();
  auto button = [&dialog](const char* name, bool captioned) {
    auto& go = engine::GameObject::createChild(dialog, name);
    if (captioned) engine::GameObject::createChild(go, "Text").addComponent<engine::Text>();
    return &go.addComponent<engine::Button>();
  };
  auto* yes = button("Yes", true);
  auto* no = button("No", true);
  auto* close = button("Close", false);
  auto& panel = root.addComponent<MessageYesNoPanel>();
  panel._dialog = &dialog;
  panel._labelText = &label;
  panel._messageText = &message;
  panel._yesBtn = yes;
  panel._noBtn = no;
  panel._closeButton = close;
  return panel;
}
